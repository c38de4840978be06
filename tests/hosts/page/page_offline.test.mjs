// SPDX-License-Identifier: GPL-2.0-or-later
// The page away from a plain server: the single file runs from disk as the native host
// does, index.html from disk says what to open instead, a visited page runs with no
// network and can be installed, and the server sends the compressed copies with their
// encodings and types, and takes the next free port.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { after, before, describe, test } from 'node:test';

import {
  canvasPicture, firstDifference, launchBrowser, openPage, runNative, runState, serveSite,
  waitForRun, waitForTitle,
} from './page_driver.mjs';
import { serveFolder } from '../../../tools/serve_web.mjs';

const kTools = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..', 'tools');
const sitePath = () => process.env.MORVANE_SITE;

let browser;

before(async () => {
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
});

// The addresses a page asked for.
function watchRequests(page) {
  const asked = [];
  page.on('request', (r) => asked.push(r.url()));
  return asked;
}

describe('from disk', () => {
  test('morvane.html runs a scripted run to the native host\'s picture, fetching nothing', async () => {
    const keys = 'space,+200000,x,x';
    const native = await runNative(['--clock', '12:00:00', '--keys', keys]);
    const file = pathToFileURL(process.env.MORVANE_SINGLE_PAGE).href;
    const page = await browser.newPage();
    const asked = watchRequests(page);
    try {
      await page.goto(`${file}?clock=12:00:00&keys=${encodeURIComponent(keys)}`);
      await waitForRun(page, 'ended');
      const difference = firstDifference(await canvasPicture(page), native.wait2);
      assert.equal(difference, null, `the page's picture differs at ${difference}`);
      assert.equal((await runState(page)).status, String(native.status));
      // The file itself, and nothing else (data: addresses are inside it).
      assert.deepEqual(asked.filter((url) => !url.startsWith('data:')),
                       [`${file}?clock=12:00:00&keys=${encodeURIComponent(keys)}`]);
    } finally {
      await page.close();
    }
  });

  test('index.html says in one line to open morvane.html or serve the folder', async () => {
    const page = await browser.newPage();
    const asked = watchRequests(page);
    try {
      await page.goto(pathToFileURL(join(sitePath(), 'index.html')).href);
      await waitForRun(page, 'error');
      const { line } = await runState(page);
      assert.match(line, /morvane\.html/);
      assert.match(line, /serve/);
      assert.ok(!line.includes('\n'), line);
      assert.ok(!asked.some((url) => url.endsWith('.wasm')), asked.join(' '));
    } finally {
      await page.close();
    }
  });
});

