// The page's services in the system Chromium on a phone-sized touch screen, against two loopback
// servers on 127.0.0.1 of this process: a remote-values server and an event collector, both on
// other origins than the page (so the browser's CORS rules apply), and a `services.json` beside
// the page that names them. navigator.vibrate is replaced by a counter.
//
//   1. First visit, the collector refusing its first upload: the served "level_show_banner" = 1
//      shows the banner on level 1 (the default is 3); a push into the wall vibrates; level 1 is
//      won; the refused batch is sent again after the back-off and accepted, with the win.
//   2. The settings' vibration switch is turned off; level 1 again ("?level=1"): the push into
//      the wall does not vibrate. The collector now refuses everything: the replay's win waits.
//   3. The page loaded again: the waiting events are still there (sent again and refused). The
//      collector accepts again and the page is hidden: the last batch goes at once, while out of
//      sight, and holds the replay's win, recorded before the reload.
//   4. The campaign played on to level 5, which opens the rating prompt; rate, five stars: the
//      store page opens in a new tab.
//   5. Reminders on a fresh phone whose clock the test moves: shown when the player comes back
//      after their time, and at their time while the page is hidden.
// Throughout: notifications are asked for with the first tap (not on load), and once; the values
// server answers once through a redirect, once over 1 MB and once past the 1 s time-out.
// Prints every request the servers saw.
//
// The page itself is served by this process too, with its services.json beside it (a route of
// the browser's would answer the CORS preflights itself and hide them).
//
// usage: node services-test.mjs --page DIR --levels DIR --settings FILE
//        [--chromium PATH] [--timeout SECONDS] [--verbose 1]
import { readFileSync } from 'node:fs';
import { extname, join, normalize } from 'node:path';
import http from 'node:http';
import { finger, launchChromium, parseArgs, solutionOf as levelSolution } from './page-tools.mjs';

const args = parseArgs();
const { page: pageDir, levels, settings } = args;
const chromiumPath = args.chromium || '/usr/bin/chromium';
const timeoutMs = Number(args.timeout || 150) * 1000;
if (!pageDir || !levels || !settings) {
  console.error('usage: node services-test.mjs --page DIR --levels DIR --settings FILE [--chromium PATH] [--timeout SECONDS]');
  process.exit(2);
}

const fail = (message) => {
  throw new Error(message);
};
const solutionOf = (level) => levelSolution(levels, level);

// What docs/services.md asks of a server the page talks to.
const cors = {
  'Access-Control-Allow-Origin': '*',
  'Access-Control-Allow-Methods': 'GET, POST',
  'Access-Control-Allow-Headers': 'Content-Type',
  'Access-Control-Max-Age': '600',
};
const requests = [];  // every request either server saw, in order
let pageHidden = false;

// A loopback server on a free port; bodies over 1 MB are refused.
const serve = (name, answer) => new Promise((resolve) => {
  const server = http.createServer((req, res) => {
    const parts = [];
    let size = 0;
    req.on('data', (part) => {
      size += part.length;
      if (size > 1 << 20) req.destroy();
      else parts.push(part);
    });
    req.on('end', () => {
      // The body's type, or for a preflight the headers it asks about.
      const asked = req.headers[req.method === 'OPTIONS' ? 'access-control-request-headers' : 'content-type'] || '';
      const seen = { server: name, method: req.method, path: req.url, type: asked, at: Date.now(), hidden: pageHidden };
      const { status, body = '', type = 'text/plain', headers = {}, delayMs = 0 } =
        req.method === 'OPTIONS' ? { status: 204 } : answer(req, Buffer.concat(parts).toString(), seen);
      seen.status = status;
      if (delayMs) seen.path += ` (after ${delayMs} ms)`;
      if (name !== 'page') requests.push(seen);
      setTimeout(() => {
        res.writeHead(status, { ...(name === 'page' ? {} : cors), 'Content-Type': type, ...headers });
        res.end(body);
      }, delayMs);
    });
  });
  server.listen(0, '127.0.0.1', () => resolve({ server, port: server.address().port }));
});

