#!/usr/bin/env node
// SPDX-License-Identifier: GPL-2.0-or-later
// compress_site.mjs SITE_FOLDER
//
// Writes beside each file of the folder its gzip (NAME.gz, level 9) and Brotli (NAME.br,
// quality 11) copies, as a web server sends them to a browser that asks for them
// (serve_web.mjs does), where they are smaller (not for the PNG icons, which are packed
// already). Both come from node's own zlib, which has Brotli built in.
import { readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const [site] = process.argv.slice(2);
if (!site) {
  console.error('usage: compress_site.mjs SITE_FOLDER');
  process.exit(2);
}
for (const name of readdirSync(site)) {
  const file = join(site, name);
  if (/\.(gz|br)$/.test(name) || !statSync(file).isFile()) continue;
  const content = readFileSync(file);
  const copies = {
    gz: gzipSync(content, { level: 9 }),
    br: brotliCompressSync(content, {
      params: {
        [constants.BROTLI_PARAM_QUALITY]: 11,
        [constants.BROTLI_PARAM_SIZE_HINT]: content.length,
      },
    }),
  };
  for (const [suffix, packed] of Object.entries(copies)) {
    if (packed.length < content.length) writeFileSync(`${file}.${suffix}`, packed);
    else rmSync(`${file}.${suffix}`, { force: true });
  }
}
