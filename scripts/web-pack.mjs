#!/usr/bin/env node
// Finishes the web page in its folder (build/web) after the game is linked: writes the
// service worker (web/sw.js with the page's files and their version filled in) and a gzip and
// a brotli copy beside every file that compresses, for servers that send files already
// compressed (scripts/web-serve.mjs does; nginx's gzip_static and brotli_static, or a CDN's
// pre-compressed assets, do the same). A copy newer than its file is kept, so a rebuild only
// compresses what changed.
//
// Usage: node scripts/web-pack.mjs PAGE_DIR SW_TEMPLATE
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, statSync, writeFileSync, renameSync, rmSync } from 'node:fs';
import { basename, extname, join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const [dir, template] = process.argv.slice(2);
if (!dir || !template) {
  console.error('usage: web-pack.mjs PAGE_DIR SW_TEMPLATE');
  process.exit(2);
}

// The page's own files, in the order a visit needs them; sw.js is written here.
const pageFiles = ['index.html', 'shell.js', 'missing-line.js', 'missing-line.wasm',
  'missing-line.data', 'manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png'];
const compressible = new Set(['.html', '.js', '.wasm', '.data', '.webmanifest', '.svg', '.json']);

function fail(text) {
  console.error(`web-pack: ${text}`);
  process.exit(1);
}

// Written beside and renamed over, so that a server never sends half a file.
function writeWhole(path, bytes) {
  const tmp = `${path}.tmp-${process.pid}`;
  writeFileSync(tmp, bytes);
  renameSync(tmp, path);
}

// Each file is read once: for the version here, and for its compressed copies below.
const contents = new Map();
const version = createHash('sha256');
for (const name of pageFiles) {
  let bytes;
  try {
    bytes = readFileSync(join(dir, name));
  } catch (e) {
    fail(`${join(dir, name)} is missing (${e.code || e.message})`);
  }
  contents.set(name, bytes);
  version.update(name).update('\0').update(bytes);
}
const sw = readFileSync(template, 'utf8')
  .replace('@VERSION@', version.digest('hex').slice(0, 16))
  .replace('@FILES@', pageFiles.map((f) => JSON.stringify(f)).join(', '));
if (sw.includes('@VERSION@') || sw.includes('@FILES@')) fail(`${template} has no place for the files`);
writeWhole(join(dir, 'sw.js'), sw);
contents.set('sw.js', Buffer.from(sw));

let saved = 0, total = 0;
for (const name of [...pageFiles, 'sw.js']) {
  if (!compressible.has(extname(name))) continue;
  const path = join(dir, name);
  const info = statSync(path);
  const bytes = contents.get(name);
  total += bytes.length;
  for (const [suffix, pack] of [
    ['.gz', () => gzipSync(bytes, { level: 9 })],
    ['.br', () => brotliCompressSync(bytes, {
      params: { [constants.BROTLI_PARAM_QUALITY]: bytes.length > (1 << 20) ? 9 : 11,
        [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    })],
  ]) {
    const out = path + suffix;
    let kept = null;
    try {
      kept = statSync(out);
    } catch {
      kept = null;
    }
    if (kept && kept.mtimeMs >= info.mtimeMs) continue;
    const packed = pack();
    // Not worth a copy when it saves less than a twentieth.
    if (packed.length > bytes.length * 0.95) {
      rmSync(out, { force: true });
      continue;
    }
    writeWhole(out, packed);
    if (suffix === '.br') saved += bytes.length - packed.length;
  }
}
// Copies of files that are no longer part of the page.
for (const name of readdirSync(dir)) {
  const m = name.match(/^(.*)\.(gz|br)$/);
  if (m && !pageFiles.includes(m[1]) && m[1] !== 'sw.js') rmSync(join(dir, name), { force: true });
}
console.log(`web-pack: ${basename(dir)}: the service worker written; ` +
  `${(total / 1e6).toFixed(1)} MB of page files${saved ? `, ${(saved / 1e6).toFixed(1)} MB less with brotli` : ''}`);
