// The page's own controls, played by touch on a phone-sized screen: the back gesture on the
// home screen closes what is open and never ends the game (a page has no quit); the share
// control hands the picture to the browser's share sheet where there is one, and downloads it
// where there is none.
//
// Usage: node tests/web/controls.mjs [PAGE_DIR]   (default build/web; see page.mjs)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import * as web from './page.mjs';

const served = web.servedPage();

// From a fresh start to the home screen: the story, level 1, its settings' Home.
async function toHome(page, cdp) {
  await page.goto(served.url);
  await web.playStoryToLevel1(page, cdp);
  await page.waitForTimeout(1000);
  await web.tap(page, cdp, 'SettingsButton');
  await web.tap(page, cdp, 'Canvas/SettingsPanel/Card/Home');
  await web.waitForScene(page, 'home');
  // The daily reward's calendar opens by itself on a day with a claim: it is closed by touch.
  for (let i = 0; i < 8; i++) {
    if (await web.shown(page, 'CloseDaily')) {
      await page.waitForTimeout(600);
      await web.tap(page, cdp, 'CloseDaily');
      await web.waitInPage(page, () => {
        const close = window.missingLine.where('CloseDaily');
        return !close || close.w < 2;
      }, undefined, 'the daily reward closing', 10);
      return;
    }
    await page.waitForTimeout(500);
  }
}

test('back on the home screen closes what is open and never ends the game', async (t) => {
  const { context, page, cdp, problems } = await web.phonePage(served.browser);
  t.after(() => context.close());
  await toHome(page, cdp);
  await page.waitForTimeout(500);

  // Twice with nothing open, as a player who means to leave: the game plays on.
  for (let i = 0; i < 2; i++) {
    await web.goBack(page);
    await page.waitForTimeout(400);
  }
  await page.waitForTimeout(1500);
  assert.equal(await web.shown(page, 'QuitPrompt'), false, 'a quit prompt opened');
  assert.doesNotMatch(await page.evaluate(() => document.getElementById('status').textContent), /ended/);
  assert.equal(new URL(page.url()).pathname, '/', 'going back left the page');

  // The settings open, and back closes them; the home screen still answers.
  await web.tap(page, cdp, 'SettingsButton');
  await web.waitInPage(page, () => window.missingLine.where('Canvas/SettingsPanel') !== null, undefined,
    'the settings opening', 10);
  await web.goBack(page);
  await web.waitInPage(page, () => window.missingLine.where('Canvas/SettingsPanel') === null, undefined,
    'back closing the settings', 10);
  await web.goBack(page);
  await page.waitForTimeout(1000);
  await web.tap(page, cdp, 'PlayButton');
  await web.waitForScene(page, 'Level 1');
  assert.deepEqual(problems, []);
});

// The browser's share sheet as a phone's browser has it, recording what it was handed and
// answering as the case says; or none at all.
function shareSheet(answer) {
  window.shared = [];
  if (answer === 'none') {
    Object.defineProperty(Navigator.prototype, 'share', { value: undefined, configurable: true });
    Object.defineProperty(Navigator.prototype, 'canShare', { value: undefined, configurable: true });
    return;
  }
  Navigator.prototype.canShare = (data) => Boolean(data && data.files && data.files.every((f) => f.type === 'image/png'));
  Navigator.prototype.share = async (data) => {
    const file = data.files[0];
    const head = Array.from(new Uint8Array(await file.slice(0, 8).arrayBuffer()));
    window.shared.push({ name: file.name, type: file.type, size: file.size, head, title: data.title, text: data.text });
    if (answer === 'cancel') throw new DOMException('Share canceled', 'AbortError');
  };
}

const pngHead = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];

for (const [sheet, result, app] of [
  ['shares', 'Shared', 'web-share'],
  ['cancel', 'NotShared', 'web-share'],
  ['none', 'Shared', 'download'],
]) {
  test(`the share control with ${sheet === 'none' ? 'no share sheet downloads the picture' :
    `a share sheet that ${sheet === 'cancel' ? 'is closed' : 'shares'}: ${result}`}`, async (t) => {
    const { context, page, cdp, problems } = await web.phonePage(served.browser, { acceptDownloads: true });
    t.after(() => context.close());
    await context.addInitScript(shareSheet, sheet);
    const downloads = [];
    page.on('download', (d) => downloads.push(d));
    await toHome(page, cdp);
    await page.waitForTimeout(500);
    await web.tap(page, cdp, 'ShareButton');
    await web.waitInPage(page, (line) => window.missingLine.lines.some((l) => l.includes(line)),
      `Share result: ${result}, selected app: ${app}`, `the share ending ${result}`, 20);
    const shared = await page.evaluate(() => window.shared);
    if (sheet === 'none') {
      assert.deepEqual(shared, []);
      assert.equal(downloads.length, 1, 'no download');
      assert.match(downloads[0].suggestedFilename(), /^Missing Line \d{4}-\d\d-\d\d \d\d\.\d\d\.\d\d\.png$/);
      const bytes = readFileSync(await downloads[0].path());
      assert.deepEqual([...bytes.subarray(0, 8)], pngHead, 'the download is no PNG picture');
      await page.screenshot({ path: join(web.shots, 'share-download.png') });
    } else {
      assert.equal(shared.length, 1, 'the share sheet was not opened once');
      assert.equal(shared[0].type, 'image/png');
      assert.deepEqual(shared[0].head, pngHead, 'the shared file is no PNG picture');
      assert.ok(shared[0].size > 10000, `the picture has only ${shared[0].size} bytes`);
      assert.match(shared[0].name, /\.png$/);
      assert.equal(downloads.length, 0, 'a download as well');
    }
    // The game plays on: the home screen answers.
    await web.tap(page, cdp, 'PlayButton');
    await web.waitForScene(page, 'Level 1');
    assert.deepEqual(problems, []);
  });
}
