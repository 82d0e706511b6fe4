import * as W from './page.mjs';
const { server, url } = await W.servePage();
const browser = await W.launch();
for (const scale of [3, 1]) {
  const { context, page, cdp } = await W.phonePage(browser, { scale });
  await page.goto(url);
  await W.playStoryToLevel1(page, cdp);
  await W.winLevel(page, cdp, 1);
  await page.reload();
  await W.waitForScene(page, 'home');
  await page.waitForTimeout(2500);
  const close = await W.where(page, 'CloseDaily');
  if (close) { await W.touch(page, cdp, [close, close]); await page.waitForTimeout(1500); }
  await page.screenshot({ path: `/tmp/web-home-${scale}.png` });
  await context.close();
}
await browser.close(); server.close();
