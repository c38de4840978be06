#!/usr/bin/env node
// SPDX-License-Identifier: GPL-2.0-or-later
// web_speed.mjs NATIVE_BINARY WEB_BUILD [PAIRS] [PASSES]
//
// The doodling loop's passes per second on the page in the system's headless Chromium
// and on the native headless host, run by turns on the same machine: PAIRS pairs (5) of
// PASSES passes (200,000,000) each, both with the key script space,+PASSES,x,x and --stats
// (?stats on the page, whose console has the same line). Prints each pair and the ratio
// of the medians.
import { spawnSync } from 'node:child_process';
import { resolve } from 'node:path';

const [native, webBuild, pairsText = '5', passesText = '200000000'] = process.argv.slice(2);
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
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const site = await serveSite();
const browser = await launchBrowser();
const nativeRates = [];
const webRates = [];
try {
  for (let pair = 1; pair <= Number(pairsText); ++pair) {
    const run = spawnSync(native, ['--headless', '--clock', '12:00:00', '--keys', keys, '--stats'],
                          { encoding: 'utf8' });
    nativeRates.push(rateIn(run.stderr));
    const page = await openPage(browser, site.url,
                                `clock=12:00:00&keys=${encodeURIComponent(keys)}&stats`);
    await waitForRun(page, 'ended', 600000);
    webRates.push(rateIn(page.consoleLines.join('\n')));
    await page.close();
    console.log(`pair ${pair}: native ${nativeRates.at(-1)} passes/s, page ${webRates.at(-1)} ` +
                `passes/s, ratio ${(webRates.at(-1) / nativeRates.at(-1)).toFixed(2)}`);
  }
} finally {
  await browser.close();
  site.server.close();
}
console.log(`median: native ${median(nativeRates)}, page ${median(webRates)}, ratio ` +
            `${(median(webRates) / median(nativeRates)).toFixed(2)}`);
