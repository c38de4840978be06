#!/usr/bin/env node
// SPDX-License-Identifier: GPL-2.0-or-later
// web_speed.mjs NATIVE_BINARY WEB_BUILD [PAIRS] [PASSES]
//
// The doodling loop's passes per second on the page in the system's headless Chromium
// and on the native headless host, run by turns on the same machine: PAIRS pairs (7) of
// PASSES passes (600,000,000) each, both with the key script space,+PASSES,x,x and --stats
// (?stats on the page, whose console has the same line); the page at 1366x681, where it
// draws its picture twice as large and smooths it down. Prints each pair, the ratio of the
// medians, and the spread of the pairs' ratios (lowest, quartiles, highest): on a busy
// machine a pair's two runs may meet different loads.
import { spawnSync } from 'node:child_process';
import { resolve } from 'node:path';

const [native, webBuild, pairsText = '7', passesText = '600000000'] = process.argv.slice(2);
if (!native || !webBuild) {
  console.error('usage: web_speed.mjs NATIVE_BINARY WEB_BUILD [PAIRS] [PASSES]');
  process.exit(2);
}
process.env.MORVANE_SITE ??= resolve(webBuild, 'site');
process.env.MORVANE_DRIVER ??= resolve(webBuild, 'browser-driver', 'node_modules');
process.env.MORVANE_CHROMIUM ??= '/usr/bin/chromium';
process.env.MORVANE_NATIVE ??= native;
const { launchBrowser, openPage, serveSite, waitForRun } =
    await import('../tests/hosts/page/page_driver.mjs');

const keys = `space,+${passesText},x,x`;
const rateIn = (text) => Number(text.match(/passes\/s: (\d+)/)[1]);
const sorted = (values) => [...values].sort((a, b) => a - b);
const median = (values) => sorted(values)[Math.floor(values.length / 2)];
const quantile = (values, q) => sorted(values)[Math.round(q * (values.length - 1))];

const site = await serveSite();
const browser = await launchBrowser();
const nativeRates = [];
const webRates = [];
const ratios = [];
try {
  for (let pair = 1; pair <= Number(pairsText); ++pair) {
    const run = spawnSync(native, ['--headless', '--clock', '12:00:00', '--keys', keys, '--stats'],
                          { encoding: 'utf8' });
    nativeRates.push(rateIn(run.stderr));
    const page = await openPage(browser, site.url,
                                `clock=12:00:00&keys=${encodeURIComponent(keys)}&stats`,
                                { width: 1366, height: 681, scale: 1 });
    await waitForRun(page, 'ended', 600000);
    webRates.push(rateIn(page.consoleLines.join('\n')));
    await page.close();
    ratios.push(webRates.at(-1) / nativeRates.at(-1));
    console.log(`pair ${pair}: native ${nativeRates.at(-1)} passes/s, page ${webRates.at(-1)} ` +
                `passes/s, ratio ${ratios.at(-1).toFixed(2)}`);
  }
} finally {
  await browser.close();
  site.server.close();
}
console.log(`median: native ${median(nativeRates)}, page ${median(webRates)}, ratio ` +
            `${(median(webRates) / median(nativeRates)).toFixed(2)}`);
console.log(`pairs' ratios: lowest ${quantile(ratios, 0).toFixed(2)}, quartiles ` +
            `${quantile(ratios, 0.25).toFixed(2)} and ${quantile(ratios, 0.75).toFixed(2)}, ` +
            `median ${median(ratios).toFixed(2)}, highest ${quantile(ratios, 1).toFixed(2)}`);
