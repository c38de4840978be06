#!/usr/bin/env node
// SPDX-License-Identifier: GPL-2.0-or-later
// serve_web.mjs FOLDER [PORT]
//
// Serves the page's folder (build-web/site) on 127.0.0.1 and prints its address: on PORT,
// or on the next free port above it when it is taken; port 0, the default, takes any free
// one. Only the folder's own files are served, and only to GET and HEAD; a file's Brotli or
// gzip copy beside it (NAME.br, NAME.gz) goes to a browser that accepts it, with its
// Content-Encoding. The page's tests start it from their own code (import { serveFolder }).
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.gz': 'application/gzip',
  '.br': 'application/octet-stream',
};
// The encodings of the copies, best first.
const kEncodings = [['br', '.br'], ['gzip', '.gz']];
// How many ports above the one asked for are tried when it is taken.
const kPortsToTry = 100;

// The encodings a request accepts (Accept-Encoding), those with q=0 left out.
function acceptedEncodings(request) {
  const accepted = new Set();
  for (const part of (request.headers['accept-encoding'] || '').split(',')) {
    const [name, ...parameters] = part.trim().toLowerCase().split(';');
    const q = parameters.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) accepted.add(name);
  }
  return accepted;
}

// The file's content as sent: its best accepted copy, else the file itself.
async function content(file, request) {
  const accepted = acceptedEncodings(request);
  for (const [encoding, suffix] of kEncodings) {
    if (!accepted.has(encoding) || file.endsWith(suffix)) continue;
    try {
      return { body: await readFile(file + suffix), encoding };
    } catch {
      // No such copy: the next, or the file itself.
    }
  }
  return { body: await readFile(file), encoding: null };
}

function handler(root) {
  return async (request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405).end();
      return;
    }
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const { body, encoding } = await content(file, request);
      const headers = {
        'Content-Type': kTypes[extname(file)] || 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': 'no-cache',
        'Vary': 'Accept-Encoding',
      };
      if (encoding) headers['Content-Encoding'] = encoding;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404).end();
    }
  };
}

function listen(server, port) {
  return new Promise((done, fail) => {
    const failed = (error) => fail(error);
    server.once('error', failed);
    server.listen(port, '127.0.0.1', () => {
      server.off('error', failed);
      done();
    });
  });
}

// Starts the server on the port, or the next free one above it (any free one for 0);
// resolves to { url, server } once it listens.
export async function serveFolder(folder, port = 0) {
  const server = createServer(handler(resolve(folder)));
  for (let tried = 0; ; ++tried) {
    try {
      await listen(server, port === 0 ? 0 : port + tried);
      break;
    } catch (error) {
      if (error.code !== 'EADDRINUSE' || port === 0 || tried + 1 >= kPortsToTry ||
          port + tried >= 65535) {
        throw error;
      }
    }
  }
  return { url: `http://127.0.0.1:${server.address().port}/`, server };
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [folder, port = '0'] = process.argv.slice(2);
  if (!folder || !/^\d+$/.test(port) || Number(port) > 65535) {
    console.error('usage: serve_web.mjs FOLDER [PORT]');
    process.exit(2);
  }
  try {
    const { url } = await serveFolder(folder, Number(port));
    if (Number(port) !== 0 && !url.endsWith(`:${port}/`)) {
      console.log(`port ${port} is taken: serving on the next free one`);
    }
    console.log(`MORVANE is served at ${url}index.html (Ctrl+C stops the server)`);
  } catch (error) {
    console.error(`serve_web: ${error.message}`);
    process.exit(1);
  }
}