// The remote values. `valuesPlan` says how the next GETs of /values.json are answered, one entry
// each: "redirect" (302 to /moved/values.json, which serves them), "large" (an answer of 1 MB and
// a byte), "slow" (served after 2 s, past the page's 1 s time-out); past its end they are served.
let valuesPlan = [];
const servedValues = JSON.stringify({ level_show_banner: 1, ads_interval: 45 });
const values = await serve('values', (req) => {
  if (req.method !== 'GET') return { status: 404 };
  if (req.url === '/moved/values.json') return { status: 200, type: 'application/json', body: servedValues };
  if (req.url !== '/values.json') return { status: 404 };
  const how = valuesPlan.shift();
  if (how === 'redirect') return { status: 302, headers: { Location: '/moved/values.json' } };
  if (how === 'large') return { status: 200, type: 'application/json', body: `{"pad":"${'x'.repeat(1 << 20)}"}` };
  return { status: 200, type: 'application/json', body: servedValues, delayMs: how === 'slow' ? 2000 : 0 };
});

// The collector: "accept", "fail" (503 to all) or a number of uploads still to refuse.
let collectorMode = 1;
const collector = await serve('collector', (req, body, seen) => {
  if (req.method !== 'POST' || !req.url.startsWith('/insert')) return { status: 404 };
  seen.events = body.split('\n').filter((l) => l).map((l) => JSON.parse(l));
  seen.encoding = req.headers['content-encoding'] || '';
  if (collectorMode === 'fail' || (typeof collectorMode === 'number' && collectorMode-- > 0)) return { status: 503 };
  return { status: 200, body: 'Ok.' };
});
const uploads = () => requests.filter((r) => r.server === 'collector' && r.method === 'POST');
const key = (e) => `${e.install_id}/${e.event_id}`;

const pageSettings = JSON.parse(readFileSync(settings, 'utf8'));
pageSettings.remoteValues.url = `http://127.0.0.1:${values.port}/values.json`;
pageSettings.remoteValues.timeoutSeconds = 1;
pageSettings.analytics.collectorUrl = `http://127.0.0.1:${collector.port}/insert?query=INSERT%20INTO%20burrowfig.events%20FORMAT%20JSONEachRow`;
pageSettings.analytics.retryBaseSeconds = 1;
pageSettings.analytics.retryMaxSeconds = 4;
pageSettings.store = { detailsUrl: '', packageId: 'com.burrowfig.snakepuzzle' };  // set once the page's server has its port

// The page's files, and its services.json.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
                '.png': 'image/png', '.ttf': 'font/ttf', '.data': 'application/octet-stream' };
const site = await serve('page', (req) => {
  const path = new URL(req.url, 'http://page').pathname;
  if (path === '/services.json') return { status: 200, type: types['.json'], body: JSON.stringify(pageSettings) };
  if (path === '/store') return { status: 200, type: types['.html'], body: '<!doctype html><title>Store</title>' };
  const file = normalize(join(pageDir, path === '/' ? 'index.html' : path));
  if (!file.startsWith(normalize(pageDir))) return { status: 404 };
  try {
    return { status: 200, type: types[extname(file)] || 'application/octet-stream', body: readFileSync(file) };
  } catch {
    return { status: 404 };
  }
});
const url = `http://127.0.0.1:${site.port}/`;
pageSettings.store.detailsUrl = `${url}store`;

// Every request the servers saw, one a line.
const printRequests = () => {
  console.log('services test: the requests the servers saw:');
  for (const r of requests) {
    const names = r.events ? [...new Set(r.events.map((e) => e.name))] : [];
    const events = r.events ? ` ${r.events.length} events of sessions ${[...new Set(r.events.map((e) => e.session))].join(',')}` +
                              `${names.filter((n) => args.verbose || n.startsWith("win_level_")).map((n) => `, ${n}`).join("")}` : '';
    console.log(`  ${r.server.padEnd(9)} ${r.method.padEnd(7)} ${r.path.slice(0, 34).padEnd(34)} ${r.status} ${r.type || ""}${events}${r.hidden ? " (page hidden)" : ""}`);
  }
};

