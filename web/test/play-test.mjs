// Plays the web build in the system Chromium, on a phone-sized touch screen: the page starts on
// level 1, the level's solution is played with key presses, the win is read from what the page
// publishes (window.burrowfig), and a reload of the page must find level 2 stored. Level 2 is
// then played by touch (pad taps and a held swipe), the page must not move under a pull down or a
// pinch, and hiding the page must pause the game. Prints the page's own frame-time figures.
//
// usage: node play-test.mjs --url http://127.0.0.1:PORT/ --levels DIR [--screenshot FILE]
//        [--chromium PATH] [--timeout SECONDS]
import { readFileSync } from 'node:fs';
import { chromium } from 'playwright-core';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []));
const url = args.url;
const levels = args.levels;
const chromiumPath = args.chromium || '/usr/bin/chromium';
const timeoutMs = Number(args.timeout || 120) * 1000;
if (!url || !levels) {
  console.error('usage: node play-test.mjs --url URL --levels DIR [--screenshot FILE] [--chromium PATH] [--timeout SECONDS]');
  process.exit(2);
}

const keyOf = { U: 'ArrowUp', D: 'ArrowDown', L: 'ArrowLeft', R: 'ArrowRight' };
const solutionOf = (level) => {
  const text = readFileSync(`${levels}/Level_${level}.txt`, 'utf8');
  const line = text.split('\n').find((l) => l.startsWith('solution:'));
  if (!line) throw new Error(`Level_${level}.txt has no solution line`);
  return line.slice('solution:'.length).trim();
};

// After a win the page goes on to the next level a moment later by itself. Once the game shows a
// win popup, this is where the test taps its next-level button (for example with
// page.touchscreen.tap at the button's place, which the page can publish in window.burrowfig).
async function continueAfterWin(page) {}

const fail = (message) => {
  throw new Error(message);
};

