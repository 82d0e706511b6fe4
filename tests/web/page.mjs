// What the browser tests share: the page served on a free port of 127.0.0.1, Debian's
// Chromium driven by playwright-core, a phone-sized touch screen, and a player's verbs on it
// (touches on the game's controls by name, strokes along a level's solution, the back
// gesture), with waits that poll the page and say what the game printed when they run out.
//
// Env: CHROMIUM      the browser to drive (default: chromium on PATH)
//      ML_WEB_SHOTS  a folder for the screenshots (default: build/web-shots)
//      ML_WEB_VERBOSE set: the page's console lines are printed too
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { after, before } from 'node:test';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../../scripts/web-serve.mjs';
import { levelStroke } from './level.mjs';

export const repo = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const pageDir = resolve(process.argv[2] || join(repo, 'build', 'web'));
// Screenshots of every run, for whoever looks at what the tests saw.
export const shots = process.env.ML_WEB_SHOTS || join(repo, 'build', 'web-shots');
mkdirSync(shots, { recursive: true });

// A phone in portrait.
export const phone = { width: 390, height: 844 };

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium, or set CHROMIUM)');
}

// `extraArgs`: more of Chromium's flags ('--disable-webgl', say).
const browserArgs = [
  // No background traffic from the browser: the tests need none, and a closed network
  // refuses it.
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run', '--disable-quic',
  // WebGL through the software rasteriser, with no GPU.
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
];

export async function launch(extraArgs = []) {
  return chromium.launch({
    executablePath: findChromium(), headless: true, args: [...browserArgs, ...extraArgs],
  });
}

// The page served on a free port. The server never keeps the test process alive, and
// stop() ends it with its open connections.
export async function servePage(dir = pageDir) {
  const server = await serve(dir, 0);
  server.unref();
  const stop = () => new Promise((ok) => {
    server.close(() => ok());
    server.closeAllConnections();
  });
  return { server, stop, url: `http://127.0.0.1:${server.address().port}/` };
}

// For a file of cases: the page served and one browser, started before the first case and
// ended after the last. `url` and `browser` are there once a case runs.
export function servedPage() {
  const served = { url: null, browser: null };
  let stop = null;
  before(async () => {
    ({ stop, url: served.url } = await servePage());
    served.browser = await launch();
  });
  after(async () => {
    if (served.browser) await served.browser.close();
    if (stop) await stop();
  });
  return served;
}

// A phone-sized touch screen in a browser of its own with a profile on disk, as a player's
// browser is (a browser's fresh contexts are incognito, where a page cannot be installed).
// close() ends the browser and removes the profile.
export async function installedBrowserPhone(extraArgs = []) {
  const profile = mkdtempSync(join(tmpdir(), 'missing-line-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true, args: [...browserArgs, ...extraArgs],
    viewport: phone, hasTouch: true, isMobile: true,
  });
  const close = async () => {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { context, close, ...(await openTab(context)) };
}

// A phone-sized touch screen with storage of its own (a fresh player); `pages` tabs on it.
export async function phoneContext(browser, { scale = 1, ...options } = {}) {
  const context = await browser.newContext({
    viewport: phone, hasTouch: true, isMobile: true, deviceScaleFactor: scale, ...options,
  });
  return context;
}

export async function openTab(context) {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (process.env.ML_WEB_VERBOSE) console.log(`  page: ${m.text()}`);
  });
  const cdp = await context.newCDPSession(page);
  return { page, cdp, problems };
}

export async function phonePage(browser, options) {
  const context = await phoneContext(browser, options);
  return { context, ...(await openTab(context)) };
}

// Waits, polling the page, until `check` (run in the page) is true.
export async function waitInPage(page, check, arg, what, seconds = 60) {
  try {
    await page.waitForFunction(check, arg, { timeout: seconds * 1000, polling: 100 });
  } catch (e) {
    let lines = null;
    try {
      lines = await page.evaluate(() => window.missingLine && window.missingLine.lines.slice(-25));
    } catch {
      lines = ['(the page cannot be read)'];
    }
    throw new Error(`${what} did not happen within ${seconds} s; the page's last lines:\n` +
      (lines || []).join('\n'));
  }
}

export const logHas = (text) => window.missingLine.lines.some((l) => l.includes(text));
// How many lines have the text: a wait for "one more" of a line that came before.
export const logCount = (page, text) =>
  page.evaluate((t) => window.missingLine.lines.filter((l) => l.includes(t)).length, text);
export const firstFrame = () => window.missingLine && window.missingLine.firstFrameMs !== null;
export const noticeText = (page, kind) => page.evaluate((k) => {
  const row = document.querySelector(`#notices .notice[data-kind="${k}"]`);
  return row ? row.textContent : null;
}, kind);

