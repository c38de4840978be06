// SPDX-License-Identifier: GPL-2.0-or-later
// The page in the system's Chromium: scripted runs give the native headless host's
// pictures pixel for pixel, a run typed through the DevTools protocol's key and touch
// events goes through its screens, and a bad address runs nothing.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  canvasPicture, firstDifference, kHeight, kWidth, launchBrowser, openPage, runNative, runState,
  serveSite, setViewportSize, waitForRun,
} from './page_driver.mjs';

let site;
let browser;

before(async () => {
  site = await serveSite();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  site?.server.close();
});

// Where a failing picture is written, for a look at it.
function keepPicture(name, picture) {
  const folder = process.env.MORVANE_TEST_OUTPUT;
  if (!folder) return '';
  mkdirSync(folder, { recursive: true });
  const file = join(folder, `${name}.png`);
  writeFileSync(file, picture.png);
  return ` (the page's picture is in ${file})`;
}

describe('a scripted run', () => {
  const cases = [
    { name: 'noon', clock: '12:00:00', keys: 'space,+200000,x,x' },
    { name: 'one-pass', clock: '00:00:00.00', keys: 'space,x,x' },
    { name: 'script-ends-at-report', clock: '23:59:59.99', keys: 'space,+1500000,x' },
  ];
  for (const { name, clock, keys } of cases) {
    test(`${name}: the final report as on the headless host`, async () => {
      const native = await runNative(['--clock', clock, '--keys', keys, '--stats']);
      const page = await openPage(browser, site.url,
                                  `clock=${clock}&keys=${encodeURIComponent(keys)}&stats`);
      try {
        await waitForRun(page, 'ended');
        const picture = await canvasPicture(page);
        const difference = firstDifference(picture, native.wait2);
        assert.equal(difference, null, `the page's picture differs at ${difference}` +
                                           keepPicture(`web-${name}`, picture));
        const state = await runState(page);
        assert.equal(state.status, String(native.status));
        // The same number of passes: the keys came at the same polls.
        const passes = (text) => text.match(/passes: (\d+)/)?.[1];
        assert.equal(passes(page.consoleLines.join('\n')), passes(native.stderr));
        if (native.stderr.includes('key script ended')) {
          assert.match(state.line, /key script ended/);
          assert.ok(page.consoleLines.includes('morvane: key script ended'));
        }
      } finally {
        await page.close();
      }
    });
  }
});

test('?speed keeps the doodling to that many passes a second', async () => {
  const page = await openPage(browser, site.url, `keys=${encodeURIComponent('space,+40000,x,x')}` +
                                                 '&speed=100000&stats');
  try {
    await waitForRun(page, 'ended');
    const line = page.consoleLines.find((text) => text.startsWith('passes: '));
    const [, passes, seconds] = line.match(/^passes: (\d+) {2}seconds: ([\d.]+)/);
    assert.equal(passes, '40000');
    // 40,000 passes at 100,000 a second take 0.4 s at least (less one batch of 10 ms).
    assert.ok(Number(seconds) >= 0.38, line);
  } finally {
    await page.close();
  }
});

// A pixel of the canvas's bitmap as [r, g, b].
function pixelAt(page, x, y) {
  return page.evaluate(([px, py]) => {
    const canvas = document.getElementById('picture');
    return [...canvas.getContext('2d').getImageData(px, py, 1, 1).data.slice(0, 3)];
  }, [x, y]);
}

// Waits until the pixel is (or is no longer) this colour.
async function waitForPixel(page, x, y, rgb, { not = false, timeout = 10000 } = {}) {
  await page.waitForFunction(([px, py, wanted, invert]) => {
    const canvas = document.getElementById('picture');
    const data = canvas.getContext('2d').getImageData(px, py, 1, 1).data;
    const same = data[0] === wanted[0] && data[1] === wanted[1] && data[2] === wanted[2];
    return same !== invert;
  }, { timeout, polling: 'raf' }, [x, y, rgb, not]);
}

