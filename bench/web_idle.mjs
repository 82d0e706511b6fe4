#!/usr/bin/env node
// The web page's idle cost: the CPU of all of Chromium's processes (the page's renderer, the
// GPU process drawing with the software rasteriser, the browser) while the game's page sits
// on a still level, against the same browser showing a blank page; interleaved rounds.
// The page gets a player's files first (a save and preferences made by the desktop game:
// level 1 won, today's present claimed); after its start it goes home, and Play opens level 2.
//
// Usage: node bench/web_idle.mjs PAGE_DIR DATA_DIR [ROUNDS] [SECONDS]
// Prints one line: "web-idle game MEDIAN MIN MAX blank MEDIAN MIN MAX" (% of one core).
import { readFileSync, readdirSync } from 'node:fs';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { execFileSync } from 'node:child_process';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const { chromium } = await import(
  pathToFileURL(join(repo, 'tests/web/node_modules/playwright-core/index.mjs')).href);
const { serve } = await import(pathToFileURL(join(repo, 'scripts/web-serve.mjs')).href);

const [pageDir, dataDir, roundsArg, secondsArg] = process.argv.slice(2);
if (!pageDir || !dataDir) {
  console.error('usage: node bench/web_idle.mjs PAGE_DIR DATA_DIR [ROUNDS] [SECONDS]');
  process.exit(2);
}
const rounds = Number(roundsArg || 3);
const seconds = Number(secondsArg || 5);
const hz = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const phone = { width: 390, height: 844 };

// Clock ticks of all that a process started (not of the process itself).
function treeTicks(root) {
  const parent = new Map();
  const ticks = new Map();
  for (const d of readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = readFileSync(`/proc/${d}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(d), Number(f[1]));
      ticks.set(Number(d), Number(f[11]) + Number(f[12]));
    } catch {
      // gone meanwhile
    }
  }
  let sum = 0;
  for (const [pid, t] of ticks) {
    for (let p = parent.get(pid) || 0; p > 1; p = parent.get(p) || 0) {
      if (p === root) {
        sum += t;
        break;
      }
    }
  }
  return sum;
}

async function cpuPercent(root) {
  const a = treeTicks(root);
  await sleep(seconds * 1000);
  const b = treeTicks(root);
  return (100 * (b - a)) / hz / seconds;
}

const server = await serve(pageDir, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
  headless: true,
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
// Chromium's processes all descend from this one (which only serves the page, and is left
// out of the sum).
const root = process.pid;
const files = readdirSync(dataDir).filter((f) => f === 'MyGameSaveData.dat' || f === 'prefs.txt')
  .map((f) => ({ name: f, bytes: [...readFileSync(join(dataDir, f))] }));

async function gamePage() {
  const context = await browser.newContext({ viewport: phone });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.missingLine && window.missingLine.firstFrameMs !== null, null, { timeout: 60000 });
  // The player's files, kept in the page's database, then the page opened again with them.
  await page.evaluate(async (list) => {
    const dir = '/save/missing-line';
    try { FS.mkdir(dir); } catch (e) { /* there already */ }
    for (const f of list) FS.writeFile(`${dir}/${f.name}`, new Uint8Array(f.bytes));
    await new Promise((r) => FS.syncfs(false, r));
  }, files);
  await page.reload();
  await page.waitForFunction(() => window.missingLine && window.missingLine.firstFrameMs !== null, null, { timeout: 60000 });
  // The start scene goes home after five seconds; Play there opens level 2 (level 1 is won),
  // which then settles: no tutorial hand, nothing moving.
  await sleep(8000);
  await page.mouse.click(phone.width / 2, phone.height * 0.835);
  await sleep(4000);
  const lines = await page.evaluate(() => window.missingLine.lines.join('\n'));
  if (process.env.WEB_IDLE_SHOT) await page.screenshot({ path: process.env.WEB_IDLE_SHOT });
  if (!/Scene 3: Level 2/.test(lines)) throw new Error(`the page did not open level 2:\n${lines.slice(-800)}`);
  return { context, page };
}

const game = [];
const blank = [];
for (let i = 0; i < rounds; i++) {
  const g = await gamePage();
  game.push(await cpuPercent(root));
  await g.context.close();
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto('about:blank');
  await sleep(2000);
  blank.push(await cpuPercent(root));
  await context.close();
  console.error(`round ${i + 1}: game page ${game.at(-1).toFixed(1)} %, blank page ${blank.at(-1).toFixed(1)} %`);
}
await browser.close();
server.close();
const med = (v) => { const s = [...v].sort((a, b) => a - b); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };
const fmt = (v) => `${med(v).toFixed(1)} ${Math.min(...v).toFixed(1)} ${Math.max(...v).toFixed(1)}`;
console.log(`web-idle game ${fmt(game)} blank ${fmt(blank)}`);
