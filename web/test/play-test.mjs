// Plays the web build in the system Chromium, on a phone-sized touch screen: the page starts on
// level 1, the level's solution is played with key presses, the win is read from what the page
// publishes (window.burrowfig), and a reload of the page must find level 2 stored. One swipe on
// level 2 then checks that a finger steers. Prints the page's own frame-time figures.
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

const fail = (message) => {
  throw new Error(message);
};

async function main() {
  const launchArgs = ['--autoplay-policy=no-user-gesture-required', '--disable-gpu'];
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
    });

    const status = () => page.evaluate(() => {
      const s = window.burrowfig || {};
      return { state: s.state, level: s.level, wins: s.wins, savedLevel: s.savedLevel, atRest: s.atRest,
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
    if (won.wins !== 1 || won.savedLevel !== 2) fail(`after the win: ${JSON.stringify(won)}`);
    // The win flushed the saved level; the flush is copied to IndexedDB after its frame.
    await waitFor('the saved game copied to IndexedDB', (s) => s.storageSyncs > syncsBefore, 10000);
    // Until the win popup exists, the page moves on to the next level by itself.
    await playing(2);
    const firstVisit = await page.evaluate(() => window.burrowfig.frameStats());

    await page.reload();
    await playing(2);
    console.log('browser test: level 1 won with its solution; after a reload the page plays level 2');

    // A swipe to the right on the canvas steers the snake like the right pad button.
    const solution2 = solutionOf(2);
    const first = solution2[0];
    const dir = { R: [1, 0], L: [-1, 0], U: [0, -1], D: [0, 1] }[first];
    const cdp = await context.newCDPSession(page);
    const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }],
    });
    const x0 = 195, y0 = 300;
    await touch('touchStart', x0, y0);
    for (let i = 1; i <= 6; ++i) await touch('touchMove', x0 + dir[0] * i * 12, y0 + dir[1] * i * 12);
    await waitFor('the swiped move to start', (s) => !s.atRest || s.state !== 'playing', 5000);
    await touch('touchEnd', 0, 0);
    await waitFor('the level at rest after the swipe', (s) => s.atRest || s.state !== 'playing');
    console.log(`browser test: a swipe (${first}) moved the snake on level 2`);

    const frames = await page.evaluate(() => window.burrowfig.frameStats());
    const figures = (f) => `mean ${f.meanMs.toFixed(3)} ms, 95th percentile ${f.p95Ms.toFixed(3)} ms, max ${f.maxMs.toFixed(3)} ms`;
    for (const [when, f] of [['level 1 and its win', firstVisit], ['level 2 after the reload', frames]])
      console.log(`browser test: ${when}, last ${Math.min(f.frames, 600)} frames: the game's work per frame ` +
                  `${figures(f.work)}; time between frames ${figures(f.interval)}`);
    const serious = problems.filter((p) => !/AudioContext was not allowed to start/.test(p));
    if (serious.length) fail(`the page reported problems:\n  ${serious.join('\n  ')}`);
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
