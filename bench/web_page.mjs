#!/usr/bin/env node
// SPDX-License-Identifier: GPL-2.0-or-later
// web_page.mjs WEB_BUILD [LOADS]
//
// The page's figures in the system's headless Chromium: the size of its files (each file
// of site/ as it is, and its gzip and Brotli copies, which the server sends), what a first
// visit transfers (measured in the browser, until the first frame that shows the title, and
// with what the service worker then keeps), the time from navigation to that frame (median
// of LOADS loads, 5), and the intervals between display frames while the doodling runs (two
// seconds of it).
import { readdirSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';

const [webBuild, loadsText = '5'] = process.argv.slice(2);
if (!webBuild) {
  console.error('usage: web_page.mjs WEB_BUILD [LOADS]');
  process.exit(2);
}
process.env.MORVANE_SITE ??= resolve(webBuild, 'site');
process.env.MORVANE_DRIVER ??= resolve(webBuild, 'browser-driver', 'node_modules');
process.env.MORVANE_CHROMIUM ??= '/usr/bin/chromium';
const { launchBrowser, openPage, serveSite, waitForRun } =
    await import('../tests/hosts/page/page_driver.mjs');

const site = process.env.MORVANE_SITE;
const sizeOf = (name) => {
  try {
    return statSync(join(site, name)).size;
  } catch {
    return null;
  }
};
const totals = { raw: 0, gz: 0, br: 0 };
for (const name of readdirSync(site).filter((n) => !/\.(gz|br)$/.test(n)).sort()) {
  const raw = sizeOf(name);
  // A file without a copy (a PNG) is sent as it is.
  const gz = sizeOf(`${name}.gz`) ?? raw;
  const br = sizeOf(`${name}.br`) ?? raw;
  console.log(`${name}: ${raw} bytes, ${gz} gzipped, ${br} with Brotli`);
  totals.raw += raw;
  totals.gz += gz;
  totals.br += br;
}
console.log(`in all: ${totals.raw} bytes, ${totals.gz} gzipped, ${totals.br} with Brotli`);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const served = await serveSite();
const browser = await launchBrowser();
try {
  {
    // A first visit, in a browser of its own (nothing kept from before).
    const fresh = await launchBrowser();
    const page = await fresh.newPage();
    const session = await page.createCDPSession();
    await session.send('Network.enable');
    const received = new Map();
    const encodings = new Map();
    session.on('Network.responseReceived', ({ requestId, response }) => {
      encodings.set(requestId, `${response.url.replace(served.url, '')} ${response.headers['content-encoding'] ?? response.headers['Content-Encoding'] ?? 'as is'}`);
    });
    session.on('Network.loadingFinished', ({ requestId, encodedDataLength }) => {
      received.set(requestId, encodedDataLength);
    });
    await page.goto(`${served.url}index.html?clock=12:00:00`);
    await page.waitForFunction(() => {
      const data = document.getElementById('picture').getContext('2d').getImageData(0, 90, 1, 1).data;
      return data[0] === 255 && data[1] === 255 && data[2] === 255;
    }, { polling: 'raf', timeout: 30000 });
    const sum = () => [...received.values()].reduce((a, b) => a + b, 0);
    const atTitle = sum();
    const loaded = [...received.keys()].map((id) => `${encodings.get(id)} ${received.get(id)}`);
    await page.waitForFunction(async () => (await navigator.serviceWorker.ready) !== null, { timeout: 30000 });
    await new Promise((done) => setTimeout(done, 1000));
    console.log(`a first visit received ${atTitle} bytes up to the title (${loaded.join(', ')}); ` +
                `${sum()} with what the service worker keeps, as the browser counts them ` +
                `(headers included; the worker's own fetches may not all be counted)`);
    await fresh.close();
  }
  const starts = [];
  for (let load = 0; load < Number(loadsText); ++load) {
    const page = await openPage(browser, served.url, 'clock=12:00:00');
    // performance.now() counts from the navigation's start.
    const handle = await page.waitForFunction(() => {
      const data = document.getElementById('picture').getContext('2d')
                       .getImageData(0, 90, 1, 1).data;
      return data[0] === 255 && data[1] === 255 && data[2] === 255 && performance.now();
    }, { polling: 'raf', timeout: 30000 });
    starts.push(await handle.jsonValue());
    await page.close();
  }
  console.log(`navigation to the first title frame: ${starts.map((t) => t.toFixed(0)).join(', ')} ms; ` +
              `median ${median(starts).toFixed(0)} ms`);

  const page = await openPage(browser, served.url, 'clock=12:00:00&keys=space,%2B4000000000,x,x');
  await waitForRun(page, 'running');
  await new Promise((done) => setTimeout(done, 500));
  const intervals = await page.evaluate(() => new Promise((done) => {
    const times = [];
    const step = (time) => {
      times.push(time);
      if (time - times[0] < 2000) requestAnimationFrame(step);
      else done(times.slice(1).map((t, i) => t - times[i]));
    };
    requestAnimationFrame(step);
  }));
  const sorted = [...intervals].sort((a, b) => a - b);
  console.log(`frames while doodling: ${intervals.length} in 2 s; interval median ` +
              `${median(intervals).toFixed(1)} ms, 99th percentile ` +
              `${sorted[Math.floor(sorted.length * 0.99)].toFixed(1)} ms, longest ` +
              `${sorted.at(-1).toFixed(1)} ms`);
  await page.close();
} finally {
  await browser.close();
  served.server.close();
}
