// SPDX-License-Identifier: GPL-2.0-or-later
// The page's audit by Lighthouse (pinned in lighthouse/package-lock.json, installed by npm
// into the build folder) on the system's Chromium, as a phone on a mobile network: 100 in
// accessibility, best practices and SEO, 95 at least in performance, and no layout shift.
// Its scores are written to the test output as lighthouse.json.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { test } from 'node:test';

import { serveFolder } from '../../../tools/serve_web.mjs';

function setting(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (the tests run from ctest in build-web)`);
  return value;
}

// Runs Lighthouse's command line on the address; its report, read back.
export async function audit(url) {
  const folder = mkdtempSync(join(tmpdir(), 'morvane-lighthouse-'));
  try {
    const flags = ['--headless=new', '--disable-gpu', '--no-first-run',
                   `--user-data-dir=${join(folder, 'profile')}`];
    if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
    await promisify(execFile)(process.execPath, [
      join(setting('MORVANE_LIGHTHOUSE'), 'lighthouse', 'cli', 'index.js'), url,
      `--chrome-flags=${flags.join(' ')}`,
      '--only-categories=performance,accessibility,best-practices,seo',
      '--output=json', `--output-path=${join(folder, 'report.json')}`, '--quiet',
    ], { env: { ...process.env, CHROME_PATH: setting('MORVANE_CHROMIUM') }, timeout: 150000 });
    return JSON.parse(readFileSync(join(folder, 'report.json'), 'utf8'));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The scores out of 100, the audits that fell short and the page's main figures.
export function summary(report) {
  const scores = Object.fromEntries(Object.entries(report.categories)
                                        .map(([name, category]) => [name, Math.round(category.score * 100)]));
  const short = Object.values(report.audits)
                    .filter((a) => a.score !== null && a.score < 1 &&
                                   !['informative', 'manual', 'notApplicable'].includes(a.scoreDisplayMode))
                    .map((a) => `${a.id} ${a.score}${a.displayValue ? ` (${a.displayValue})` : ''}`);
  const figures = Object.fromEntries(
      ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time',
       'cumulative-layout-shift', 'speed-index', 'total-byte-weight']
          .map((id) => [id, report.audits[id]?.displayValue]));
  return { scores, short, figures };
}

test('Lighthouse, as a phone: 100 in accessibility, best practices and SEO, 95 in performance',
     { timeout: 200000 }, async () => {
  const site = await serveFolder(setting('MORVANE_SITE'));
  try {
    const report = await audit(`${site.url}index.html`);
    const result = summary(report);
    const output = process.env.MORVANE_TEST_OUTPUT;
    if (output) {
      mkdirSync(output, { recursive: true });
      writeFileSync(join(output, 'lighthouse.json'), JSON.stringify(result, null, 2));
    }
    const why = JSON.stringify(result, null, 2);
    assert.equal(report.configSettings.formFactor, 'mobile');
    assert.equal(result.scores.accessibility, 100, why);
    assert.equal(result.scores['best-practices'], 100, why);
    assert.equal(result.scores.seo, 100, why);
    assert.ok(result.scores.performance >= 95, why);
    assert.equal(report.audits['cumulative-layout-shift'].numericValue, 0, why);
  } finally {
    site.server.close();
  }
});
