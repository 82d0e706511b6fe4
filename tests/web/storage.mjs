// The player's progress in the browser's storage, on a phone-sized touch screen: a second tab
// saves nothing (so an older copy never overwrites the first tab's progress) and says so; a
// full storage quota says so, never leaves the page waiting, and the next save goes through; a
// damaged save is said, kept, and can be downloaded from the page and from the settings.
//
// Usage: node tests/web/storage.mjs [PAGE_DIR]   (default build/web; see page.mjs)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import * as web from './page.mjs';

const served = web.servedPage();

const ownerIs = (page, owner) => web.waitInPage(page, (o) => window.missingLine.owner === o, owner,
  `the tab ${owner ? 'keeping' : 'not keeping'} the progress`, 30);

// The page as a browser without Web Locks has it (a page that is not a secure context).
const withoutWebLocks = () => {
  Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined, configurable: true });
};

test('a second tab saves nothing, so the progress the first one makes meanwhile is kept', async () => {
  const context = await web.phoneContext(served.browser);
  const a = await web.openTab(context);
  await a.page.goto(served.url);
  await web.playStoryToLevel1(a.page, a.cdp);
  await web.savedSince(a.page, await web.winLevel(a.page, a.cdp, 1), 'level 1 saved in tab A');

  // Tab B opens with level 1 won, and says it keeps nothing.
  const b = await web.openTab(context);
  await b.page.goto(served.url);
  await ownerIs(b.page, false);
  assert.match(await web.noticeText(b.page, 'tabs'), /open in another tab or window\. This one plays, but saves nothing/);
  await b.page.screenshot({ path: join(web.shots, 'second-tab.png') });
  await web.playFromHome(b.page, b.cdp, 2);

  // Tab A goes on to win levels 2 and 3 ...
  await a.page.bringToFront();
  for (const n of [2, 3]) {
    await web.tap(a.page, a.cdp, 'NextLevel');
    await web.savedSince(a.page, await web.winLevel(a.page, a.cdp, n), `level ${n} saved in tab A`);
  }
  // ... while tab B, still on level 2, wins it and would write its older record.
  await b.page.bringToFront();
  await web.winLevel(b.page, b.cdp, 2);
  await web.waitInPage(b.page, () => window.missingLine.storage.skipped > 0, undefined, 'tab B skipping its save', 10);
  assert.equal(await b.page.evaluate(() => window.missingLine.storage.synced), 0, 'tab B wrote to the storage');

  // Tab A closes: tab B says a reload plays on with the saved progress, and it does.
  await a.page.close();
  await web.waitInPage(b.page, () => /other tab has closed/.test(
    (document.querySelector('#notices .notice[data-kind="tabs"]') || {}).textContent || ''),
  undefined, 'tab B seeing tab A gone', 20);
  await b.page.reload();
  await ownerIs(b.page, true);
  await web.playFromHome(b.page, b.cdp, 4);
  assert.deepEqual([...a.problems, ...b.problems], []);
  await context.close();
});

for (const [how, init] of [['a Web Lock', null], ['a BroadcastChannel, without Web Locks', withoutWebLocks]]) {
  test(`two tabs opened together: one keeps the progress, decided by ${how}`, async () => {
    const context = await web.phoneContext(served.browser);
    if (init) await context.addInitScript(init);
    const tabs = [await web.openTab(context), await web.openTab(context)];
    await Promise.all(tabs.map((t) => t.page.goto(served.url)));
    await Promise.all(tabs.map((t) => web.waitInPage(t.page, web.firstFrame, undefined, 'the first frame')));
    const owners = await Promise.all(tabs.map((t) => t.page.evaluate(() => window.missingLine.owner)));
    assert.deepEqual(owners.slice().sort(), [false, true], `owners ${owners}`);
    const [owner, other] = owners[0] ? tabs : [tabs[1], tabs[0]];
    assert.equal(await web.noticeText(owner.page, 'tabs'), null);
    assert.match(await web.noticeText(other.page, 'tabs'), /saves nothing/);
    await owner.page.close();
    await web.waitInPage(other.page, () => /other tab has closed/.test(
      (document.querySelector('#notices .notice[data-kind="tabs"]') || {}).textContent || ''),
    undefined, 'the other tab seeing the first gone', 20);
    await other.page.reload();
    await ownerIs(other.page, true);
    await context.close();
  });
}

