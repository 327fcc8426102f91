// What the browser tests and the frame benchmark share: their command line, the system Chromium,
// the levels' solutions, and a finger on the page's canvas.
import { readFileSync } from 'node:fs';
import { chromium } from 'playwright-core';

/// `--name value` pairs of the command line, as an object.
export const parseArgs = () => Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []));

/// The `solution:` line of a campaign level in the folder `levels`.
export const solutionOf = (levels, level) => {
  const line = readFileSync(`${levels}/Level_${level}.txt`, 'utf8').split('\n').find((l) => l.startsWith('solution:'));
  if (!line) throw new Error(`Level_${level}.txt has no solution line`);
  return line.slice('solution:'.length).trim();
};

/// Headless Chromium. Containers often have a small /dev/shm, so its shared memory goes to /tmp;
/// its sandbox cannot start as root (CI containers), so it is left off there only.
export const launchChromium = (executablePath = '/usr/bin/chromium') => {
  const args = ['--disable-gpu', '--disable-dev-shm-usage'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath, headless: true, args });
};

/// A finger on the page that `target()` gives (the page and its CDP session), which may change
/// as a test opens new pages.
export const finger = (target) => {
  const touch = (type, x, y) => target().cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }],
  });
  // Layout pixels (origin bottom left) to the page's, as the host letter-boxes the layout.
  const toPage = ([lx, ly]) => target().page.evaluate(([x, y]) => {
    const rect = document.getElementById('canvas').getBoundingClientRect();
    const scale = Math.min(rect.width / 720, rect.height / 1600);
    return [rect.left + (rect.width - 720 * scale) / 2 + x * scale, rect.top + (rect.height - 1600 * scale) / 2 + (1600 - y) * scale];
  }, [lx, ly]);
  // A tap: down for a few frames, shorter than the pad's repeat.
  const tapAt = async ([x, y]) => {
    await touch('touchStart', x, y);
    await target().page.waitForTimeout(40);
    await touch('touchEnd', x, y);
  };
  return { touch, toPage, tapAt };
};
