// Plays the web version as a player on a phone would: opens the page in headless Chromium
// with a phone-sized touch screen, draws level 1's solution with touch events, checks the
// win on the page (its log and a screenshot), reloads, and checks that level 2 opens, so
// the progress survived in the browser's database. Then the back gesture, a resize, and a
// save that fails.
//
// Usage: node tests/web/play.mjs [PAGE_DIR]   (default build/web)
// Env:   CHROMIUM    the browser to drive (default: chromium on PATH)
//        ML_WEB_SHOTS a folder for the screenshots (default: a fresh temporary folder)
//        ML_WEB_DOC   when set, also writes the README's picture there (docs/web.png)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../../scripts/web-serve.mjs';
import { levelStroke } from './level.mjs';
import { changedShare, distinctColours, readPng } from './png.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const pageDir = resolve(process.argv[2] || join(repo, 'build', 'web'));
const shots = process.env.ML_WEB_SHOTS || mkdtempSync(join(tmpdir(), 'missing-line-web-'));
mkdirSync(shots, { recursive: true });

// A phone in portrait.
const phone = { width: 390, height: 844 };

function findChromium() {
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

// Waits, polling the page, until `check` (run in the page) is true.
async function waitInPage(page, check, arg, what, seconds = 60) {
  try {
    await page.waitForFunction(check, arg, { timeout: seconds * 1000, polling: 100 });
  } catch (e) {
    const lines = await page.evaluate(() => window.missingLine && window.missingLine.lines.slice(-20));
    throw new Error(`${what} did not happen within ${seconds} s; the page's last lines:\n` +
      (lines || []).join('\n'));
  }
}

const logHas = (text) => window.missingLine.lines.some((l) => l.includes(text));
const firstFrame = () => window.missingLine && window.missingLine.firstFrameMs !== null;

async function drawStroke(page, cdp, svgPoints, viewBox) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
  // The level's picture spans the screen's width, centred on the screen.
  const scale = box.w / viewBox.w;
  const toScreen = ([x, y]) => ({
    x: box.x + (x - viewBox.x) * scale,
    y: box.y + box.h / 2 + (y - viewBox.y - viewBox.h / 2) * scale,
  });
  const points = svgPoints.map(toScreen);
  const touch = (p) => [{ x: p.x, y: p.y, id: 0, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: touch(points[0]) });
  for (const p of points.slice(1)) {
    await page.waitForTimeout(16);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: touch(p) });
  }
  await page.waitForTimeout(50);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

const levelFile = (n) => levelStroke(readFileSync(join(repo, 'assets', 'levels',
  `${String(n).padStart(3, '0')}.svg`), 'utf8'));

let server, browser, url;
before(async () => {
  server = await serve(pageDir, 0);
  url = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: [
      // This machine's network is closed: no background traffic from the browser.
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--disable-quic',
      // WebGL through the software rasteriser, with no GPU.
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    ],
  });
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

// A phone-sized touch screen with storage of its own (a fresh player).
async function phonePage() {
  const context = await browser.newContext({
    viewport: phone, hasTouch: true, isMobile: true, deviceScaleFactor: 1,
  });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (process.env.ML_WEB_VERBOSE) console.log(`  page: ${m.text()}`);
  });
  const cdp = await context.newCDPSession(page);
  return { context, page, cdp, problems };
}

