// The page plays anywhere: from a plain static server (no cross-origin isolation, no
// compression); from this repository's server with compressed copies and validators, so that
// a warm visit costs a few "304 Not Modified"; without a network after the first visit, and it
// installs; in a browser without WebAssembly it says so; without WebGL on a high-density
// phone the game fills the screen and the finger lands where it is drawn.
//
// Usage: node tests/web/anywhere.mjs [PAGE_DIR]   (default build/web; see page.mjs)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join } from 'node:path';
import { distinctColours, readPng } from './png.mjs';
import * as web from './page.mjs';

let browser;
before(async () => {
  browser = await web.launch();
});
after(async () => {
  if (browser) await browser.close();
});

// A static server of the plainest kind: Python's own, where the machine has Python, else a
// few lines of Node that send each file with its type and nothing more.
async function plainServer(dir) {
  const python = spawnSync('python3', ['--version']).status === 0;
  if (python) {
    const child = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', dir],
      { stdio: ['ignore', 'pipe', 'pipe'] });
    const port = await new Promise((ok, fail) => {
      let said = '';
      const listen = (chunk) => {
        said += chunk;
        const m = said.match(/port (\d+)/);
        if (m) ok(Number(m[1]));
      };
      child.stdout.on('data', listen);
      child.stderr.on('data', listen);
      child.once('exit', (code) => fail(new Error(`python3 -m http.server ended (${code}): ${said}`)));
      setTimeout(() => fail(new Error(`python3 -m http.server said no port: ${said}`)), 20000).unref();
    });
    return { url: `http://127.0.0.1:${port}/`, close: () => child.kill(), kind: 'python3 -m http.server' };
  }
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  const server = createServer((req, res) => {
    const name = new URL(req.url, 'http://x').pathname.replace(/^\/$/, '/index.html');
    const file = join(dir, name.replace(/\.\./g, ''));
    try {
      statSync(file);
    } catch {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
    createReadStream(file).pipe(res);
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close(), kind: 'a plain Node server' };
}

test('a plain static server serves a page that plays, with no isolation headers', async (t) => {
  const plain = await plainServer(web.pageDir);
  t.after(plain.close);
  const { context, page, cdp, problems } = await web.phonePage(browser);
  t.after(() => context.close());
  await page.goto(plain.url);
  await web.waitForScene(page, 'story');
  assert.equal(await page.evaluate(() => window.crossOriginIsolated), false);
  assert.equal(await page.evaluate(() => document.querySelectorAll('#notices .notice').length), 0,
    `the page shows a notice when served by ${plain.kind}`);
  await web.playStoryToLevel1(page, cdp);
  assert.deepEqual(problems, []);
});

test('a browser without WebAssembly is told so on the page', async (t) => {
  const { stop, url } = await web.servePage();
  t.after(stop);
  const { context, page } = await web.phonePage(browser);
  t.after(() => context.close());
  await context.addInitScript(() => { delete window.WebAssembly; });
  await page.goto(url);
  await web.waitInPage(page, () => document.querySelector('#notices .notice[data-kind="browser"]') !== null,
    undefined, 'the page saying the browser cannot run the game', 20);
  assert.match(await web.noticeText(page, 'browser'), /cannot run Missing Line: it has no WebAssembly/);
});

test('the server sends compressed copies with validators, and a warm visit costs a few 304s', async (t) => {
  const { server, stop, url } = await web.servePage();
  t.after(stop);
  const sent = [];
  server.on('request', (req, res) => res.on('finish', () => sent.push({
    path: new URL(req.url, 'http://x').pathname, status: res.statusCode,
    bytes: Number(res.getHeader('content-length') || 0), coding: res.getHeader('content-encoding') || '',
  })));
  const { context, page, problems } = await web.phonePage(browser);
  t.after(() => context.close());
  await page.goto(url);
  await web.waitForScene(page, 'story');
  await web.waitInPage(page, () => window.missingLine.offlineReady, undefined, 'the offline copy', 30);
  // Brotli where the browser takes it (Chromium asks for it over HTTPS only), else gzip.
  for (const big of ['/missing-line.wasm', '/missing-line.data']) {
    const first = sent.find((s) => s.path === big && s.status === 200);
    assert.ok(first, `${big} was sent`);
    assert.match(first.coding, /^(br|gzip)$/, `${big} went uncompressed`);
  }
  const cold = sent.reduce((n, s) => n + s.bytes, 0);

  sent.length = 0;
  await page.reload();
  await web.waitForScene(page, 'home');
  const warm = sent.reduce((n, s) => n + s.bytes, 0);
  const whole = sent.filter((s) => s.status === 200 && /\.(wasm|data|js)$/.test(s.path));
  console.log(`# first visit ${(cold / 1e6).toFixed(2)} MB sent; warm visit ${(warm / 1e3).toFixed(1)} kB ` +
    `in ${sent.length} answers (${sent.filter((s) => s.status === 304).length} of them 304)`);
  assert.deepEqual(whole, [], 'a warm visit sent the game again');
  assert.ok(warm < 50e3, `a warm visit sent ${warm} bytes`);
  assert.deepEqual(problems, []);
});

test('after the first visit the game starts with no network, and the page installs', async (t) => {
  const { stop, url } = await web.servePage();
  t.after(stop);
  const { close, page, cdp, problems } = await web.installedBrowserPhone();
  t.after(close);
  await page.goto(url);
  await web.waitForScene(page, 'story');
  await web.waitInPage(page, () => window.missingLine.offlineReady, undefined, 'the offline copy', 30);
  const manifest = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, [], 'the manifest has errors');
  const install = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(install.installabilityErrors, [], 'the page cannot be installed');

  // The server goes: the reload comes from the service worker's copy.
  await stop();
  await page.reload();
  // The story was seen: the game opens on the home screen, and plays.
  await web.playFromHome(page, cdp, 1);
  assert.equal(await page.evaluate(() => document.querySelectorAll('#notices .notice').length), 0);
  assert.deepEqual(problems, []);
});

