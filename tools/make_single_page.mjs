#!/usr/bin/env node
// SPDX-License-Identifier: GPL-2.0-or-later
// make_single_page.mjs SITE_FOLDER OUTPUT.html
//
// Writes the page as one self-contained file that runs when opened from disk and can be
// mailed or carried: index.html with its scripts inside, the WebAssembly inside as base64
// (page.js reads it from the element "embedded-wasm" and hands it to the runtime, which
// then fetches nothing), the favicon inside, and no manifest (a file from disk cannot be
// installed).
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [site, output] = process.argv.slice(2);
if (!site || !output) {
  console.error('usage: make_single_page.mjs SITE_FOLDER OUTPUT.html');
  process.exit(2);
}
const read = (name) => readFileSync(join(site, name));
// A script's text must not end its element early.
const inline = (name) => `<script>\n${read(name).toString('utf8').replaceAll('</script', '<\\/script')}</script>`;

let html = read('index.html').toString('utf8');
const replace = (pattern, by) => {
  if (!pattern.test(html)) throw new Error(`index.html has no ${pattern}`);
  html = html.replace(pattern, () => by);
};
replace(/<link rel="manifest"[^>]*>\n/, '');
replace(/<link rel="apple-touch-icon"[^>]*>\n/, '');
for (const icon of ['icon-32.png', 'icon-16.png']) {
  replace(new RegExp(`href="${icon}"`),
          `href="data:image/png;base64,${read(icon).toString('base64')}"`);
}
replace(/<script src="page.js"><\/script>/,
        `<script id="embedded-wasm" type="application/octet-stream">${read('morvane.wasm').toString('base64')}</script>\n` +
        inline('page.js'));
replace(/<script src="morvane.js"><\/script>/, inline('morvane.js'));
writeFileSync(output, html);
