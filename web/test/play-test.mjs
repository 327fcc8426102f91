// Plays the web build in the system Chromium, on a phone-sized touch screen: the page starts the
// app from its first scene, the test taps the home screen's play button, plays level 1's solution
// with key presses, finds the win popup and taps its next button, which starts level 2. A reload
// of the page must find level 2 stored and shown on the home screen. Level 2 is then played by
// touch (pad taps and a held swipe), the page must not move under a pull down or a pinch, and
// hiding the page must pause the game. Prints the page's own frame-time figures. Buttons are
// found by their object paths in what the page publishes (window.burrowfig.buttons).
//
// With --serve DIR the test serves the page itself (scripts/web-serve.py on the address's port),
// so that it can take the server away: the offline reload then finds nothing answering, as a
// phone without a connection does.
//
// With --shared FILE --shared-link LINK (the link `burrowfig share FILE` printed), a fresh page
// opens the link, plays the level it carries with the file's solution and must win it; a link
// carrying that level with an unknown cell must show the level's errors on the page instead.
//
// usage: node play-test.mjs --url http://127.0.0.1:PORT/ --levels DIR [--serve DIR]
//        [--screenshots DIR] [--chromium PATH] [--timeout SECONDS] [--shared FILE --shared-link LINK]
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { deflateRawSync } from 'node:zlib';
import { finger, launchChromium, parseArgs, solutionOf as levelSolution } from './page-tools.mjs';

const args = parseArgs();
const url = args.url;
const levels = args.levels;
const chromiumPath = args.chromium || '/usr/bin/chromium';
const timeoutMs = Number(args.timeout || 120) * 1000;
if (!url || !levels) {
  console.error('usage: node play-test.mjs --url URL --levels DIR [--screenshots DIR] [--chromium PATH] [--timeout SECONDS]');
  process.exit(2);
}

const keyOf = { U: 'ArrowUp', D: 'ArrowDown', L: 'ArrowLeft', R: 'ArrowRight' };
// The same moves on the letters of the one key map.
const letterOf = { U: 'w', D: 's', L: 'a', R: 'd' };
const solutionOf = (level) => levelSolution(levels, level);

const fail = (message) => {
  throw new Error(message);
};

// The page's server, when the test runs it (--serve): started before the browser, stopped to go
// offline, started again on the same port to come back.
let server = null;
const startServer = () => new Promise((resolve, reject) => {
  const port = new URL(url).port;
  const child = spawn('python3', [new URL('../../scripts/web-serve.py', import.meta.url).pathname, '--port', port, '--dir', args.serve],
                      { stdio: ['ignore', 'pipe', 'inherit'] });
  child.once('error', reject);
  child.stdout.once('data', () => { server = child; resolve(); });
});
const stopServer = () => new Promise((resolve) => {
  if (!server) return resolve();
  server.once('exit', () => resolve());
  server.kill();
  server = null;
});