async function main() {
  // Containers often have a small /dev/shm; Chromium then keeps its shared memory in /tmp.
  const launchArgs = ['--disable-gpu', '--disable-dev-shm-usage'];
  // Chromium's sandbox cannot start as root (CI containers); everywhere else it stays on.
  if (process.getuid && process.getuid() === 0) launchArgs.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: launchArgs });
  const watchdog = setTimeout(() => {
    console.error(`browser test: no result after ${timeoutMs / 1000} s`);
    process.exit(1);
  }, timeoutMs);
  try {
    // One context for the whole test: its IndexedDB is what a reload must find the progress in.
    const context = await browser.newContext({
      viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
    });
    const page = await context.newPage();
    const problems = [];
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    page.on('console', (m) => {
      if (m.type() === 'error' || m.type() === 'warning') problems.push(`console: ${m.text()}`);
      if (args.verbose) console.log(`page: ${m.text()}`);
    });

    const status = () => page.evaluate(() => {
      const s = window.burrowfig || {};
      return { state: s.state, level: s.level, wins: s.wins, savedLevel: s.savedLevel, atRest: s.atRest, moves: s.moves,
               storageSyncs: s.storageSyncs || 0, error: s.error };
    });
    const waitFor = async (what, predicate, ms = 20000) => {
      const until = Date.now() + ms;
      for (;;) {
        const s = await status();
        if (s.error) fail(`the page failed: ${s.error}`);
        if (predicate(s)) return s;
        if (Date.now() > until) fail(`timed out waiting for ${what}; status ${JSON.stringify(s)}`);
        await page.waitForTimeout(50);
      }
    };
    const playing = (level) => waitFor(`level ${level} in play`, (s) => s.state === 'playing' && s.level === level && s.atRest);

    await page.goto(url);
    await playing(1);
    // The texts' font (the desktop's DejaVu Sans Bold) was loaded before the game started.
    const fontLoaded = await page.evaluate(() =>
      [...document.fonts].some((f) => f.family.replace(/"/g, '') === 'Burrowfig Sans' && f.status === 'loaded'));
    if (!fontLoaded) fail('the game\'s font is not loaded');
    // The pictures decode in the browser over the first frames.
    await page.waitForTimeout(500);
    if (args.screenshot) await page.screenshot({ path: args.screenshot });

    const syncsBefore = (await status()).storageSyncs;
    for (const move of solutionOf(1)) {
      await waitFor('the level at rest', (s) => s.atRest || s.state !== 'playing');
      if ((await status()).state !== 'playing') break;
      await page.keyboard.down(keyOf[move]);
      await page.waitForTimeout(30);
      await page.keyboard.up(keyOf[move]);
      await waitFor('the move to start', (s) => !s.atRest || s.state !== 'playing', 5000);
    }
    const won = await waitFor('the win', (s) => s.state === 'won', 10000);
    // The sound runs: the music loops. (Headless Chromium lets a page's sound start without a
    // gesture, so the wait for the first touch cannot be seen here.)
    const audio = await page.evaluate(() => window.burrowfig.audioStatus());
    if (audio.state !== 'running' || audio.voices < 1) fail(`no sound after the key presses: ${JSON.stringify(audio)}`);
    if (won.wins !== 1 || won.savedLevel !== 2) fail(`after the win: ${JSON.stringify(won)}`);
    // The win flushed the saved level; the flush is copied to IndexedDB after its frame.
    await waitFor('the saved game copied to IndexedDB', (s) => s.storageSyncs > syncsBefore, 10000);
    await continueAfterWin(page);
    await playing(2);
    const firstVisit = await page.evaluate(() => window.burrowfig.frameStats());

    await page.reload();
    await playing(2);
    console.log('browser test: level 1 won with its solution; after a reload the page plays level 2');

    const cdp = await context.newCDPSession(page);
    const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }],
    });
    const swipe = async (dx, dy, hold) => {
      const x0 = 195, y0 = 300;
      await touch('touchStart', x0, y0);
      for (let i = 1; i <= 6; ++i) await touch('touchMove', x0 + dx * i / 6, y0 + dy * i / 6);
      await hold();
      await touch('touchEnd', 0, 0);
    };

    // A pull down and a pinch must neither scroll, reload nor zoom the page. Neither moves the
    // snake either: the head starts on the ground, and a second finger stops a swipe.
    await page.evaluate(() => { window.notReloaded = true; });
    await swipe(0, 120, () => page.waitForTimeout(300));
    await cdp.send('Input.synthesizePinchGesture', { x: 195, y: 400, scaleFactor: 2, gestureSourceType: 'touch' });
    const view = await page.evaluate(() => ({ notReloaded: window.notReloaded, scrollY: window.scrollY,
                                             scale: window.visualViewport ? window.visualViewport.scale : 1 }));
    if (!view.notReloaded || view.scrollY !== 0 || view.scale !== 1) fail(`the page moved under a finger: ${JSON.stringify(view)}`);
    const still = await page.evaluate(() => window.burrowfig);
    if (still.state !== 'playing' || still.level !== 2 || still.moves !== 0) fail(`a pull down or a pinch moved the snake: ${JSON.stringify(still)}`);

    // Level 2's solution is played on the touch screen: taps on the pad's buttons up to its first
    // run of one move repeated, then that run as one held swipe, which keeps the snake going like
    // a held pad button.
    const solution2 = solutionOf(2);
    const run = [...solution2].findIndex((m, i) => m === solution2[i + 1]);
    if (run < 0) fail(`level 2's solution ${solution2} repeats no move`);
    const padOf = { R: 'right', L: 'left', U: 'up', D: 'down' };
    const padPlace = (name) => page.evaluate((pad) => {
      // Layout pixels (origin bottom left) to the page's, as the host letter-boxes the layout.
      const [lx, ly] = window.burrowfig.pads[pad];
      const rect = document.getElementById('canvas').getBoundingClientRect();
      const scale = Math.min(rect.width / 720, rect.height / 1600);
      return [rect.left + (rect.width - 720 * scale) / 2 + lx * scale, rect.top + (rect.height - 1600 * scale) / 2 + (1600 - ly) * scale];
    }, name);
    for (let i = 0; i < run; ++i) {
      const [x, y] = await padPlace(padOf[solution2[i]]);
      // A finger's tap: down for a few frames, shorter than the pad's repeat.
      await touch('touchStart', x, y);
      await page.waitForTimeout(40);
      await touch('touchEnd', x, y);
      await waitFor(`the tapped move ${i + 1}`, (s) => s.moves === i + 1, 5000);
      await waitFor('the level at rest after the tap', (s) => s.atRest || s.state !== 'playing');
    }
    const [dx, dy] = { R: [72, 0], L: [-72, 0], U: [0, -72], D: [0, 72] }[solution2[run]];
    await swipe(dx, dy, () => waitFor('two moves from one held swipe', (s) => s.moves >= run + 2, 5000));
    await waitFor('the level at rest after the swipe', (s) => s.atRest || s.state !== 'playing');
    const moved = await page.evaluate(() => window.burrowfig.moves);
    console.log(`browser test: level 2 by touch: ${run} taps on the pad, then one held swipe made ${moved - run} moves`);

    // Out of sight the app pauses and the sound stops; back in sight both resume.
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await page.waitForTimeout(100);
    const away = await page.evaluate(() => ({ paused: window.burrowfig.paused, audio: window.burrowfig.audioStatus().state }));
    await page.waitForTimeout(200);
    await setHidden(false);
    const back = await page.evaluate(() => ({ paused: window.burrowfig.paused }));
    await page.waitForTimeout(200);
    const backAudio = await page.evaluate(() => window.burrowfig.audioStatus().state);
    if (away.paused !== true || away.audio === 'running' || back.paused !== false || backAudio !== 'running')
      fail(`page visibility: hidden ${JSON.stringify(away)}, shown ${JSON.stringify(back)} with sound ${backAudio}`);
    console.log('browser test: hiding the page paused the game and its sound; showing it resumed both');

    const frames = await page.evaluate(() => window.burrowfig.frameStats());
    const figures = (f) => `mean ${f.meanMs.toFixed(3)} ms, 95th percentile ${f.p95Ms.toFixed(3)} ms, max ${f.maxMs.toFixed(3)} ms`;
    for (const [when, f] of [['level 1 and its win', firstVisit], ['level 2 after the reload', frames]])
      console.log(`browser test: ${when}, last ${Math.min(f.frames, 600)} frames: the game's work per frame ` +
                  `${figures(f.work)}; time between frames ${figures(f.interval)}`);
    if (problems.length) fail(`the page reported problems:\n  ${problems.join('\n  ')}`);
    console.log('browser test: passed');
  } finally {
    clearTimeout(watchdog);
    await browser.close();
  }
}

main().catch((e) => {
  console.error(`browser test: FAILED: ${e.message}`);
  process.exit(1);
});
