#!/usr/bin/env node
// SPDX-License-Identifier: GPL-2.0-or-later
// write_service_worker.mjs TEMPLATE SITE_FOLDER FILE...
//
// Writes SITE_FOLDER/service_worker.js from its template: it keeps the FILEs of the folder
// (those the page needs to run), and its version is a digest of their names and contents,
// so that a build that changes any of them is a new worker with a cache of its own.
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [template, site, ...files] = process.argv.slice(2);
if (!template || !site || files.length === 0) {
  console.error('usage: write_service_worker.mjs TEMPLATE SITE_FOLDER FILE...');
  process.exit(2);
}
const kWorker = 'service_worker.js';
const digest = createHash('sha256');
for (const name of files) {
  digest.update(`${name}\0`);
  digest.update(readFileSync(join(site, name)));
}
const version = digest.digest('hex').slice(0, 16);
// The folder's address itself is the index too.
const kept = ['./', ...files];
const worker = readFileSync(template, 'utf8')
                   .replace('@VERSION@', version)
                   .replace('@FILES@', JSON.stringify(kept));
writeFileSync(join(site, kWorker), worker);