test('a full storage quota is said on the page, never leaves it busy, and the next save goes through', async () => {
  const { context, page, cdp, problems } = await web.phonePage(served.browser);
  await page.goto(served.url);
  await web.playStoryToLevel1(page, cdp);
  await web.savedSince(page, 0, 'the first save');

  // The storage full: each write to the database ends as a browser's does when the quota is
  // reached, its transaction aborted with a QuotaExceededError once its requests are in.
  // (Chromium's own quota override is not enforced for IndexedDB writes of this size.)
  await page.evaluate(() => {
    const put = IDBObjectStore.prototype.put;
    window.quotaFull = true;
    IDBObjectStore.prototype.put = function () {
      const request = put.apply(this, arguments);
      const t = this.transaction;
      request.addEventListener('success', () => {
        if (!window.quotaFull || t.aborting) return;
        t.aborting = true;
        Object.defineProperty(t, 'error', {
          value: new DOMException('The quota has been exceeded.', 'QuotaExceededError'),
        });
        t.abort();
      });
      return request;
    };
  });
  await web.winLevel(page, cdp, 1);
  await web.waitInPage(page, () => window.missingLine.storage.failed > 0 && !window.missingLine.storage.busy,
    undefined, 'the copy failing and ending', 40);
  assert.match(await web.noticeText(page, 'save'),
    /progress could not be saved in this browser \(the storage this browser gives the page is full\)/);
  assert.equal(await page.evaluate(() => window.missingLine.storage.lastError), 'QuotaExceededError');
  await page.screenshot({ path: join(web.shots, 'quota-full.png') });

  // Room again: the next change copies everything, the notice goes, and nothing was lost.
  await page.evaluate(() => { window.quotaFull = false; });
  await web.tap(page, cdp, 'NextLevel');
  await web.savedSince(page, await web.winLevel(page, cdp, 2), 'the save after the full quota');
  assert.equal(await web.noticeText(page, 'save'), null);
  await page.reload();
  await web.playFromHome(page, cdp, 3);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a damaged save is said on the page, kept, and downloaded from the page and the settings', async () => {
  const { context, page, cdp, problems } = await web.phonePage(served.browser, { acceptDownloads: true });
  await page.goto(served.url);
  await web.playStoryToLevel1(page, cdp);
  await web.savedSince(page, await web.winLevel(page, cdp, 1), 'level 1 saved');

  // The save in the browser's storage damaged.
  const damaged = 'NOT A SAVE \u0000\u0001 damaged on purpose';
  await page.evaluate((bytes) => new Promise((done, fail) => {
    const find = (d) => FS.readdir(d).filter((n) => n !== '.' && n !== '..').flatMap((n) => {
      const p = `${d}/${n}`;
      return FS.isDir(FS.stat(p).mode) ? find(p) : n === 'MyGameSaveData.dat' ? [p] : [];
    });
    FS.writeFile(find('/save')[0], bytes);
    FS.syncfs(false, (err) => (err ? fail(err) : done()));
  }), damaged);

  await page.reload();
  await web.waitInPage(page, () => document.querySelector('#notices .notice[data-kind="kept"]') !== null,
    undefined, 'the page saying the save could not be read', 30);
  const said = await web.noticeText(page, 'kept');
  assert.match(said, /saved progress could not be read, so the game started afresh\. The file was kept as "MyGameSaveData\.dat\.damaged"/);
  await page.screenshot({ path: join(web.shots, 'damaged-save.png') });
  const fromNotice = page.waitForEvent('download');
  await page.tap('#notices .notice[data-kind="kept"] button');
  const first = await fromNotice;
  assert.equal(first.suggestedFilename(), 'MyGameSaveData.dat.damaged');
  assert.equal(readFileSync(await first.path(), 'latin1'), damaged);

  // The game started afresh; its settings offer the kept file too.
  await web.playStoryToLevel1(page, cdp);
  await web.tap(page, cdp, 'SettingsButton');
  const fromSettings = page.waitForEvent('download');
  await web.tap(page, cdp, 'DownloadKept');
  const second = await fromSettings;
  assert.equal(readFileSync(await second.path(), 'latin1'), damaged);

  // Said once: the next visit plays on without the notice.
  await page.reload();
  await web.waitInPage(page, web.firstFrame, undefined, 'the first frame of the next visit');
  await page.waitForTimeout(1500);
  assert.equal(await web.noticeText(page, 'kept'), null);
  assert.deepEqual(problems, []);
  await context.close();
});
