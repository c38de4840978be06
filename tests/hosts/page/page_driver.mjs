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

// Opens the page with this query (at `url` itself when it names a file, else at its
// index.html); collects its console lines in page.consoleLines. With a `screen`, the page
// is seen through it: { width, height, scale, touch } (CSS pixels, device pixels to one,
// a touch screen of a phone).
export async function openPage(browser, url, query, screen = null) {
  const page = await browser.newPage();
  page.consoleLines = [];
  page.on('console', (message) => page.consoleLines.push(message.text()));
  page.on('pageerror', (error) => page.consoleLines.push(`page error: ${error.message}`));
  if (screen) {
    await page.setViewport({ width: screen.width, height: screen.height,
                             deviceScaleFactor: screen.scale ?? 1, isMobile: !!screen.touch,
                             hasTouch: !!screen.touch });
  }
  const file = url.endsWith('/') ? `${url}index.html` : url;
  await page.goto(`${file}${query ? '?' + query : ''}`);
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

// The run's state as the page's body tells it, and the status line under the picture.
export function runState(page) {
  return page.evaluate(() => ({
    run: document.body.dataset.run,
    status: document.body.dataset.status,
    line: document.getElementById('status').textContent,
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

// --- Watching the picture ---

export const kWhite = [255, 255, 255];
export const kBlack = [0, 0, 0];
// The title panel's white outline.
export const kTitleOutline = [0, 90];

// A pixel of the 640x480 picture (the canvas's bitmap) as [r, g, b].
export function pixelAt(page, x, y) {
  return page.evaluate(([px, py]) => {
    const canvas = document.getElementById('picture');
    return [...canvas.getContext('2d').getImageData(px, py, 1, 1).data.slice(0, 3)];
  }, [x, y]);
}

// Waits until the pixel is (or is no longer) this colour.
export async function waitForPixel(page, x, y, rgb, { not = false, timeout = 10000 } = {}) {
  await page.waitForFunction(([px, py, wanted, invert]) => {
    const canvas = document.getElementById('picture');
    const data = canvas.getContext('2d').getImageData(px, py, 1, 1).data;
    const same = data[0] === wanted[0] && data[1] === wanted[1] && data[2] === wanted[2];
    return same !== invert;
  }, { timeout, polling: 'raf' }, [x, y, rgb, not]);
}

export async function waitForTitle(page) {
  await waitForPixel(page, ...kTitleOutline, kWhite);
}

// The doodling screen's frame has replaced the title's panel edge.
export async function waitForDoodling(page) {
  await waitForPixel(page, 5, 90, kWhite, { not: true });
  await waitForPixel(page, 15, 100, kBlack);
}

// Whether the report's count line is drawn (row 29, columns 4 to 29, below the frame, which
// only the report writes in).
export function reportShown(page) {
  return page.evaluate(() => {
    const data = document.getElementById('picture').getContext('2d')
                     .getImageData(24, 450, 208, 14).data;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] | data[i + 1] | data[i + 2]) return true;
    }
    return false;
  });
}

// The picture as a data URL, to see whether it changes.
export function pictureUrl(page) {
  return page.evaluate(() => document.getElementById('picture').toDataURL());
}

// Waits until `check(page)` holds, looking every 20 ms.
export async function waitUntil(page, check, timeout = 10000) {
  const until = Date.now() + timeout;
  while (!(await check(page))) {
    if (Date.now() > until) throw new Error(`timed out waiting for ${check.name || 'a condition'}`);
    await new Promise((done) => setTimeout(done, 20));
  }
}

// Waits until the page has drawn `frames` display frames: the program has had its turns
// between them, however long a loaded machine makes them.
export function displayFrames(page, frames) {
  return page.evaluate((count) => new Promise((done) => {
    let drawn = 0;
    const step = () => (++drawn < count ? requestAnimationFrame(step) : done());
    requestAnimationFrame(step);
  }), frames);
}

// Waits until the picture has stayed the same through `frames` display frames (which a
// doodle at full speed, drawn anew at every frame, never does); the picture then.
export async function waitForStill(page, frames = 30, timeout = 10000) {
  await page.waitForFunction((count) => {
    const now = document.getElementById('picture').toDataURL();
    if (now !== window.stillPicture) {
      window.stillPicture = now;
      window.stillFrames = 0;
    }
    return ++window.stillFrames >= count;
  }, { timeout, polling: 'raf' }, frames);
  return pictureUrl(page);
}

// The seconds the page's thread was busy during `milliseconds`.
export async function busySeconds(page, milliseconds) {
  const before = (await page.metrics()).TaskDuration;
  await new Promise((done) => setTimeout(done, milliseconds));
  return (await page.metrics()).TaskDuration - before;
}
