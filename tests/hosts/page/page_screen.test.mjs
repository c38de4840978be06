// SPDX-License-Identifier: GPL-2.0-or-later
// The page as a person meets it on the screens of desktops and phones: the picture fills
// the largest 4:3 area above its status, crisp, with nothing over it; on a phone a tap
// anywhere starts the walk; the controls work by click and are no taps; the browser keeps
// its own keys; a hidden page holds the walk and uses no processor.
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  busySeconds, canvasPicture, decodePng, displayFrames, firstDifference, kHeight, kTitleOutline,
  kWhite, kWidth, launchBrowser, openPage, pictureUrl, pixelAt, reportShown, runState,
  serveSite, waitForDoodling, waitForRun, waitForStill, waitForTitle, waitUntil,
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

// Where the page put the picture and its status, in CSS pixels.
function placement(page) {
  return page.evaluate(() => {
    const box = (id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    };
    const shown = ['picture', 'sharp'].filter((id) => !document.getElementById(id).hidden);
    const canvas = document.getElementById(shown[0]);
    return {
      view: [document.documentElement.clientWidth, document.documentElement.clientHeight],
      picture: box('view'), status: box('status'), shown,
      bitmap: [canvas.width, canvas.height], rendering: getComputedStyle(canvas).imageRendering,
      exact: [document.getElementById('picture').width, document.getElementById('picture').height],
    };
  });
}

describe('the picture on a screen', () => {
  // `whole`: shown at that many device pixels to a pixel; `drawn`: drawn at that factor
  // and smoothed down to the area.
  const screens = [
    { name: 'a desktop browser, 1920x993', width: 1920, height: 993, scale: 1, drawn: 2 },
    { name: 'a smaller desktop browser, 1366x681', width: 1366, height: 681, scale: 1, drawn: 2 },
    { name: 'a maximised 1080p browser, 1920x969', width: 1920, height: 969, scale: 1, drawn: 2 },
    { name: 'a 1080p full screen', width: 1920, height: 1080, scale: 1, whole: 2 },
    { name: 'a phone upright, 390x844x3', width: 390, height: 844, scale: 3, touch: true, drawn: 2 },
    { name: 'a phone on its side, 844x390x3', width: 844, height: 390, scale: 3, touch: true,
      whole: 2 },
    { name: '1100x900 at 1.5 device pixels', width: 1100, height: 900, scale: 1.5, drawn: 3 },
    { name: 'smaller than the picture, 400x280x1.5', width: 400, height: 280, scale: 1.5, drawn: 1 },
  ];
  for (const screen of screens) {
    test(`${screen.name}: the largest 4:3 area, centred, the status under it`, async () => {
      const page = await openPage(browser, site.url, 'clock=12:00:00', screen);
      try {
        await waitForRun(page, 'running');
        const { view: [width, height], picture, status, shown, bitmap, rendering, exact } =
            await placement(page);
        const layout = JSON.stringify({ picture, status, shown, bitmap });
        assert.deepEqual([width, height], [screen.width, screen.height]);
        // 4:3, across the area above the status, centred across the page.
        const area = Math.min(width / kWidth, (height - status.height) / kHeight) * kWidth;
        assert.ok(Math.abs(picture.width * 3 - picture.height * 4) < 0.1, layout);
        assert.ok(picture.width <= area + 0.05 && picture.width >= 0.9 * area, layout);
        assert.ok(Math.abs(2 * picture.left + picture.width - width) <= 1, layout);
        assert.ok(picture.top >= 0, layout);
        // The status has its own space, under the picture and on the page.
        assert.ok(Math.abs(status.top - (picture.top + picture.height)) < 0.05, layout);
        assert.ok(status.top + status.height <= height + 0.05, layout);
        assert.deepEqual(exact, [kWidth, kHeight]);
        if (screen.whole) {
          assert.deepEqual(shown, ['picture'], layout);
          assert.equal(rendering, 'pixelated');
          assert.ok(Math.abs(picture.width * screen.scale - kWidth * screen.whole) < 0.05, layout);
          // Each pixel on whole device pixels (up to the layout's own unit, a 64th).
          const deviceLeft = picture.left * screen.scale;
          assert.ok(Math.abs(deviceLeft - Math.round(deviceLeft)) < 0.05, layout);
        } else {
          assert.deepEqual(shown, ['sharp'], layout);
          assert.equal(rendering, 'auto');
          assert.deepEqual(bitmap, [kWidth * screen.drawn, kHeight * screen.drawn], layout);
          assert.ok(Math.abs(picture.width - area) < 0.05, layout);
        }
      } finally {
        await page.close();
      }
    });
  }
});

