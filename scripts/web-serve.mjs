#!/usr/bin/env node
// Serves the web version (build/web) on this machine only, with the two headers that let
// the page use threads (cross-origin isolation).
//
// Usage: node scripts/web-serve.mjs [--root DIR] [--port N]   (port 0, the default 8080
//        taken, picks a free one; the address is printed on the first line)
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.svg': 'image/svg+xml', '.json': 'application/json', '.ico': 'image/x-icon',
};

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
    let info;
    try {
      info = statSync(file);
    } catch {
      info = null;
    }
    if (!info || !info.isFile()) {
      res.writeHead(404).end('not found\n');
      return;
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    res.writeHead(200, {
      'Content-Type': types[extname(file)] || 'application/octet-stream',
      'Content-Length': info.size,
      'Cross-Origin-Opener-Policy': 'same-origin',
      'Cross-Origin-Embedder-Policy': 'require-corp',
      'Cache-Control': 'no-cache',
    });
    if (req.method === 'HEAD') res.end();
    else createReadStream(file).pipe(res);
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
  try {
    statSync(join(root, 'index.html'));
  } catch {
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
    server = await serve(root, wanted);
  } catch (e) {
    if (e.code !== 'EADDRINUSE' || wanted === 0) throw e;
    server = await serve(root, 0);
  }
  console.log(`Serving ${root} at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
}