// Whether the scene named `name` ("home", "Level 3") has opened: its "Scene N: name" line.
export const sceneOpened = (name) =>
  window.missingLine.lines.some((l) => /Scene \d+: /.test(l) && l.endsWith(`: ${name}`));
export const scenesOpened = (page, name) => page.evaluate((n) => window.missingLine.lines
  .filter((l) => /Scene \d+: /.test(l) && l.endsWith(`: ${n}`)).length, name);

export async function waitForScene(page, name, seconds = 60) {
  await waitInPage(page, firstFrame, undefined, 'the first frame', seconds);
  await waitInPage(page, sceneOpened, name, `the scene "${name}"`, seconds);
}

const touchPoint = (p) => [{ x: p.x, y: p.y, id: 0, radiusX: 4, radiusY: 4, force: 1 }];

export async function touch(page, cdp, points, stepMs = 16) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: touchPoint(points[0]) });
  for (const p of points.slice(1)) {
    await page.waitForTimeout(stepMs);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: touchPoint(p) });
  }
  await page.waitForTimeout(50);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// Where a control of the game is on the page (its middle), or null while it is not shown
// (not there, hidden, or scaled down to nothing, as a closed panel is).
const shownIn = (n) => {
  const at = window.missingLine.where(n);
  return at && at.w >= 2 && at.h >= 2 ? at : null;
};
export const where = (page, name) => page.evaluate(shownIn, name);
export const shown = async (page, name) => (await where(page, name)) !== null;

// Taps the control named `name` once it is shown (waiting up to `seconds`).
export async function tap(page, cdp, name, seconds = 20) {
  await waitInPage(page, shownIn, name, `the control ${name} showing`, seconds);
  const at = await where(page, name);
  await touch(page, cdp, [at, at]);
  return at;
}

// From a fresh start through the story to level 1: Next until the story's Play shows.
export async function playStoryToLevel1(page, cdp) {
  await waitForScene(page, 'story');
  for (let i = 0; i < 20; i++) {
    if (await page.evaluate(sceneOpened, 'Level 1')) return;
    const at = (await where(page, 'PlayButton')) || (await where(page, 'NextButton'));
    if (at) await touch(page, cdp, [at, at]);
    await page.waitForTimeout(700);
  }
  await waitInPage(page, sceneOpened, 'Level 1', 'level 1 after the story');
}

// From the home screen a game starts on (after a reload, say) to level `n`, the newest open
// one: the daily reward's calendar, which opens by itself on a new day, is closed first.
export async function playFromHome(page, cdp, n) {
  await waitForScene(page, 'home');
  for (let i = 0; i < 30; i++) {
    if (await page.evaluate(sceneOpened, `Level ${n}`)) return;
    const close = await where(page, 'CloseDaily');
    const play = await where(page, 'PlayButton');
    if (close) await touch(page, cdp, [close, close]);
    else if (play) await touch(page, cdp, [play, play]);
    await page.waitForTimeout(700);
  }
  await waitInPage(page, sceneOpened, `Level ${n}`, `level ${n} from the home screen`);
}

export const levelFile = (n) => levelStroke(readFileSync(join(repo, 'assets', 'levels',
  `${String(n).padStart(3, '0')}.svg`), 'utf8'));

// Draws level `n`'s solution by touch: the level's picture spans the screen's width, centred
// on the canvas.
export async function drawSolution(page, cdp, n) {
  const { points, viewBox } = levelFile(n);
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
  const scale = box.w / viewBox.w;
  const toScreen = ([x, y]) => ({
    x: box.x + (x - viewBox.x) * scale,
    y: box.y + box.h / 2 + (y - viewBox.y - viewBox.h / 2) * scale,
  });
  await touch(page, cdp, points.map(toScreen));
}

// Wins level `n`, which is open, and waits until the win is copied to the browser's storage.
export async function winLevel(page, cdp, n) {
  await waitInPage(page, sceneOpened, `Level ${n}`, `level ${n} opening`);
  // Let the level's pictures load and its tutorial hand start, as a player looks first.
  await page.waitForTimeout(1200);
  const wins = await logCount(page, 'Game Win');
  const synced = await page.evaluate(() => window.missingLine.storage.synced);
  await drawSolution(page, cdp, n);
  await waitInPage(page, (k) => window.missingLine.lines.filter((l) => l.includes('Game Win')).length > k,
    wins, `the win of level ${n}`, 30);
  return synced;
}

export async function savedSince(page, synced, what) {
  await waitInPage(page, (k) => window.missingLine.storage.synced > k && !window.missingLine.storage.busy,
    synced, what, 30);
}

// The browser's back gesture.
export const goBack = (page) => page.evaluate(() => history.back());