// The picture as the screen shows it: each device pixel of the picture's box is compared
// with the 640x480 picture at the place it stands for. A pixel must lie within the colours
// of the pixels around that place (half a pixel either way, for the compositor's own
// rounding), so that nothing is misplaced or invented; and where the four nearest differ,
// a good share must be exactly one of them, which smoothing from one device pixel a pixel
// up would blur away (it leaves a tenth of them or less).
function crispness(screenshot, picture, box, scale) {
  const left = box.left * scale;
  const top = box.top * scale;
  const across = kWidth / (box.width * scale);
  const colorAt = (px, py) => {
    const at = (py * kWidth + px) * 3;
    return [...picture.rgb.subarray(at, at + 3)];
  };
  const clampX = (v) => Math.min(Math.max(v, 0), kWidth - 1);
  const clampY = (v) => Math.min(Math.max(v, 0), kHeight - 1);
  let mixed = 0;
  let mixedExact = 0;
  const faults = [];
  for (let y = Math.ceil(top); y < Math.floor(top + box.height * scale); ++y) {
    const sy = (y + 0.5 - top) * across - 0.5;
    for (let x = Math.ceil(left); x < Math.floor(left + box.width * scale); ++x) {
      const sx = (x + 0.5 - left) * across - 0.5;
      const at = (y * screenshot.width + x) * 3;
      const seen = [...screenshot.rgb.subarray(at, at + 3)];
      const around = [];
      for (let py = Math.floor(sy - 0.5); py <= Math.floor(sy + 1.5); ++py) {
        for (let px = Math.floor(sx - 0.5); px <= Math.floor(sx + 1.5); ++px) {
          around.push(colorAt(clampX(px), clampY(py)));
        }
      }
      const within = seen.every((value, c) => value >= Math.min(...around.map((a) => a[c])) - 3 &&
                                              value <= Math.max(...around.map((a) => a[c])) + 3);
      if (!within && faults.length < 5) faults.push(`(${x}, ${y}) ${seen} among ${around.join(' ')}`);
      const nearest = [];
      for (const py of [Math.floor(sy), Math.floor(sy) + 1]) {
        for (const px of [Math.floor(sx), Math.floor(sx) + 1]) {
          nearest.push(colorAt(clampX(px), clampY(py)).join());
        }
      }
      if (nearest.some((c) => c !== nearest[0])) {
        ++mixed;
        if (nearest.includes(seen.join())) ++mixedExact;
      }
    }
  }
  return { faults, mixed, exactShare: mixedExact / Math.max(mixed, 1) };
}

describe('on a phone, upright (390x844, 3 device pixels to one, touch)', () => {
  const phone = { width: 390, height: 844, scale: 3, touch: true };

  test('the picture is as wide as the screen and crisp', async () => {
    const page = await openPage(browser, site.url, 'clock=12:00:00', phone);
    try {
      await waitForRun(page, 'running');
      await waitForTitle(page);
      const { picture: box } = await placement(page);
      assert.ok(box.width >= 0.9 * phone.width, JSON.stringify(box));
      // Two frames, so that the last picture is on the screen.
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
      const screenshot = decodePng(Buffer.from(await page.screenshot({ type: 'png' })));
      assert.deepEqual([screenshot.width, screenshot.height], [phone.width * 3, phone.height * 3]);
      const result = crispness(screenshot, await canvasPicture(page), box, phone.scale);
      assert.deepEqual(result.faults, []);
      assert.ok(result.mixed > 10000, `only ${result.mixed} pixels at edges: is the title shown?`);
      assert.ok(result.exactShare >= 0.3, `only ${(result.exactShare * 100).toFixed(1)} % of the ` +
                                          'pixels at edges are sharp');
    } finally {
      await page.close();
    }
  });

  test('the page says to tap, and a tap on the black beside the picture starts the walk',
       async () => {
    const page = await openPage(browser, site.url, 'clock=12:00:00', phone);
    try {
      await waitForRun(page, 'running');
      await waitForTitle(page);
      assert.equal((await runState(page)).line, 'Tap to start');
      const { picture: box } = await placement(page);
      // Above the picture, where the page is black.
      assert.ok(box.top > 100, JSON.stringify(box));
      await page.touchscreen.tap(phone.width / 2, box.top / 2);
      await waitForDoodling(page);
      assert.equal((await runState(page)).line, '');
      // A double tap is two taps and nothing else: the walk stops, the report waits.
      await page.touchscreen.tap(phone.width / 2, box.top / 2);
      await waitUntil(page, reportShown);
      assert.equal(await page.evaluate(() => document.fullscreenElement), null);
      assert.equal((await runState(page)).run, 'running');
    } finally {
      await page.close();
    }
  });
});

