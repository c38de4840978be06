// SPDX-License-Identifier: GPL-2.0-or-later
// What the page's tests share: the page served from the build folder, the system's
// Chromium driven through its DevTools protocol, the native program's headless runs, and
// the pictures of both read back as RGB.
import { execFile } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { inflateSync } from 'node:zlib';

import { serveFolder } from '../../../tools/serve_web.mjs';

export const kWidth = 640;
export const kHeight = 480;

function setting(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (the tests run from ctest in build-web)`);
  return value;
}

const puppeteer = (await import(join(setting('MORVANE_DRIVER'), 'puppeteer-core', 'lib', 'esm',
                                     'puppeteer', 'puppeteer-core.js'))).default;

export function serveSite() {
  return serveFolder(setting('MORVANE_SITE'));
}

// A fresh Chromium of the system's, headless, with a profile of its own that goes with it.
export async function launchBrowser({ width = kWidth, height = kHeight, scale = 1 } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'morvane-chromium-'));
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--window-size=${width},${height}`,
                `--force-device-scale-factor=${scale}`];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: setting('MORVANE_CHROMIUM'),
    headless: true,
    args,
    userDataDir: profile,
    defaultViewport: null,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Opens the page with this query; collects its console lines in page.consoleLines.
export async function openPage(browser, url, query) {
  const page = await browser.newPage();
  page.consoleLines = [];
  page.on('console', (message) => page.consoleLines.push(message.text()));
  page.on('pageerror', (error) => page.consoleLines.push(`page error: ${error.message}`));
  await page.goto(`${url}index.html${query ? '?' + query : ''}`);
  return page;
}

// Sizes the browser's window so that the page's viewport is width x height CSS pixels.
export async function setViewportSize(page, width, height) {
  const session = await page.createCDPSession();
  const { windowId } = await session.send('Browser.getWindowForTarget');
  for (let attempt = 0; attempt < 3; ++attempt) {
    const [innerWidth, innerHeight, outerWidth, outerHeight] = await page.evaluate(
        () => [window.innerWidth, window.innerHeight, window.outerWidth, window.outerHeight]);
    if (innerWidth === width && innerHeight === height) break;
    await session.send('Browser.setWindowBounds', {
      windowId,
      bounds: { width: outerWidth + width - innerWidth, height: outerHeight + height - innerHeight },
    });
    await page.waitForFunction(([w, h]) => innerWidth === w && innerHeight === h,
                               { timeout: 500 }, [width, height]).catch(() => {});
  }
  await session.detach();
}

export function runState(page) {
  return page.evaluate(() => ({
    run: document.body.dataset.run,
    status: document.body.dataset.status,
    line: document.getElementById('line').hidden ? null
                                                   : document.getElementById('line').textContent,
  }));
}

export async function waitForRun(page, state, timeout = 30000) {
  await page.waitForFunction((wanted) => document.body.dataset.run === wanted, { timeout }, state);
}

// The canvas's picture as RGB, through canvas.toDataURL(), with the PNG itself.
export async function canvasPicture(page) {
  const url = await page.evaluate(() => document.getElementById('picture').toDataURL('image/png'));
  const png = Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
  return { ...decodePng(png), png };
}

// The native program on its headless host: its exit status, its standard error and its
// pictures at the two key waits.
export async function runNative(args) {
  const folder = mkdtempSync(join(tmpdir(), 'morvane-native-'));
  try {
    let status = 0;
    let stderr = '';
    try {
      ({ stderr } = await promisify(execFile)(setting('MORVANE_NATIVE'),
                                              ['--headless', '--snapshot', folder, ...args]));
    } catch (failure) {
      status = failure.code;
      stderr = failure.stderr;
    }
    return { status, stderr, wait2: decodePng(readFileSync(join(folder, 'wait-2.png'))) };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// A PNG (8-bit RGB, RGBA or indexed, not interlaced) as { width, height, rgb }.
export function decodePng(file) {
  let at = 8;
  let header = null;
  let palette = null;
  const data = [];
  while (at < file.length) {
    const length = file.readUInt32BE(at);
    const type = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8],
                 colorType: body[9], interlace: body[12] };
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const channels = { 2: 3, 3: 1, 6: 4 }[header.colorType];
  if (header.depth !== 8 || !channels || header.interlace !== 0) {
    throw new Error(`PNG of a kind the tests do not read: ${JSON.stringify(header)}`);
  }
  const raw = inflateSync(Buffer.concat(data));
  const { width, height } = header;
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? rows[y * stride + i - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + i] : 0;
      const upLeft = y > 0 && i >= channels ? rows[(y - 1) * stride + i - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      if (filter === 2) predicted = up;
      if (filter === 3) predicted = (left + up) >> 1;
      if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      rows[y * stride + i] = (line[i] + predicted) & 255;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let p = 0; p < width * height; ++p) {
    if (channels === 1) {
      palette.copy(rgb, p * 3, rows[p] * 3, rows[p] * 3 + 3);
    } else {
      rows.copy(rgb, p * 3, p * channels, p * channels + 3);
    }
  }
  return { width, height, rgb };
}

// The first pixel where two pictures differ, as "(x, y): r,g,b instead of r,g,b", or null.
export function firstDifference(actual, expected) {
  if (actual.width !== expected.width || actual.height !== expected.height) {
    return `size ${actual.width}x${actual.height} instead of ${expected.width}x${expected.height}`;
  }
  for (let p = 0; p < actual.width * actual.height; ++p) {
    const a = actual.rgb.subarray(p * 3, p * 3 + 3);
    const e = expected.rgb.subarray(p * 3, p * 3 + 3);
    if (a[0] !== e[0] || a[1] !== e[1] || a[2] !== e[2]) {
      return `(${p % actual.width}, ${Math.floor(p / actual.width)}): ${[...a]} instead of ${[...e]}`;
    }
  }
  return null;
}