const kWhite = [255, 255, 255];
const kBlack = [0, 0, 0];
// The title panel's white outline, and a cell of the report's count line left of the
// quit prompt (row 29, columns 4 to 29, below the frame, which only the report writes in).
const kTitleOutline = [0, 90];

async function waitForTitle(page) {
  await waitForPixel(page, ...kTitleOutline, kWhite);
}

// The doodling screen's frame has replaced the title's panel edge.
async function waitForDoodling(page) {
  await waitForPixel(page, 5, 90, kWhite, { not: true });
  await waitForPixel(page, 15, 100, kBlack);
}

function reportShown(page) {
  return page.evaluate(() => {
    const data = document.getElementById('picture').getContext('2d')
                     .getImageData(24, 450, 208, 14).data;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] | data[i + 1] | data[i + 2]) return true;
    }
    return false;
  });
}

describe('a live run', () => {
  test('keys typed through the page start, hold, pace, stop and end it; Ctrl+Pause ends one; a tap starts one',
       async () => {
    const page = await openPage(browser, site.url, 'clock=08:15:00');
    try {
      await setViewportSize(page, kWidth, kHeight);
      await waitForRun(page, 'running');
      await waitForTitle(page);
      // At 640x480 CSS pixels the picture fills the page, and nothing is over it.
      const layout = await page.evaluate(() => {
        const canvas = document.getElementById('picture');
        const box = canvas.getBoundingClientRect();
        const points = [[0, 0], [639, 0], [0, 479], [639, 479], [320, 470]];
        return {
          box: [box.left, box.top, box.width, box.height],
          view: [innerWidth, innerHeight, devicePixelRatio],
          covered: points.filter(([x, y]) => document.elementFromPoint(x, y) !== canvas),
          title: document.title,
        };
      });
      assert.deepEqual(layout, { box: [0, 0, kWidth, kHeight], view: [kWidth, kHeight, 1],
                                 covered: [], title: 'MORVANE' });

      // The key wait sleeps: the page's thread has next to nothing to do meanwhile. Over a
      // span of half a second at least, as measured; a page that kept polling would be busy
      // all of it, and a loaded machine stretches the little it does by far less than 5 times.
      const busy = async () => (await page.metrics()).TaskDuration;
      const busyBefore = await busy();
      const spanFrom = Date.now();
      await new Promise((done) => setTimeout(done, 500));
      const spanSeconds = (Date.now() - spanFrom) / 1000;
      const busySeconds = (await busy()) - busyBefore;
      assert.ok(busySeconds < 0.25 * spanSeconds,
                `the page was busy ${busySeconds} s of ${spanSeconds} s`);

      // Alt+Enter switches to full screen and back; the program sees no key.
      await page.keyboard.down('AltLeft');
      await page.keyboard.press('Enter');
      await page.keyboard.up('AltLeft');
      await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 });
      await page.keyboard.down('AltLeft');
      await page.keyboard.press('Enter');
      await page.keyboard.up('AltLeft');
      await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 });

      // Every key the page takes is kept from the browser.
      await page.evaluate(() => {
        window.keptFromBrowser = [];
        addEventListener('keydown', (event) => window.keptFromBrowser.push(event.defaultPrevented));
      });

      // Shift alone is no key: the title stays, and the Space after it starts the doodling,
      // which no key but the next ends (a Shift taken for a key would have started it, and
      // the Space then ended it, showing the report, before the frames below are counted).
      await page.keyboard.press('ShiftLeft');
      assert.deepEqual(await pixelAt(page, ...kTitleOutline), kWhite);
      await page.keyboard.press('Space');
      await waitForDoodling(page);
      // The loop lets the page draw its frames all the while (at 60 Hz, one each 16.7 ms),
      // over a second: a loop that kept the page's thread would let none through, and the
      // bound leaves room for a machine busy with other work.
      const longest = await page.evaluate(() => new Promise((done) => {
        const times = [];
        const step = (time) => {
          times.push(time);
          if (time - times[0] < 1000) requestAnimationFrame(step);
          else done(Math.max(...times.slice(1).map((t, i) => t - times[i])));
        };
        requestAnimationFrame(step);
      }));
      assert.ok(longest < 250, `a frame took ${longest} ms`);
      assert.equal(await reportShown(page), false);

      // Pause holds the doodling; the next key goes on with it and is not seen. Held once the
      // picture has stayed the same through 30 display frames, which the doodle at full
      // speed, drawn anew at every display frame, never does; then it stays so.
      const picture = () => page.evaluate(() => document.getElementById('picture').toDataURL());
      await page.keyboard.press('Pause');
      await page.waitForFunction(() => {
        const now = document.getElementById('picture').toDataURL();
        if (now !== window.lastPicture) {
          window.lastPicture = now;
          window.sameFrames = 0;
        }
        return ++window.sameFrames >= 30;
      }, { timeout: 10000, polling: 'raf' });
      const held = await picture();
      await page.evaluate(() => new Promise((done) => {
        let frames = 0;
        const step = () => (++frames < 30 ? requestAnimationFrame(step) : done());
        requestAnimationFrame(step);
      }));
      assert.equal(await picture(), held, 'the picture changed during the hold');
      await page.keyboard.press('KeyQ');
      await page.waitForFunction((before) => document.getElementById('picture').toDataURL() !== before,
                                 { timeout: 5000, polling: 'raf' }, held);
      assert.equal(await reportShown(page), false);
      // Ctrl+Alt+Minus halves the pace from the rate measured, which the title names;
      // Ctrl+Alt+Plus doubles it, and twice is past the full speed, to which it goes back.
      await page.keyboard.down('ControlLeft');
      await page.keyboard.down('AltLeft');
      await page.keyboard.press('Minus');
      await page.waitForFunction(() => /^MORVANE - [0-9,]+ passes\/s$/.test(document.title),
                                 { timeout: 5000 });
      await page.keyboard.press('Equal');
      await page.keyboard.press('Equal');
      await page.waitForFunction(() => document.title === 'MORVANE', { timeout: 5000 });
      await page.keyboard.up('AltLeft');
      await page.keyboard.up('ControlLeft');
      assert.equal(await reportShown(page), false);
      await page.keyboard.press('KeyX');
      await waitForFunctionAsync(page, reportShown);
      assert.equal((await runState(page)).run, 'running');
      await page.keyboard.press('Enter');
      await waitForRun(page, 'ended');
      const kept = await page.evaluate(() => window.keptFromBrowser);
      assert.ok(kept.length >= 8 && kept.every((prevented) => prevented), `${kept}`);
      const ended = await runState(page);
      assert.equal(ended.status, '0');
      assert.match(ended.line, /^The run has ended\. A key or a tap runs it again\.$/);

      // A key runs it again; Ctrl+Pause ends the doodling before any report.
      await page.keyboard.press('KeyA');
      await waitForRun(page, 'running');
      await waitForTitle(page);
      await page.keyboard.press('Enter');
      await waitForDoodling(page);
      await page.keyboard.down('ControlLeft');
      await page.keyboard.press('Pause');
      await page.keyboard.up('ControlLeft');
      await waitForRun(page, 'ended');
      assert.equal((await runState(page)).status, '0');
      assert.equal(await reportShown(page), false);

      // A tap runs it again, and a tap on the picture starts the doodling.
      await page.touchscreen.tap(320, 240);
      await waitForRun(page, 'running');
      await waitForTitle(page);
      await page.touchscreen.tap(320, 240);
      await waitForDoodling(page);
      await page.touchscreen.tap(320, 240);
      await waitForFunctionAsync(page, reportShown);
      await page.touchscreen.tap(320, 240);
      await waitForRun(page, 'ended');
    } finally {
      await page.close();
    }
  });
});