describe('the controls beside the picture', () => {
  test('work by click, each named with its key, and no click on them is a tap', async () => {
    const page = await openPage(browser, site.url, 'clock=12:00:00',
                                { width: 1366, height: 681, scale: 1 });
    const downloads = mkdtempSync(join(tmpdir(), 'morvane-downloads-'));
    try {
      await waitForRun(page, 'running');
      await waitForTitle(page);
      const labels = await page.$$eval('#controls button', (buttons) =>
          buttons.map((b) => [b.dataset.do, b.getAttribute('aria-label')]));
      assert.deepEqual(labels, [
        ['fullscreen', 'Full screen (Alt+Enter)'], ['pause', 'Pause (Pause)'],
        ['slower', 'Half the pace (Ctrl+Alt+Minus)'], ['faster', 'Twice the pace (Ctrl+Alt+Plus)'],
        ['screenshot', 'Save the picture (Ctrl+Alt+S)']]);
      // Out of sight until the mouse moves over the page.
      const opacity = () => page.$eval('#controls', (c) => Number(getComputedStyle(c).opacity));
      assert.equal(await opacity(), 0);
      await page.mouse.move(600, 300);
      await page.mouse.move(620, 320);
      await waitUntil(page, async () => (await opacity()) === 1);

      await page.keyboard.press('Space');
      await waitForDoodling(page);
      // Pause holds the walk and says so; clicked again, the walk goes on.
      await page.click('[data-do=pause]');
      await waitUntil(page, async () => /^Paused/.test((await runState(page)).line));
      assert.equal(await page.evaluate(() => document.body.dataset.held), 'paused');
      // Held once the picture stands still through 30 display frames; then it stays so.
      const held = await waitForStill(page);
      await displayFrames(page, 30);
      assert.equal(await pictureUrl(page), held, 'the picture changed during the hold');
      await page.click('[data-do=pause]');
      await waitUntil(page, async () => (await pictureUrl(page)) !== held);
      assert.equal((await runState(page)).line, '');
      assert.equal(await page.evaluate(() => document.body.dataset.held), undefined);
      // Half the pace, named in the status and the title; twice, twice: full speed again.
      await page.click('[data-do=slower]');
      await waitUntil(page, async () => /^Pace: [0-9,]+ passes\/s$/.test((await runState(page)).line));
      assert.match(await page.title(), /^MORVANE - [0-9,]+ passes\/s$/);
      await page.click('[data-do=faster]');
      await page.click('[data-do=faster]');
      await waitUntil(page, async () => (await page.title()) === 'MORVANE');
      assert.equal((await runState(page)).line, '');
      // Full screen and back.
      await page.click('[data-do=fullscreen]');
      await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 });
      await page.click('[data-do=fullscreen]');
      await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 });
      // None of these clicks was a tap: the walk goes on.
      assert.equal(await reportShown(page), false);

      // The picture is saved as the canvas holds it.
      await page.keyboard.press('KeyX');
      await waitUntil(page, reportShown);
      const session = await page.createCDPSession();
      await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
      await page.click('[data-do=screenshot]');
      const saved = () => readdirSync(downloads).filter((name) => /^morvane-\d{8}-\d{6}\.png$/.test(name));
      await waitUntil(page, () => saved().length === 1);
      const file = decodePng(readFileSync(join(downloads, saved()[0])));
      assert.equal(firstDifference(file, await canvasPicture(page)), null);
      await session.detach();
    } finally {
      await page.close();
      rmSync(downloads, { recursive: true, force: true });
    }
  });
});