async function main() {
  if (args.serve) await startServer();
  const browser = await launchChromium(chromiumPath);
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
      // Warnings are the game's own notes (no remote-values URL in the shipped settings, an ad
      // loaded); they are shown, and only errors fail the run.
      // The page asks for an optional services.json beside it; this server has none (404).
      const optional = m.location().url.endsWith('/services.json');
      if (m.type() === 'error' && !optional) problems.push(`console: ${m.text()}`);
      else if (m.type() === 'warning') console.log(`page warning: ${m.text()}`);
      if (args.verbose) console.log(`page: ${m.text()}`);
    });

    const status = () => page.evaluate(() => {
      const s = window.burrowfig || {};
      return { scene: s.scene, state: s.state, level: s.level, wins: s.wins, savedLevel: s.savedLevel,
               levelText: s.levelText, atRest: s.atRest, moves: s.moves, buttons: s.buttons || {},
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
    const screenshot = async (name) => {
      if (args.screenshots) await page.screenshot({ path: `${args.screenshots}/${name}` });
    };

    const cdp = await context.newCDPSession(page);
    // Bytes on the wire (headers and compressed bodies) of every answer the page receives.
    let bytesReceived = 0;
    await cdp.send('Network.enable');
    cdp.on('Network.loadingFinished', (e) => { bytesReceived += e.encodedDataLength; });
    const { touch, toPage, tapAt } = finger(() => ({ page, cdp }));
    // Waits until the button at `path` takes taps (on top, its screen's opening done), taps it.
    const tapButton = async (path) => {
      const s = await waitFor(`the button ${path}`, (st) => st.buttons[path] !== undefined);
      await tapAt(await toPage(s.buttons[path]));
    };
    // The loading scene's bar runs for up to 10 s of game time before home opens.
    // A house ad (the app-open ad at a later start) may cover it; the player closes it.
    const adClose = 'ServiceOverlay/HouseAd/CloseButton';
    const home = async (levelText) => {
      const until = Date.now() + 40000;
      for (;;) {
        const s = await waitFor(`the home screen showing ${levelText}`,
                                (st) => (st.scene === 'Home' && st.levelText === levelText && st.buttons['Home/PlayButton']) ||
                                        st.buttons[adClose] !== undefined, Math.max(until - Date.now(), 1));
        if (s.buttons[adClose] === undefined) return s;
        await tapAt(await toPage(s.buttons[adClose]));
        await page.waitForTimeout(300);
      }
    };

    await page.goto(url);
    // A first visit from a region that asks for consent shows the consent form over the loading scene.
    await tapButton('ServiceOverlay/ConsentForm/Panel/AcceptButton');
    await home('Lv.1');
    // The texts' font (the desktop's DejaVu Sans Bold) was loaded before the game started.
    const fontLoaded = await page.evaluate(() =>
      [...document.fonts].some((f) => f.family.replace(/"/g, '') === 'Burrowfig Sans' && f.status === 'loaded'));
    if (!fontLoaded) fail('the game\'s font is not loaded');
    await screenshot('web_phone_home.png');
    await tapButton('Home/PlayButton');
    await playing(1);
    // The pictures decode in the browser over the first frames.
    await page.waitForTimeout(500);
    await screenshot('web_phone_level1.png');

    const syncsBefore = (await status()).storageSyncs;
    for (const move of solutionOf(1)) {
      await waitFor('the level at rest', (s) => s.atRest || s.state !== 'playing');
      if ((await status()).state !== 'playing') break;
      await page.keyboard.down(letterOf[move]);
      await page.waitForTimeout(30);
      await page.keyboard.up(letterOf[move]);
      await waitFor('the move to start', (s) => !s.atRest || s.state !== 'playing', 5000);
    }
    const won = await waitFor('the win', (s) => s.state === 'won', 10000);
    // The sound runs: the music loops. (Headless Chromium lets a page's sound start without a
    // gesture, so the wait for the first touch cannot be seen here.)
    const audio = await page.evaluate(() => window.burrowfig.audioStatus());
    if (audio.state !== 'running' || audio.voices < 1) fail(`no sound after the key presses: ${JSON.stringify(audio)}`);
    if (won.wins !== 1) fail(`after the win: ${JSON.stringify(won)}`);
    // The page publishes the saved level before each frame: the frame after the win has it.
    await waitFor('level 2 saved', (s) => s.savedLevel === 2, 5000);
    // The win flushed the saved level; the flush is copied to IndexedDB after its frame.
    await waitFor('the saved game copied to IndexedDB', (s) => s.storageSyncs > syncsBefore, 10000);
    const next = 'WinPopup/Panel/NextButton';
    await waitFor('the win popup', (s) => s.buttons[next] !== undefined, 10000);
    await page.waitForTimeout(300);
    await screenshot('web_phone_win.png');
    await tapButton(next);
    await playing(2);
    const firstVisit = await page.evaluate(() => window.burrowfig.frameStats());
    console.log('browser test: home, level 1 won with its solution on W/A/S/D, the win popup\'s next button started level 2');
    console.log(`browser test: first visit received ${bytesReceived} bytes (${(bytesReceived / 1048576).toFixed(2)} MB)`);
    if (bytesReceived > 3e6) fail(`a first visit took ${bytesReceived} bytes, more than 3 MB`);
    await cdp.send('Network.disable');  // counted; it would stand in the way of the offline emulation
    // The service worker keeps the page's files for an offline reload.
    const kept = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      for (let i = 0; i < 100; ++i) {
        const names = await caches.keys();
        const cache = names.length ? await caches.open(names[0]) : null;
        const keys = cache ? await cache.keys() : [];
        if (keys.length >= 7) return keys.length;
        await new Promise((r) => setTimeout(r, 100));
      }
      return 0;
    });
    if (!kept) fail('the service worker kept no copy of the page');

    await page.reload();
    const stored = await home('Lv.2');
    if (stored.savedLevel !== 2) fail(`after the reload: ${JSON.stringify(stored)}`);
    await tapButton('Home/PlayButton');
    await playing(2);
    console.log('browser test: after a reload the home screen shows level 2 and its play button plays it');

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
    for (let i = 0; i < run; ++i) {
      await tapAt(await toPage(await page.evaluate((pad) => window.burrowfig.pads[pad], padOf[solution2[i]])));
      await waitFor(`the tapped move ${i + 1}`, (s) => s.moves === i + 1, 5000);
      await waitFor('the level at rest after the tap', (s) => s.atRest || s.state !== 'playing');
    }
    const [dx, dy] = { R: [72, 0], L: [-72, 0], U: [0, -72], D: [0, 72] }[solution2[run]];
    await swipe(dx, dy, () => waitFor('two moves from one held swipe', (s) => s.moves >= run + 2, 5000));
    await waitFor('the level at rest after the swipe', (s) => s.atRest || s.state !== 'playing');
    const moved = await page.evaluate(() => window.burrowfig.moves);
    console.log(`browser test: level 2 by touch: ${run} taps on the pad, then one held swipe made ${moved - run} moves`);
    // The rest of its solution on the keys: level 3 (the first with a banner) is saved.
    for (const move of solution2.slice(moved)) {
      if ((await status()).state !== 'playing') break;
      await waitFor('the level at rest', (s) => s.atRest || s.state !== 'playing');
      await page.keyboard.press(keyOf[move]);
      await waitFor('the move to start', (s) => !s.atRest || s.state !== 'playing', 5000);
    }
    await waitFor('level 3 saved', (s) => s.savedLevel === 3, 10000);

    // The level plays on in a new page at ?level=1 (not touching the progress): one swipe, one
    // move, whatever the time on the glass up to the hold delay; held longer, the move repeats.
    // R (the key map's restart) starts the level again between the swipes.
    await page.goto(`${url}?level=1`);
    await playing(1);
    await page.waitForTimeout(3200);  // the level's note fades
    const held = async (ms) => {
      const [x0, y0] = [150, 330];
      await touch('touchStart', x0, y0);
      const start = Date.now();
      for (let i = 1; i <= 3; ++i) await touch('touchMove', x0 + 22 * i, y0);
      const left = ms - (Date.now() - start);
      if (left > 0) await page.waitForTimeout(left);
      await touch('touchEnd', 0, 0);
      await page.waitForTimeout(700);
      return page.evaluate(() => ({ moves: window.burrowfig.moves, state: window.burrowfig.state }));
    };
    const swipeMoves = [];
    for (const [ms, fewest, most] of [[50, 1, 1], [150, 1, 1], [300, 1, 1], [600, 2, 4], [1200, 4, 5]]) {
      await waitFor('the level at rest', (s) => s.state === 'playing' && s.moves === 0 && s.atRest);
      const after = await held(ms);
      const moves = after.state === 'won' ? 5 : after.moves;
      swipeMoves.push(`${ms} ms: ${moves}`);
      if (moves < fewest || moves > most) fail(`a swipe held ${ms} ms made ${moves} moves, not ${fewest}-${most}`);
      if (after.state === 'won') {
        await page.goto(`${url}?level=1`);
        await playing(1);
      } else {
        await page.keyboard.press('r');
        await waitFor('the restart', (s) => s.moves === 0 && s.state === 'playing', 5000);
      }
    }
    console.log(`browser test: one swipe, one move; held past the delay it repeats: ${swipeMoves.join(', ')}`);

    // Offline, a reload still opens the game (the service worker's copy), and the connectivity
    // watch shows the no-internet popup; online again, the popup goes and the game plays on.
    // Offline is the server gone (nothing answers the service worker either) and the browser's
    // own offline state, set again once the new page is there (Chromium's emulation does not carry
    // it over a reload).
    if (!server) fail('the offline reload needs the page served by the test (--serve DIR)');
    await page.goto(url);
    await home('Lv.3');
    await stopServer();
    await context.setOffline(true);
    await page.reload();
    await context.setOffline(false);
    await context.setOffline(true);
    const offlinePopup = (s) => Object.keys(s.buttons).some((b) => b.startsWith('NoInternetPopup/'));
    let noInternet;
    for (const until = Date.now() + 40000; ;) {
      // The app-open ad of a later start may come first; the player closes it.
      noInternet = await waitFor('the no-internet popup', (s) => offlinePopup(s) || s.buttons[adClose] !== undefined, Math.max(until - Date.now(), 1));
      if (offlinePopup(noInternet)) break;
      await tapAt(await toPage(noInternet.buttons[adClose]));
      await page.waitForTimeout(300);
    }
    if (noInternet.scene !== 'Home') fail(`offline the page opened ${noInternet.scene}, not home`);
    await screenshot('web_phone_offline.png');
    await startServer();
    await context.setOffline(false);
    await waitFor('the popup gone', (s) => !Object.keys(s.buttons).some((b) => b.startsWith('NoInternetPopup/')) && s.buttons['Home/PlayButton'], 10000);
    await tapButton('Home/PlayButton');
    await playing(3);
    console.log('browser test: offline a reload opened the game and the no-internet popup; online again level 3 plays');
    // Level 3 shows its banner; the pad, undo and restart stay above it and take taps.
    await waitFor('the banner', (s) => s.buttons['ServiceOverlay/HouseBanner/InstallButton'] !== undefined, 10000);
    await page.waitForTimeout(3000);  // the level's note has gone
    await screenshot('web_phone_level3_banner.png');
    const covered = [];
    const withBanner = await status();
    for (const b of ['GamePlayScreen/UndoButton', 'GamePlayScreen/RestartButton', 'GamePlayScreen/ButtonDown'])
      if (withBanner.buttons[b] === undefined) covered.push(b);
    if (covered.length) fail(`the banner covers ${covered.join(', ')}: ${JSON.stringify(withBanner.buttons)}`);

    // Held sideways, a phone shows how to hold it.
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForTimeout(300);
    const turn = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
    if (turn === 'none') fail('a landscape phone shows no "turn your phone" picture');
    await screenshot('web_phone_landscape.png');
    await page.setViewportSize({ width: 390, height: 844 });
    await page.waitForTimeout(300);
    console.log('browser test: level 3\'s banner leaves undo, restart and the pad free; a landscape phone is asked to turn');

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
    if (args['shared-link']) await playSharedLink(browser, args['shared-link'], args.shared);
    console.log('browser test: passed');
  } finally {
    clearTimeout(watchdog);
    await browser.close();
    await stopServer();
  }
}

// Opens a link made by `burrowfig share` in a page of its own and wins the level it carries with
// the solution of the file it was made from; then a link carrying that level broken, whose errors
// the page must show.
async function playSharedLink(browser, link, file) {
  const text = readFileSync(file, 'utf8');
  const solution = (text.split('\n').find((l) => l.startsWith('solution:')) || '').slice('solution:'.length).trim();
  if (!solution) fail(`${file} has no solution line`);
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  try {
    const page = await context.newPage();
    const status = () => page.evaluate(() => {
      const s = window.burrowfig || {};
      return { scene: s.scene, state: s.state, level: s.level, atRest: s.atRest, buttons: s.buttons || {},
               sharedLevel: s.sharedLevel, levelError: s.levelError, error: s.error };
    });
    const waitFor = async (what, predicate, ms = 30000) => {
      for (const until = Date.now() + ms; ;) {
        const s = await status();
        if (s.error) fail(`the page failed: ${s.error}`);
        if (predicate(s)) return s;
        if (Date.now() > until) fail(`shared link: timed out waiting for ${what}; status ${JSON.stringify(s)}`);
        await page.waitForTimeout(50);
      }
    };
    await page.goto(link);
    // The consent form of a first visit may come over the level; accept it as a player would.
    const accept = 'ServiceOverlay/ConsentForm/Panel/AcceptButton';
    const ready = await waitFor('the shared level in play', (s) => (s.state === 'playing' && s.atRest) || s.buttons[accept] !== undefined);
    if (ready.buttons[accept] !== undefined) {
      const [x, y] = await page.evaluate(([lx, ly]) => {
        const rect = document.getElementById('canvas').getBoundingClientRect();
        const scale = Math.min(rect.width / 720, rect.height / 1600);
        return [rect.left + (rect.width - 720 * scale) / 2 + lx * scale, rect.top + (rect.height - 1600 * scale) / 2 + (1600 - ly) * scale];
      }, ready.buttons[accept]);
      await page.mouse.click(x, y);
    }
    const playing = await waitFor('the shared level in play', (s) => s.state === 'playing' && s.atRest && s.buttons[accept] === undefined);
    if (playing.level !== 0 || playing.sharedLevel === undefined) fail(`the link did not start its own level: ${JSON.stringify(playing)}`);
    for (const move of solution) {
      await waitFor('the level at rest', (s) => s.atRest || s.state !== 'playing');
      if ((await status()).state !== 'playing') break;
      await page.keyboard.down(keyOf[move]);
      await page.waitForTimeout(30);
      await page.keyboard.up(keyOf[move]);
      await waitFor('the move to start', (s) => !s.atRest || s.state !== 'playing', 5000);
    }
    await waitFor('the shared level won', (s) => s.state === 'won', 10000);
    console.log(`browser test: the shared link (${link.length} characters) started "${playing.sharedLevel}" and its solution won it`);

    // The same level with its head written as a cell the reader does not know: the page names
    // the errors at their line and column, and the game starts from home.
    const broken = link.slice(0, link.indexOf('#level=') + 7) +
                   deflateRawSync(Buffer.from(text.replace('H', 'Q'))).toString('base64url');
    await page.goto('about:blank');
    await page.goto(broken);
    const shown = await waitFor('the broken level\'s errors', (s) => typeof s.levelError === 'string', 20000);
    const onPage = await page.evaluate(() => (document.getElementById('level-error') || {}).textContent || '');
    if (!/:\d+:\d+: error: unknown cell 'Q'/.test(shown.levelError) || !onPage.includes(shown.levelError.split('\n')[0]))
      fail(`the broken level's errors are not on the page: ${JSON.stringify(shown.levelError)} / ${onPage}`);
    console.log(`browser test: a shared level with errors shows them: ${shown.levelError.replace(/\n/g, ' | ')}`);
  } finally {
    await context.close();
  }
}

main().catch((e) => {
  console.error(`browser test: FAILED: ${e.message}`);
  process.exit(1);
});
