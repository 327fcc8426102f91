// Frame times of the web build in the system Chromium, at device pixel ratios 1, 2 and 3 on a
// phone-sized touch screen (390 x 844 CSS pixels): level 3 in play with its banner, then with the
// settings popup open over it. For each ratio and scene it prints the time between animation
// frames (what the player sees) at the 50th, 95th and 99th percentile, and the game's own work
// per frame at the 95th. A benchmark, not a test: it fails only when the page does not run.
//
// usage: node frame-bench.mjs --url http://127.0.0.1:PORT/ [--seconds S] [--ratios 1,2,3]
//        [--chromium PATH] [--json FILE]
import { writeFileSync } from 'node:fs';
import { launchChromium, parseArgs } from './page-tools.mjs';

const args = parseArgs();
if (!args.url) {
  console.error('usage: node frame-bench.mjs --url URL [--seconds S] [--ratios 1,2,3] [--chromium PATH] [--json FILE]');
  process.exit(2);
}
const seconds = Number(args.seconds || 4);
const ratios = (args.ratios || '1,2,3').split(',').map(Number);

const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];

async function measure(page) {
  // The page's own rAF intervals over the window: the frames the player sees.
  const gaps = await page.evaluate((ms) => new Promise((done) => {
    const out = [];
    let last = null;
    const end = performance.now() + ms;
    const tick = (now) => {
      if (last !== null) out.push(now - last);
      last = now;
      if (now < end) requestAnimationFrame(tick);
      else done(out);
    };
    requestAnimationFrame(tick);
  }), seconds * 1000);
  const work = await page.evaluate(() => window.burrowfig.frameStats().work);
  gaps.sort((a, b) => a - b);
  return { frames: gaps.length, p50: percentile(gaps, 0.5), p95: percentile(gaps, 0.95), p99: percentile(gaps, 0.99),
           workP95: work.p95Ms };
}

async function main() {
  const browser = await launchChromium(args.chromium);
  const watchdog = setTimeout(() => {
    console.error('frame bench: no result after 5 minutes');
    process.exit(1);
  }, 300000);
  const rows = [];
  try {
    for (const ratio of ratios) {
      const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: ratio, isMobile: true, hasTouch: true });
      const page = await context.newPage();
      const status = () => page.evaluate(() => window.burrowfig || {});
      const waitFor = async (what, predicate, ms = 30000) => {
        const until = Date.now() + ms;
        for (;;) {
          const s = await status();
          if (s.error) throw new Error(`the page failed: ${s.error}`);
          if (predicate(s)) return s;
          if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
          await page.waitForTimeout(50);
        }
      };
      const tap = async (path) => {
        const s = await waitFor(path, (st) => st.buttons && st.buttons[path]);
        const [x, y] = await page.evaluate(([lx, ly]) => {
          const rect = document.getElementById('canvas').getBoundingClientRect();
          const scale = Math.min(rect.width / 720, rect.height / 1600);
          return [rect.left + (rect.width - 720 * scale) / 2 + lx * scale, rect.top + (rect.height - 1600 * scale) / 2 + (1600 - ly) * scale];
        }, s.buttons[path]);
        await page.touchscreen.tap(x, y);
      };
      await page.goto(`${args.url}?level=3`);
      const consent = 'ServiceOverlay/ConsentForm/Panel/AcceptButton';
      const first = await waitFor('the level or the consent form', (s) => (s.buttons && s.buttons[consent]) || (s.state === 'playing' && s.atRest));
      if (first.buttons && first.buttons[consent]) await tap(consent);
      await waitFor('level 3 in play', (s) => s.state === 'playing' && s.level === 3 && s.atRest);
      await page.waitForTimeout(3500);  // the level's note has gone, the banner has loaded
      rows.push({ ratio, scene: 'level 3 with banner', ...(await measure(page)) });
      await tap('GamePlayScreen/SettingsButton');
      await waitFor('the settings popup', (s) => s.buttons && s.buttons['Settings/Panel/CloseButton']);
      rows.push({ ratio, scene: 'settings popup', ...(await measure(page)) });
      await context.close();
    }
  } finally {
    clearTimeout(watchdog);
    await browser.close();
  }
  const ms = (v) => v.toFixed(1).padStart(6);
  console.log('ratio | scene               | frames | p50 ms | p95 ms | p99 ms | game work p95 ms');
  console.log('------|---------------------|--------|--------|--------|--------|-----------------');
  for (const r of rows)
    console.log(`${String(r.ratio).padStart(5)} | ${r.scene.padEnd(19)} | ${String(r.frames).padStart(6)} | ${ms(r.p50)} | ${ms(r.p95)} | ${ms(r.p99)} | ${ms(r.workP95)}`);
  if (args.json) writeFileSync(args.json, JSON.stringify(rows, null, 2));
}

main().catch((e) => {
  console.error(`frame bench: FAILED: ${e.message}`);
  process.exit(1);
});