describe('the browser keeps its keys', () => {
  // What a key press's default would be; the page prevents it where the key is the
  // program's. Sent as the page's own events, so that the browser itself does nothing.
  function pressPrevented(page, code, key, modifiers = {}) {
    return page.evaluate(([c, k, m]) => {
      const down = new KeyboardEvent('keydown', { code: c, key: k, cancelable: true, bubbles: true, ...m });
      const kept = !window.dispatchEvent(down);
      window.dispatchEvent(new KeyboardEvent('keyup', { code: c, key: k, cancelable: true, bubbles: true, ...m }));
      return kept;
    }, [code, key, modifiers]);
  }

  test('reload, full screen, developer tools, zoom, the address bar and tabs are not keys ' +
       'for the program; every other key is', async () => {
    const page = await openPage(browser, site.url, 'clock=12:00:00');
    try {
      await waitForRun(page, 'running');
      await waitForTitle(page);
      const ctrl = { ctrlKey: true };
      const browserKeys = [
        ['F5', 'F5'], ['KeyR', 'r', ctrl], ['KeyR', 'R', { ctrlKey: true, shiftKey: true }],
        ['F11', 'F11'], ['F12', 'F12'], ['KeyI', 'I', { ctrlKey: true, shiftKey: true }],
        ['Equal', '=', ctrl], ['Equal', '+', { ctrlKey: true, shiftKey: true }], ['Minus', '-', ctrl],
        ['Digit0', '0', ctrl], ['NumpadAdd', '+', ctrl], ['NumpadSubtract', '-', ctrl],
        ['KeyL', 'l', ctrl], ['KeyT', 't', ctrl], ['KeyW', 'w', ctrl], ['Tab', 'Tab', ctrl],
      ];
      for (const [code, key, modifiers] of browserKeys) {
        assert.equal(await pressPrevented(page, code, key, modifiers), false,
                     `${JSON.stringify(modifiers ?? {})} ${code} was taken from the browser`);
      }
      // The title still waits for its key, a dozen display frames (and the program's turns
      // between them) later.
      await displayFrames(page, 12);
      assert.deepEqual(await pixelAt(page, ...kTitleOutline), kWhite);
      // Ctrl+Alt+Minus is the pace's, not the zoom's; a plain key is the program's.
      assert.equal(await pressPrevented(page, 'Minus', '-', { ctrlKey: true, altKey: true }), true);
      assert.equal(await pressPrevented(page, 'KeyA', 'a', ctrl), true);
      await waitForDoodling(page);
    } finally {
      await page.close();
    }
  });
});

describe('a hidden page', () => {
  test('holds the walk, its processor idle, and goes on when it is shown', async () => {
    const page = await openPage(browser, site.url, 'clock=12:00:00');
    let other = null;
    try {
      await waitForRun(page, 'running');
      await waitForTitle(page);
      await page.keyboard.press('Space');
      await waitForDoodling(page);
      // Another tab in front hides this one.
      other = await browser.newPage();
      await other.bringToFront();
      await page.waitForFunction(() => document.visibilityState === 'hidden', { timeout: 5000 });
      // The walk holds at the program's next turn, whose picture the page draws as it
      // holds: the picture is taken once the hold has taken effect.
      await page.waitForFunction(() => document.body.dataset.held === 'hidden', { timeout: 10000 });
      const before = await pictureUrl(page);
      // Over half a second at least, as measured: a walk that went on would keep the page
      // busy all of it; a loaded machine stretches the little a hidden page does far less.
      const spanFrom = Date.now();
      const busy = await busySeconds(page, 500);
      const spanSeconds = (Date.now() - spanFrom) / 1000;
      assert.ok(busy < 0.25 * spanSeconds, `the hidden page was busy ${busy} s of ${spanSeconds} s`);
      assert.equal(await pictureUrl(page), before, 'the walk went on while hidden');
      await page.bringToFront();
      await page.waitForFunction(() => document.visibilityState === 'visible', { timeout: 5000 });
      await page.waitForFunction(() => document.body.dataset.held === undefined, { timeout: 10000 });
      await waitUntil(page, async () => (await pictureUrl(page)) !== before);
      assert.equal(await reportShown(page), false);
    } finally {
      await other?.close();
      await page.close();
    }
  });
});