test('without WebGL on a phone of three pixels a point the game fills the screen and touches land', async (t) => {
  const noGl = await web.launch(['--disable-webgl', '--disable-3d-apis']);
  t.after(() => noGl.close());
  const { stop, url } = await web.servePage();
  t.after(stop);
  {
    const { page, cdp, problems } = await web.phonePage(noGl, { scale: 3 });
    await page.goto(url);
    await web.waitForScene(page, 'story');
    assert.equal(await page.evaluate(() => window.missingLine.renderer), 'software');
    // The story's Next is drawn at the bottom middle of the screen, where the game thinks it is.
    await web.waitInPage(page, () => window.missingLine.where('NextButton') !== null, undefined, 'Next', 20);
    await page.waitForTimeout(2500);
    const next = await web.where(page, 'NextButton');
    assert.ok(Math.abs(next.x - web.phone.width / 2) < 10 && next.y > web.phone.height * 0.75,
      `Next is at ${JSON.stringify(next)}`);
    const shot = readPng(await page.screenshot({ path: join(web.shots, 'no-webgl.png') }));
    // Every quarter of the screen is drawn: not a corner of it, the rest blank.
    for (const [qx, qy] of [[0, 0], [1, 0], [0, 1], [1, 1]]) {
      const quarter = {
        width: Math.floor(shot.width / 2), height: Math.floor(shot.height / 2),
        at: (x, y) => shot.at(x + qx * Math.floor(shot.width / 2), y + qy * Math.floor(shot.height / 2)),
      };
      assert.ok(distinctColours(quarter) > 8, `the quarter ${qx},${qy} of the screen is blank`);
    }
    // Touches land on what is drawn: through the story, and level 1 won by its solution.
    await web.playStoryToLevel1(page, cdp);
    await web.winLevel(page, cdp, 1);
    assert.deepEqual(problems, []);
  }
});