// Waits until `check(page)` holds, looking once a display frame or so.
async function waitForFunctionAsync(page, check, timeout = 10000) {
  const until = Date.now() + timeout;
  while (!(await check(page))) {
    if (Date.now() > until) throw new Error(`timed out waiting for ${check.name}`);
    await new Promise((done) => setTimeout(done, 20));
  }
}

describe('the picture on a screen of 1.5 device pixels to the CSS pixel', () => {
  test('is scaled by whole factors of device pixels, centred, 4:3, where it fits', async () => {
    const scaled = await launchBrowser({ width: 1100, height: 900, scale: 1.5 });
    try {
      const page = await openPage(scaled, site.url, 'clock=12:00:00');
      await waitForRun(page, 'running');
      // The picture's box and the page's view, in device pixels.
      const shown = () => page.evaluate(() => {
        const box = document.getElementById('picture').getBoundingClientRect();
        const view = document.documentElement;
        return { ratio: devicePixelRatio,
                 view: [view.clientWidth, view.clientHeight].map((v) => v * devicePixelRatio),
                 box: [box.left, box.top, box.width, box.height].map((v) => v * devicePixelRatio) };
      });
      const centred = ({ view, box: [left, top, width, height] }) =>
          Math.abs(2 * left + width - view[0]) <= 1 && Math.abs(2 * top + height - view[1]) <= 1;

      const large = await shown();
      assert.equal(large.ratio, 1.5);
      const factor = Math.floor(Math.min(large.view[0] / kWidth, large.view[1] / kHeight));
      assert.ok(factor >= 2, `the view ${large.view} should take the picture twice at least`);
      // Each pixel is factor x factor device pixels, the edges on whole device pixels (up to
      // the layout's own unit, a 64th of a CSS pixel).
      const near = (a, b) => Math.abs(a - b) < 0.05;
      const [left, top, width, height] = large.box;
      assert.ok(near(width, kWidth * factor) && near(height, kHeight * factor), `${large.box}`);
      assert.ok(near(left, Math.round(left)) && near(top, Math.round(top)), `${large.box}`);
      assert.ok(centred(large), `${JSON.stringify(large)}`);

      // Where not even one device pixel a pixel fits, the picture is shrunk to fit, 4:3.
      await setViewportSize(page, 400, 280);
      const small = await shown();
      assert.ok(small.view[1] < kHeight, `${small.view}`);
      assert.ok(Math.abs(small.box[2] * 3 - small.box[3] * 4) < 0.2, `${small.box}`);
      assert.ok(Math.abs(small.box[3] - small.view[1]) < 0.1, `${JSON.stringify(small)}`);
      assert.ok(centred(small), `${JSON.stringify(small)}`);
      // The bitmap stays the picture itself.
      assert.deepEqual(await page.evaluate(() => {
        const canvas = document.getElementById('picture');
        return [canvas.width, canvas.height, getComputedStyle(canvas).imageRendering];
      }), [kWidth, kHeight, 'pixelated']);
    } finally {
      await scaled.close();
    }
  });
});

describe('a bad address', () => {
  const cases = [
    { query: 'clock=25:00:00', line: "clock='25:00:00' is not a time of day HH:MM:SS or HH:MM:SS.hh" },
    { query: 'keys=space,+1000,x', line: /^keys: .*\(write '\+' as %2B\)$/ },
    { query: 'scale=2', line: /^the address option 'scale' is unknown/ },
  ];
  for (const { query, line } of cases) {
    test(`?${query} shows one line and runs nothing`, async () => {
      const page = await openPage(browser, site.url, query);
      try {
        await waitForRun(page, 'error');
        const state = await runState(page);
        if (line instanceof RegExp) assert.match(state.line, line);
        else assert.equal(state.line, line);
        assert.equal(state.status, undefined);
        // Nothing was drawn: the canvas is as blank as a new one.
        const blank = await page.evaluate(() => {
          const fresh = document.createElement('canvas');
          fresh.width = 640;
          fresh.height = 480;
          return document.getElementById('picture').toDataURL() === fresh.toDataURL();
        });
        assert.ok(blank);
      } finally {
        await page.close();
      }
    });
  }
});
