#!/usr/bin/env node
// Serves the web version (build/web) on this machine only. The page needs nothing special
// from a server; this one also sends the compressed copies the build made (brotli or gzip,
// whichever the browser takes) and validators, so that a warm visit costs a few "304 Not
// Modified" answers instead of the whole game.
//
// Usage: node scripts/web-serve.mjs [--root DIR] [--port N] [--host ADDRESS]
//        (--port 0 picks a free port, as does a taken 8080, the default; the address is
//        printed on the first line. --host 0.0.0.0 lets other machines in, over plain HTTP:
//        a phone then plays, but keeps no offline copy, which browsers allow on HTTPS only.)
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.svg': 'image/svg+xml', '.json': 'application/json', '.ico': 'image/x-icon',
  '.webmanifest': 'application/manifest+json',
};

function fileInfo(path) {
  try {
    const info = statSync(path);
    return info.isFile() ? info : null;
  } catch {
    return null;
  }
}

// The encodings a request accepts, by its Accept-Encoding header ("br;q=0" refuses brotli).
function accepts(header, coding) {
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().split(';');
    if (name.trim().toLowerCase() !== coding) continue;
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    return !q || Number(q.slice(2)) > 0;
  }
  return false;
}

// The representation to send: a compressed copy no older than the file, when the browser
// takes it, or the file itself.
function pick(file, info, acceptEncoding) {
  for (const [coding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
    if (!accepts(acceptEncoding, coding)) continue;
    const copy = fileInfo(file + suffix);
    if (copy && copy.mtimeMs >= info.mtimeMs) return { path: file + suffix, info: copy, coding };
  }
  return { path: file, info, coding: null };
}

// Whether the browser's copy is still this file: its ETag, or else its date.
function fresh(req, etag, modified) {
  const match = req.headers['if-none-match'];
  if (match) {
    return match.split(',').some((t) => {
      const tag = t.trim().replace(/^W\//, '');
      return tag === '*' || tag === etag;
    });
  }
  const since = Date.parse(req.headers['if-modified-since'] || '');
  return Number.isFinite(since) && Math.floor(modified / 1000) * 1000 <= since;
}

export function serve(root, port = 0, host = '127.0.0.1') {
  const base = resolve(root);
  const server = createServer((req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end('bad address\n');
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    // Only files under the root: a path with .. or a NUL never leaves it.
    const file = normalize(join(base, path));
    if (path.includes('\0') || (file !== base && !file.startsWith(base + sep))) {
      res.writeHead(403).end('forbidden\n');
      return;
    }
    const info = fileInfo(file);
    if (!info) {
      res.writeHead(404).end('not found\n');
      return;
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const sent = pick(file, info, req.headers['accept-encoding']);
    const etag = `"${info.size.toString(36)}-${Math.floor(info.mtimeMs).toString(36)}` +
      `${sent.coding ? '-' + sent.coding : ''}"`;
    const headers = {
      'Content-Type': types[extname(file)] || 'application/octet-stream',
      ETag: etag,
      'Last-Modified': new Date(info.mtimeMs).toUTCString(),
      // Kept, but asked about again at every visit: a new build is seen at once.
      'Cache-Control': 'no-cache',
      Vary: 'Accept-Encoding',
      'X-Content-Type-Options': 'nosniff',
    };
    // Set one by one, so that whoever watches the server can read them back.
    for (const [name, value] of Object.entries(headers)) res.setHeader(name, value);
    if (fresh(req, etag, info.mtimeMs)) {
      res.writeHead(304).end();
      return;
    }
    if (sent.coding) res.setHeader('Content-Encoding', sent.coding);
    res.setHeader('Content-Length', sent.info.size);
    res.writeHead(200);
    if (req.method === 'HEAD') res.end();
    else createReadStream(sent.path).pipe(res);
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => ok(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const arg = (name, dflt) => {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : dflt;
  };
  const here = fileURLToPath(new URL('..', import.meta.url));
  const root = arg('--root', join(here, 'build', 'web'));
  const host = arg('--host', '127.0.0.1');
  if (!fileInfo(join(root, 'index.html'))) {
    console.error(`web-serve: ${join(root, 'index.html')} is missing: build the page with make web`);
    process.exit(1);
  }
  const wanted = Number(arg('--port', '8080'));
  if (!Number.isInteger(wanted) || wanted < 0 || wanted > 65535) {
    console.error('web-serve: --port needs a number from 0 to 65535');
    process.exit(2);
  }
  let server;
  try {
    server = await serve(root, wanted, host);
  } catch (e) {
    if (e.code !== 'EADDRINUSE' || wanted === 0) throw e;
    server = await serve(root, 0, host);
  }
  const shownHost = host === '0.0.0.0' ? '127.0.0.1' : host;
  console.log(`Serving ${root} at http://${shownHost}:${server.address().port}/ (Ctrl-C stops)`);
}