describe('served', () => {
  test('after one visit the page runs with no network, and it can be installed', async () => {
    // A server of this test's own, stopped before the reload.
    const site = await serveFolder(sitePath());
    const page = await openPage(browser, site.url, 'clock=12:00:00');
    try {
      await waitForRun(page, 'running');
      await page.waitForFunction(async () => {
        await navigator.serviceWorker.ready;
        return navigator.serviceWorker.controller !== null;
      }, { timeout: 20000 });
      const session = await page.createCDPSession();
      const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
      const { url: manifestUrl, errors } = await session.send('Page.getAppManifest');
      assert.ok(manifestUrl.endsWith('/manifest.webmanifest'), manifestUrl);
      assert.deepEqual(errors, []);
      await session.detach();
      // The favicon is one of the program's icons.
      const icon = await page.evaluate(async () => {
        const response = await fetch(document.querySelector('link[rel=icon]').href);
        return [response.status, response.headers.get('content-type')];
      });
      assert.deepEqual(icon, [200, 'image/png']);

      await new Promise((done) => site.server.close(done));
      await page.setOfflineMode(true);
      await page.reload();
      await waitForRun(page, 'running');
      await waitForTitle(page);
    } finally {
      await page.close();
      site.server.close();
    }
  });

  test('a new build is a new service worker: its version follows the files', () => {
    const folder = mkdtempSync(join(tmpdir(), 'morvane-site-'));
    try {
      for (const name of ['index.html', 'page.js']) copyFileSync(join(sitePath(), name), join(folder, name));
      const template = join(kTools, '..', 'src', 'hosts', 'page', 'site', 'service_worker.js');
      const version = () => {
        execFileSync(process.execPath, [join(kTools, 'write_service_worker.mjs'), template, folder,
                                        'index.html', 'page.js']);
        const worker = readFileSync(join(folder, 'service_worker.js'), 'utf8');
        return { cache: worker.match(/kCache = '(morvane-[0-9a-f]{16})'/)[1],
                 files: JSON.parse(worker.match(/kFiles = (\[.*\]);/)[1]) };
      };
      const first = version();
      assert.deepEqual(first.files, ['./', 'index.html', 'page.js']);
      assert.equal(version().cache, first.cache);
      writeFileSync(join(folder, 'page.js'), readFileSync(join(folder, 'page.js'), 'utf8') + '\n');
      assert.notEqual(version().cache, first.cache);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });
});

// A GET (or HEAD) to the server with these request headers: status, headers and body.
function fetchRaw(url, headers = {}, method = 'GET') {
  return new Promise((done, fail) => {
    request(url, { method, headers }, (response) => {
      const parts = [];
      response.on('data', (part) => parts.push(part));
      response.on('end', () => done({ status: response.statusCode, headers: response.headers,
                                      body: Buffer.concat(parts) }));
    }).on('error', fail).end();
  });
}

describe('the server', () => {
  let site;
  before(async () => {
    site = await serveSite();
  });
  after(() => site?.server.close());

  test('sends Brotli or gzip to a browser that asks for it, else the file itself', async () => {
    const cases = [
      { accept: 'gzip, deflate, br', encoding: 'br', unpack: brotliDecompressSync },
      { accept: 'br;q=0, gzip', encoding: 'gzip', unpack: gunzipSync },
      { accept: 'gzip', encoding: 'gzip', unpack: gunzipSync },
      { accept: '', encoding: undefined, unpack: (body) => body },
    ];
    for (const name of ['index.html', 'page.js', 'morvane.js', 'morvane.wasm']) {
      const file = readFileSync(join(sitePath(), name));
      for (const { accept, encoding, unpack } of cases) {
        const answer = await fetchRaw(`${site.url}${name}`, accept ? { 'Accept-Encoding': accept } : {});
        assert.equal(answer.status, 200);
        assert.equal(answer.headers['content-encoding'], encoding, `${name} for '${accept}'`);
        assert.equal(answer.headers.vary, 'Accept-Encoding');
        assert.ok(unpack(answer.body).equals(file), `${name} for '${accept}'`);
        if (encoding) assert.ok(answer.body.length < file.length, `${name} is not smaller`);
      }
    }
  });

  test('names each file\'s type, and refuses what is not the folder\'s', async () => {
    const types = {
      '': 'text/html; charset=utf-8',
      'index.html': 'text/html; charset=utf-8',
      'page.js': 'text/javascript; charset=utf-8',
      'service_worker.js': 'text/javascript; charset=utf-8',
      'morvane.wasm': 'application/wasm',
      'manifest.webmanifest': 'application/manifest+json',
      'icon-32.png': 'image/png',
    };
    for (const [name, type] of Object.entries(types)) {
      const answer = await fetchRaw(`${site.url}${name}`, { 'Accept-Encoding': 'br' }, 'HEAD');
      assert.equal(answer.status, 200, name);
      assert.equal(answer.headers['content-type'], type, name);
    }
    assert.equal((await fetchRaw(`${site.url}nothing.js`)).status, 404);
    assert.equal((await fetchRaw(`${site.url}..%2FCMakeCache.txt`)).status, 403);
    assert.equal((await fetchRaw(`${site.url}index.html`, {}, 'POST')).status, 405);
  });

  test('takes the next free port when the one asked for is taken', async () => {
    const taken = createServer();
    await new Promise((done) => taken.listen(0, '127.0.0.1', done));
    const port = taken.address().port;
    try {
      const next = await serveFolder(sitePath(), port);
      try {
        const chosen = Number(new URL(next.url).port);
        assert.ok(chosen > port && chosen < port + 100, `${chosen} for ${port}`);
        assert.equal((await fetchRaw(`${next.url}index.html`)).status, 200);
      } finally {
        next.server.close();
      }
    } finally {
      taken.close();
    }
  });

  test('make web leaves a compressed copy beside every file that packs', () => {
    const names = readdirSync(sitePath());
    for (const name of names.filter((n) => !/\.(gz|br|png)$/.test(n))) {
      assert.ok(names.includes(`${name}.gz`) && names.includes(`${name}.br`), name);
    }
  });
});