test('level 1 is won by touch in the browser, and level 2 opens after a reload', async () => {
  const level = levelFile(1);
  const level2Stroke = levelFile(2);
  const { context, page, cdp, problems } = await phonePage();

  await page.goto(url);
  await waitInPage(page, firstFrame, undefined, 'the first frame');
  await waitInPage(page, logHas, 'Opening level 1', 'opening level 1');
  const firstFrameMs = await page.evaluate(() => window.missingLine.firstFrameMs);
  console.log(`# first frame ${firstFrameMs} ms after the page was opened`);
  // Let the level's pictures load and its tutorial hand start, as a player looks first.
  await page.waitForTimeout(1500);
  const before = readPng(await page.screenshot({ path: join(shots, 'level1.png') }));
  // A drawn picture, not an empty or one-colour canvas.
  assert.ok(distinctColours(before) > 50, `level 1 looks blank (${join(shots, 'level1.png')})`);
  if (process.env.ML_WEB_DOC) await page.screenshot({ path: process.env.ML_WEB_DOC });

  const syncedBefore = await page.evaluate(() => window.missingLine.storage.synced);
  await drawStroke(page, cdp, level.points, level.viewBox);
  await waitInPage(page, logHas, 'Game Win', 'the win', 20);
  // The win is saved; the page copies the save into the browser's database.
  await waitInPage(page, (n) => window.missingLine.storage.synced > n &&
    !window.missingLine.storage.busy, syncedBefore, 'saving the progress', 20);
  await page.waitForTimeout(1500);
  const won = readPng(await page.screenshot({ path: join(shots, 'won.png') }));
  // The win shows: the missing part of the picture and the completion sequence.
  const share = changedShare(before, won);
  assert.ok(share > 0.02, `the won level looks like the unwon one (${(share * 100).toFixed(1)}% changed)`);
  const storage = await page.evaluate(() => window.missingLine.storage);
  assert.equal(storage.failed, 0, `a save failed: ${storage.lastError}`);
  const problemShown = await page.evaluate(() =>
    document.getElementById('problem').classList.contains('shown'));
  assert.equal(problemShown, false, 'the page shows a problem');

  await page.reload();
  await waitInPage(page, firstFrame, undefined, 'the first frame after the reload');
  await waitInPage(page, logHas, 'Opening level 2', 'opening level 2 after the reload');
  await page.waitForTimeout(1500);
  const level2 = readPng(await page.screenshot({ path: join(shots, 'level2.png') }));

  // The browser's back gesture is the phone's back key: on a level it opens the settings.
  await page.evaluate(() => history.back());
  await page.waitForTimeout(1000);
  const settings = readPng(await page.screenshot({ path: join(shots, 'back.png') }));
  const backShare = changedShare(level2, settings);
  assert.ok(backShare > 0.02, `going back changed nothing on the page (${(backShare * 100).toFixed(1)}% changed)`);
  assert.equal(new URL(page.url()).pathname, '/', 'going back left the page');

  // The game follows the screen when it turns or the browser's bars come and go.
  await page.setViewportSize({ width: 360, height: 700 });
  await waitInPage(page, () => {
    const c = document.getElementById('canvas');
    return c.width === 360 && c.height === 700;
  }, undefined, 'the canvas following the new size', 10);
  await page.waitForTimeout(500);
  const resized = readPng(await page.screenshot({ path: join(shots, 'resized.png') }));
  assert.ok(distinctColours(resized) > 50, 'the resized page looks blank');

  // A save that cannot be written says so on the page, and loses nothing: the data folder
  // made read-only, level 2 won, the page shows the problem; after a reload level 2 is
  // still the one to play.
  await page.reload();
  await waitInPage(page, firstFrame, undefined, 'the first frame after the second reload');
  await waitInPage(page, logHas, 'Opening level 2', 'opening level 2 after the second reload');
  await page.waitForTimeout(1500);
  await page.evaluate(() => FS.chmod('/save/missing-line', 0o555));
  await drawStroke(page, cdp, level2Stroke.points, level2Stroke.viewBox);
  await waitInPage(page, logHas, 'Game Win', 'the win of level 2', 20);
  await waitInPage(page, () => document.getElementById('problem').classList.contains('shown'),
    undefined, 'the page saying the save failed', 10);
  const said = await page.evaluate(() => document.getElementById('problem').textContent);
  assert.match(said, /progress could not be saved in this browser \(MyGameSaveData\.dat: Permission denied\)/);
  await page.screenshot({ path: join(shots, 'save-failed.png') });
  await page.evaluate(() => FS.chmod('/save/missing-line', 0o755));
  await page.reload();
  await waitInPage(page, logHas, 'Opening level 2', 'opening level 2 after the failed save');
  assert.deepEqual(problems, []);
  await context.close();
  console.log(`# screenshots in ${shots}`);
});

test('the first chapter is played through by touch, each level opening after the last is won', async () => {
  const { context, page, cdp, problems } = await phonePage();
  await page.goto(url);
  for (let n = 1; n <= 10; n++) {
    const stroke = levelFile(n);
    await waitInPage(page, firstFrame, undefined, `the first frame before level ${n}`);
    await waitInPage(page, logHas, `Opening level ${n}`, `opening level ${n}`);
    await page.waitForTimeout(1500);
    const syncedBefore = await page.evaluate(() => window.missingLine.storage.synced);
    await drawStroke(page, cdp, stroke.points, stroke.viewBox);
    await waitInPage(page, logHas, 'Game Win', `the win of level ${n}`, 20);
    await waitInPage(page, (k) => window.missingLine.storage.synced > k &&
      !window.missingLine.storage.busy, syncedBefore, `saving level ${n}`, 20);
    // The game opens the newest open level when it starts: a reload moves on.
    await page.reload();
  }
  await waitInPage(page, logHas, 'Opening level 11', 'opening level 11 after the chapter');
  assert.deepEqual(problems, []);
  await context.close();
});
