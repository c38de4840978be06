#!/usr/bin/env node
// SPDX-License-Identifier: GPL-2.0-or-later
// web_page.mjs WEB_BUILD [LOADS]
//
// The page's figures in the system's headless Chromium: the size of what it transfers
// (every file of site/, as served and gzipped at level 9), the time from navigation to
// the first frame that shows the title (median of LOADS loads, 5), and the intervals
// between display frames while the doodling runs (two seconds of it).
import { readdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';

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

let raw = 0;
let gzipped = 0;
for (const name of readdirSync(process.env.MORVANE_SITE)) {
  const content = readFileSync(join(process.env.MORVANE_SITE, name));
  const packed = gzipSync(content, { level: 9 }).length;
  console.log(`${name}: ${content.length} bytes, ${packed} gzipped`);
  raw += content.length;
  gzipped += packed;
}
console.log(`in all: ${raw} bytes, ${gzipped} gzipped`);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const site = await serveSite();
const browser = await launchBrowser();
try {
  const starts = [];
  for (let load = 0; load < Number(loadsText); ++load) {
    const page = await openPage(browser, site.url, 'clock=12:00:00');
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

  const page = await openPage(browser, site.url, 'clock=12:00:00&keys=space,%2B4000000000,x,x');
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
  site.server.close();
}