async function main() {
  const browser = await launchChromium(chromiumPath);
  const watchdog = setTimeout(() => {
    console.error(`services test: no result after ${timeoutMs / 1000} s`);
    process.exit(1);
  }, timeoutMs);
  try {
    const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
    const context = await browser.newContext(phone);
    await context.addInitScript(() => {
      // The player allows notifications when asked; the questions are counted over every visit.
      window.Notification = class {
        static permission = localStorage.getItem('notificationAsks') ? 'granted' : 'default';
        static requestPermission() {
          localStorage.setItem('notificationAsks', String(Number(localStorage.getItem('notificationAsks') || 0) + 1));
          window.Notification.permission = 'granted';
          return Promise.resolve('granted');
        }
      };
      window.vibrations = [];
      Object.defineProperty(Navigator.prototype, 'vibrate', {
        configurable: true, value: (pattern) => { window.vibrations.push(pattern); return true; },
      });
    });
    const problems = [];
    const warnings = [];
    const infos = [];
    // The page the helpers below drive, and its touch screen.
    let page;
    let cdp;
    const openPage = async (inContext) => {
      page = await inContext.newPage();
      cdp = await inContext.newCDPSession(page);
      page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
      page.on('console', onConsole);
    };
    const onConsole = (m) => {
      // A refused upload is a warning, as it must be; the game's errors fail the run. The
      // browser's own line for each refused upload (the collector is told to answer 503) is not
      // the game's.
      const text = m.text();
      const refusedUpload = m.location().url.startsWith(`http://127.0.0.1:${collector.port}/`);
      if (m.type() === 'warning') warnings.push(text);
      else infos.push(text);
      if (m.type() === 'error' && !refusedUpload) problems.push(`console: ${text}`);
      if (args.verbose) console.log(`page: ${text}`);
    };
    await openPage(context);

    const status = () => page.evaluate(() => {
      const s = window.burrowfig || {};
      return { scene: s.scene, state: s.state, level: s.level, levelText: s.levelText, atRest: s.atRest,
               savedLevel: s.savedLevel, storageBusy: s.storageBusy, banner: s.banner, buttons: s.buttons || {}, vibrations: (window.vibrations || []).length, error: s.error };
    });
    const waitFor = async (what, predicate, ms = 20000) => {
      const until = Date.now() + ms;
      for (;;) {
        const s = await status();
        if (s.error) fail(`the page failed: ${s.error}`);
        if (predicate(s)) return s;
        if (Date.now() > until) fail(`timed out waiting for ${what}; status ${JSON.stringify({ ...s, buttons: Object.keys(s.buttons) })}`);
        await page.waitForTimeout(50);
      }
    };
    const waitForRequests = async (what, predicate, ms = 20000) => {
      const until = Date.now() + ms;
      while (!predicate()) {
        if (Date.now() > until) fail(`timed out waiting for ${what}`);
        await page.waitForTimeout(50);
      }
    };
    const { toPage, tapAt } = finger(() => ({ page, cdp }));
    const tapButton = async (path) => {
      const s = await waitFor(`the button ${path}`, (st) => st.buttons[path] !== undefined);
      await tapAt(await toPage(s.buttons[path]));
    };
    // Waits for `arrived`, closing the house ads (the app-open ad of a later start) on the way.
    const adClose = 'ServiceOverlay/HouseAd/CloseButton';
    const reach = async (what, arrived) => {
      const until = Date.now() + 40000;
      for (;;) {
        const s = await waitFor(what, (st) => arrived(st) || st.buttons[adClose] !== undefined, Math.max(until - Date.now(), 1));
        if (s.buttons[adClose] === undefined) return s;
        await tapAt(await toPage(s.buttons[adClose]));
        await page.waitForTimeout(300);
      }
    };
    const atHome = (st) => st.scene === 'Home' && st.buttons['Home/PlayButton'] !== undefined;
    const playing = (level) => reach(`level ${level} in play`, (st) => st.state === 'playing' && st.level === level && st.atRest);
    const press = async (move) => {
      await page.keyboard.down(move);
      await page.waitForTimeout(30);
      await page.keyboard.up(move);
    };
    // Level 1: a push down into the ground (the snake stays, the device vibrates if allowed), then
    // its solution.
    const playLevel1 = async () => {
      await press('ArrowDown');
      await page.waitForTimeout(400);
      await winLevel(1);
    };
    const playSolution = async (level) => {
      const keyOf = { U: 'ArrowUp', D: 'ArrowDown', L: 'ArrowLeft', R: 'ArrowRight' };
      for (const move of solutionOf(level)) {
        await waitFor('the level at rest', (s) => s.atRest || s.state !== 'playing');
        if ((await status()).state !== 'playing') break;
        await press(keyOf[move]);
        await waitFor('the move to start', (s) => !s.atRest || s.state !== 'playing', 5000);
      }
      return (await waitFor('the end of the level', (s) => s.state === 'won' || s.state === 'lost', 10000)).state;
    };
    const winLevel = async (level) => {
      if ((await playSolution(level)) !== 'won') fail(`level ${level} was lost playing its solution`);
    };
    // Another visit, once what this one stored is in IndexedDB (a page left earlier loses it).
    const leaveFor = async (address) => {
      await waitFor('the data folder copied to IndexedDB', (st) => st.storageBusy !== true, 10000);
      await page.goto(address);
    };
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);

    // 1. The first visit. The game asks for notifications at its start; the browser's question
    // waits for the player's first tap.
    await page.goto(url);
    await waitFor('the consent form', (st) => st.buttons['ServiceOverlay/ConsentForm/Panel/AcceptButton'] !== undefined);
    const asksBeforeTap = await page.evaluate(() => Number(localStorage.getItem('notificationAsks') || 0));
    await tapButton('ServiceOverlay/ConsentForm/Panel/AcceptButton');
    const asksAfterTap = await page.evaluate(() => Number(localStorage.getItem('notificationAsks') || 0));
    if (!infos.some((i) => i.includes('local notify: request permission'))) fail('the game did not ask for notifications');
    if (asksBeforeTap !== 0 || asksAfterTap !== 1)
      fail(`notification questions: ${asksBeforeTap} before the first tap, ${asksAfterTap} after it (want 0 and 1)`);
    await reach('the home screen', atHome);
    if (!requests.some((r) => r.server === 'values' && r.method === 'GET' && r.status === 200))
      fail('the remote values were not fetched before the home screen');
    await tapButton('Home/PlayButton');
    await playing(1);
    await waitFor('the banner, shown from level 1 as served', (s) => s.banner === true, 3000);
    await playLevel1();
    const vibrationsOn = (await status()).vibrations;
    if (vibrationsOn < 1) fail('a push into the wall did not vibrate with vibration on');
    await waitForRequests('the win accepted by the collector',
                          () => uploads().some((u) => u.status === 200 && u.events.some((e) => e.name === 'win_level_001')));
    const [refused, ...later] = uploads();
    if (refused.status !== 503) fail(`the first upload was answered ${refused.status}, not refused`);
    const retry = later.find((u) => u.status === 200);
    const acceptedKeys = new Set(later.filter((u) => u.status === 200).flatMap((u) => u.events.map(key)));
    if (!refused.events.every((e) => acceptedKeys.has(key(e)))) fail('the refused batch was not sent again');
    if (retry.at - refused.at < 900) fail(`the retry came ${retry.at - refused.at} ms after the refusal, inside the 1 s back-off`);
    const session1 = refused.events[0].session;
    await waitFor('level 2 saved', (st) => st.savedLevel === 2, 5000);
    console.log(`services test: the served level_show_banner = 1 showed the banner on level 1; ${vibrationsOn} vibration(s) ` +
                `with vibration on; the refused first batch (${refused.events.length} events) was accepted ` +
                `${retry.at - refused.at} ms later; the win reached the collector`);

    // 2. Vibration off, level 1 again, the collector refusing everything. The values come through
    // a redirect, then too large, then too late.
    valuesPlan = ['redirect'];
    await leaveFor(url);
    await reach('the home screen showing Lv.2', (st) => atHome(st) && st.levelText === 'Lv.2');
    await tapButton('Home/SettingsButton');
    const s = await waitFor('the vibration switch', (st) => Object.keys(st.buttons).some((b) => b.endsWith('VibrationSwitch')));
    await tapButton(Object.keys(s.buttons).find((b) => b.endsWith('VibrationSwitch')));
    await page.waitForTimeout(500);
    const vibrationsOff = (await status()).vibrations;
    if (!requests.some((r) => r.path === '/moved/values.json' && r.status === 200)) fail('the redirect to the values was not followed');
    collectorMode = 'fail';
    valuesPlan = ['large'];
    await leaveFor(new URL('?level=1', url).href);
    await playing(1);
    await playLevel1();
    if ((await status()).vibrations !== vibrationsOff) fail('a push into the wall vibrated with vibration off');
    // A level won before records no second "win_level_001"; its win is "af_achieved_level".
    const replayWin = (e) => e.name === 'af_achieved_level' && e.session > session1;
    await waitForRequests('the replay\'s win sent and refused', () => uploads().some((u) => u.status === 503 && u.events.some(replayWin)));
    const waitingWin = uploads().find((u) => u.events.some(replayWin)).events.find(replayWin);
    console.log('services test: with vibration off the push into the wall did not vibrate; the replay\'s win ' +
                `(event ${waitingWin.event_id}, af_achieved_level) was refused by the collector`);

    // 3. A reload keeps the outbox; the last batch goes when the page is hidden.
    const beforeReload = uploads().length;
    valuesPlan = ['slow'];
    await leaveFor(url);
    await reach('the home screen', atHome);
    await waitForRequests('two refused uploads after the reload', () => uploads().slice(beforeReload).filter((u) => u.status === 503).length >= 2);
    if (!uploads().slice(beforeReload).some((u) => u.events.some((e) => key(e) === key(waitingWin))))
      fail('the win recorded before the reload was not sent after it');
    collectorMode = 'accept';
    const beforeHide = uploads().length;
    pageHidden = true;
    await setHidden(true);
    await waitForRequests('the last batch while the page is hidden', () => uploads().length > beforeHide, 5000);
    const last = uploads()[beforeHide];
    if (!last.hidden || last.status !== 200 || !last.events.some((e) => key(e) === key(waitingWin)))
      fail(`the last batch: ${JSON.stringify({ hidden: last.hidden, status: last.status, events: last.events.length })}`);
    pageHidden = false;
    await setHidden(false);
    // The page's fetch keeps the desktop's rules: an answer over 1 MB and one past the time-out
    // fail the fetch (and the values stored before hold).
    for (const why of ['the answer is larger than 1048576 bytes', 'timed out after 1 s'])
      if (!warnings.some((w) => w.includes(`remote values not fetched: ${why}`))) fail(`no failed fetch saying "${why}"`);
    console.log('services test: the values came through a redirect; an answer over 1 MB and one after the 1 s time-out failed the fetch');
    console.log(`services test: after the reload the waiting win was sent again; hiding the page sent the last batch at once ` +
                `(${last.events.length} events, the win among them), accepted while the page was out of sight`);

    // 4. The rating prompt (at level 5): its rate button leads to the game's own review, whose five
    // stars open the store page in a new tab.
    await leaveFor(url);
    await reach('the home screen', atHome);
    await tapButton('Home/PlayButton');
    const next = 'WinPopup/Panel/NextButton';
    for (let level = (await status()).savedLevel; level < 5; ++level) {
      await playing(level);
      // Only the prompt matters here: a level lost on the way (a busy machine's slow frames) is
      // played again.
      for (let attempt = 1; (await playSolution(level)) !== 'won'; ++attempt) {
        if (attempt === 3) fail(`level ${level} lost three times`);
        console.log(`services test: level ${level} lost on the way to level 5; played again`);
        await tapButton('Lose/Panel/RetryButton');
        await playing(level);
      }
      await reach('the win popup', (st) => st.buttons[next] !== undefined);
      await tapButton(next);
    }
    await reach('the rating prompt', (st) => st.buttons['RatingPopUp/Panel/RateButton'] !== undefined);
    await tapButton('RatingPopUp/Panel/RateButton');
    const storeTab = context.waitForEvent('page', { timeout: 10000 });
    await tapButton('ReviewPrompt/Panel/Star5');
    const tab = await storeTab;
    await tab.waitForLoadState();
    if (tab.url() !== `${url}store?id=com.burrowfig.snakepuzzle`) fail(`the store tab opened ${tab.url()}`);
    if ((await status()).scene !== 'GamePlay') fail('the game page left the game for the store');
    const asksAtEnd = await page.evaluate(() => Number(localStorage.getItem('notificationAsks') || 0));
    if (asksAtEnd !== 1) fail(`notifications were asked for ${asksAtEnd} times; once allowed, never again`);
    await tab.close();
    console.log(`services test: the notification question came with the first tap, not on load, and only once; ` +
                `the review's five stars opened ${tab.url()} in a new tab`);

    // 5. Reminders, on a fresh phone whose clock the test moves: the game schedules 21:00 and
    // 9:00 at its start. Hidden at 20:59:30 and brought back after 21:00, the page shows the
    // evening's reminder; hidden again until the next morning, it shows the morning's on its own,
    // through the page's service worker (a stub registration).
    const reminders = await browser.newContext({ ...phone, timezoneId: 'UTC' });
    await reminders.addInitScript(() => {
      window.reminders = [];
      window.Notification = class {
        static permission = 'granted';
        static requestPermission() { return Promise.resolve('granted'); }
      };
      const registration = { showNotification: (title) => { window.reminders.push(title); return Promise.resolve(); } };
      navigator.serviceWorker.getRegistration = () => Promise.resolve(registration);
    });
    await openPage(reminders);
    await page.clock.install({ time: new Date('2027-01-04T20:58:00Z') });
    await page.clock.resume();
    await page.goto(url);
    await tapButton('ServiceOverlay/ConsentForm/Panel/AcceptButton');
    await reach('the home screen', atHome);
    const shown = () => page.evaluate(() => window.reminders);
    const { evening, morning } = { evening: ['Evening puzzle time', 'The exit is calling', 'One more move'],
                                   morning: ['Good morning!', 'A fresh puzzle', 'Rise and slither'] };
    if ((await shown()).length !== 0) fail(`reminders before their time: ${await shown()}`);
    // Hidden before 21:00 and brought back just after, before the hidden page's first look (a
    // minute after it went out of sight): the clock is set, no timer runs.
    const pageNow = () => page.evaluate(() => Date.now());
    if ((await pageNow()) >= Date.parse('2027-01-04T21:00:00Z')) fail('the home screen came after 21:00');
    await setHidden(true);
    await page.clock.setSystemTime(new Date('2027-01-04T21:00:02Z'));
    await setHidden(false);
    for (const until = Date.now() + 5000; (await shown()).length === 0 && Date.now() < until;) await page.waitForTimeout(100);
    const afterReturn = await shown();
    if (afterReturn.length !== 1 || !evening.includes(afterReturn[0])) fail(`when the player came back: ${JSON.stringify(afterReturn)}`);
    await setHidden(true);
    await page.clock.fastForward('12:00:00');  // 9:00 and past, the page still out of sight
    for (const until = Date.now() + 5000; (await shown()).length === 1 && Date.now() < until;) await page.waitForTimeout(100);
    const whileHidden = await shown();
    if (whileHidden.length !== 2 || !morning.includes(whileHidden[1])) fail(`while hidden the next morning: ${JSON.stringify(whileHidden)}`);
    await setHidden(false);
    console.log(`services test: reminders: "${whileHidden[0]}" shown when the player came back after 21:00; ` +
                `"${whileHidden[1]}" shown at 9:00 the next morning with the page out of sight, through the service worker`);

    if (uploads().some((u) => u.encoding !== '')) fail('an upload claimed an encoding; the page sends plain JSON lines');
    if (problems.length) fail(`the page reported problems:\n  ${problems.join('\n  ')}`);
    console.log('services test: passed');
  } finally {
    printRequests();
    clearTimeout(watchdog);
    await browser.close();
    for (const s of [site, values, collector]) s.server.close();
  }
}

main().catch((e) => {
  console.error(`services test: FAILED: ${e.message}`);
  process.exit(1);
});
