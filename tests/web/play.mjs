// Plays the web version as a player on a phone would, by touch on a 390 x 844 screen: the
// story to level 1, level 1's solution drawn, a reload opening level 2 (the progress survived
// in the browser's database), the back gesture and a resize on a level, a save that cannot
// be written (said on the page, and the next one goes through), then the whole first chapter.
//
// Usage: node --test tests/web/play.mjs [PAGE_DIR]   (default build/web; see page.mjs)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { changedShare, distinctColours, readPng } from './png.mjs';
import * as web from './page.mjs';

const served = web.servedPage();

test('level 1 is won by touch after the story, and after a reload Play opens level 2', async () => {
  const { context, page, cdp, problems } = await web.phonePage(served.browser);
  await page.goto(served.url);
  await web.playStoryToLevel1(page, cdp);
  const firstFrameMs = await page.evaluate(() => window.missingLine.firstFrameMs);
  console.log(`# first frame ${firstFrameMs} ms after the page was opened`);
  await page.waitForTimeout(1500);
  const before = readPng(await page.screenshot({ path: join(web.shots, 'level1.png') }));
  // A drawn picture, not an empty or one-colour canvas.
  assert.ok(distinctColours(before) > 50, `level 1 looks blank (${join(web.shots, 'level1.png')})`);
  if (process.env.ML_WEB_DOC) await page.screenshot({ path: process.env.ML_WEB_DOC });

  const synced = await web.winLevel(page, cdp, 1);
  // The win is saved; the page copies the save into the browser's database.
  await web.savedSince(page, synced, 'saving the progress');
  await page.waitForTimeout(1500);
  const won = readPng(await page.screenshot({ path: join(web.shots, 'won.png') }));
  // The win shows: the missing part of the picture and the completion sequence.
  const share = changedShare(before, won);
  assert.ok(share > 0.02, `the won level looks like the unwon one (${(share * 100).toFixed(1)}% changed)`);
  const storage = await page.evaluate(() => window.missingLine.storage);
  assert.equal(storage.failed, 0, `a save failed: ${storage.lastError}`);
  assert.equal(await page.evaluate(() => document.querySelectorAll('#notices .notice').length), 0,
    'the page shows a notice');

  await page.reload();
  await web.playFromHome(page, cdp, 2);
  await page.waitForTimeout(1500);
  const level2 = readPng(await page.screenshot({ path: join(web.shots, 'level2.png') }));

  // The browser's back gesture is the phone's back key: on a level it opens the settings.
  await web.goBack(page);
  await web.waitInPage(page, () => window.missingLine.where('SettingsPanel') !== null, undefined,
    'the settings opening on back', 10);
  await page.waitForTimeout(500);
  const settings = readPng(await page.screenshot({ path: join(web.shots, 'back.png') }));
  assert.ok(changedShare(level2, settings) > 0.02, 'going back changed nothing on the page');
  assert.equal(new URL(page.url()).pathname, '/', 'going back left the page');

  // The game follows the screen when it turns or the browser's bars come and go.
  await page.setViewportSize({ width: 360, height: 700 });
  await web.waitInPage(page, () => {
    const c = document.getElementById('canvas');
    return c.width === 360 && c.height === 700;
  }, undefined, 'the canvas following the new size', 10);
  await page.waitForTimeout(500);
  const resized = readPng(await page.screenshot({ path: join(web.shots, 'resized.png') }));
  assert.ok(distinctColours(resized) > 50, 'the resized page looks blank');
  assert.deepEqual(problems, []);
  await context.close();
});

test('a save that cannot be written says so above the game, and the next one goes through', async () => {
  const { context, page, cdp, problems } = await web.phonePage(served.browser);
  await page.goto(served.url);
  await web.playStoryToLevel1(page, cdp);
  await web.savedSince(page, 0, 'the first save');
  // The data folder made read-only: level 1 is won, its save cannot be written.
  const folder = await page.evaluate(() => {
    const found = [];
    const walk = (d) => FS.readdir(d).filter((n) => n !== '.' && n !== '..').forEach((n) => {
      const p = `${d}/${n}`;
      if (FS.isDir(FS.stat(p).mode)) walk(p);
      else if (n === 'MyGameSaveData.dat') found.push(d);
    });
    walk('/save');
    return found[0];
  });
  assert.ok(folder, 'the save is somewhere under /save');
  await page.evaluate((f) => FS.chmod(f, 0o555), folder);
  await web.winLevel(page, cdp, 1);
  await web.waitInPage(page, () => document.querySelector('#notices .notice[data-kind="save"]') !== null,
    undefined, 'the page saying the save failed', 10);
  assert.match(await web.noticeText(page, 'save'),
    // The save, or the album's drawings written beside it, whichever was written last.
    /progress could not be saved in this browser \((MyGameSaveData\.dat|drawings\.json): Permission denied\)/);
  // Above the game, not over it: the canvas starts below the bar.
  const layout = await page.evaluate(() => ({
    bar: document.getElementById('notices').getBoundingClientRect().bottom,
    canvas: document.getElementById('canvas').getBoundingClientRect().top,
  }));
  assert.ok(layout.canvas >= layout.bar - 0.5, `the notice covers the game (${JSON.stringify(layout)})`);
  await page.screenshot({ path: join(web.shots, 'save-failed.png') });

  // Writable again: the next save goes through and the notice goes.
  await page.evaluate((f) => FS.chmod(f, 0o755), folder);
  await web.tap(page, cdp, 'NextLevel');
  const synced = await web.winLevel(page, cdp, 2);
  await web.savedSince(page, synced, 'the save after the failed one');
  await web.waitInPage(page, () => document.querySelector('#notices .notice[data-kind="save"]') === null,
    undefined, 'the notice going once a save worked', 10);
  await page.reload();
  await web.playFromHome(page, cdp, 3);
  assert.deepEqual(problems, []);
  await context.close();
});

test('the first chapter is played through by touch, each level opening after the last is won', async () => {
  const { context, page, cdp, problems } = await web.phonePage(served.browser);
  await page.goto(served.url);
  await web.playStoryToLevel1(page, cdp);
  for (let n = 1; n <= 10; n++) {
    const synced = await web.winLevel(page, cdp, n);
    await web.savedSince(page, synced, `saving level ${n}`);
    console.log(`# level ${n} won and saved`);
    // Play on the home screen opens the newest open level: a reload moves on.
    await page.reload();
    await web.playFromHome(page, cdp, n + 1);
  }
  assert.deepEqual(problems, []);
  await context.close();
});
