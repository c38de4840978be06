// SPDX-License-Identifier: GPL-2.0-or-later
// The page in the system's Chromium: scripted runs give the native headless host's
// pictures pixel for pixel, a run typed through the DevTools protocol's key and touch
// events goes through its screens, and a bad address runs nothing but offers a run with
// no options.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  busySeconds, canvasPicture, displayFrames, firstDifference, kHeight, kTitleOutline, kWhite,
  kWidth, launchBrowser, openPage, pictureUrl, pixelAt, reportShown, runNative, runState,
  serveSite, setViewportSize, waitForDoodling, waitForRun, waitForStill, waitForTitle,
  waitUntil,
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
  const page = await openPage(browser, site.url, `keys=${encodeURIComponent('space,+100000,x,x')}` +
                                                 '&speed=100000&stats');
  try {
    await waitForRun(page, 'running');
    await page.waitForFunction(() => document.title === 'MORVANE - 100,000 passes/s' &&
                                     document.getElementById('status').textContent ===
                                         'Pace: 100,000 passes/s', { timeout: 10000 });
    await waitForRun(page, 'ended');
    const line = page.consoleLines.find((text) => text.startsWith('passes: '));
    const [, passes, seconds] = line.match(/^passes: (\d+) {2}seconds: ([\d.]+)/);
    assert.equal(passes, '100000');
    // 100,000 passes at 100,000 a second take a second at least (less one batch of 10 ms).
    assert.ok(Number(seconds) >= 0.98, line);
    // The pace is named while the run goes on, and no longer once it has ended.
    assert.equal(await page.title(), 'MORVANE');
    assert.match((await runState(page)).line, /^The run has ended\./);
  } finally {
    await page.close();
  }
});

// Unattended, the title's wait ends by itself; a key then ends the screensaver into the
// normal page: the address without it, and a run that waits at its title for a key.
test('?screensaver goes on by itself, and a key ends it into the normal page', async () => {
  const page = await openPage(browser, site.url, 'screensaver&clock=12:00:00');
  try {
    await waitForRun(page, 'running');
    await waitForTitle(page);
    const titleAt = Date.now();
    await page.waitForFunction(() => {
      const data = document.getElementById('picture').getContext('2d')
                       .getImageData(5, 90, 1, 1).data;
      return data[0] !== 255 || data[1] !== 255 || data[2] !== 255;
    }, { timeout: 20000, polling: 'raf' });
    await waitForDoodling(page);
    // The title's wait lasts its five seconds (less what passed before it was seen).
    assert.ok(Date.now() - titleAt >= 3000, `the title lasted ${Date.now() - titleAt} ms`);
    await page.keyboard.press('KeyX');
    await waitUntil(page, async () => (await page.evaluate(() => location.search)) ===
                                      '?clock=12%3A00%3A00');
    await waitForRun(page, 'running');
    await waitForTitle(page);
    // The normal title waits for a key: still there after the screensaver's wait.
    await new Promise((done) => setTimeout(done, 6000));
    await waitForTitle(page);
    await page.keyboard.press('Space');
    await waitForDoodling(page);
  } finally {
    await page.close();
  }
});

describe('a live run', () => {
  test('keys typed through the page start, hold, pace, stop and end it; Ctrl+Pause ends one; a tap starts one',
       async () => {
    const page = await openPage(browser, site.url, 'clock=08:15:00');
    try {
      await setViewportSize(page, kWidth, kHeight);
      await waitForRun(page, 'running');
      await waitForTitle(page);
      assert.equal(await page.title(), 'MORVANE');
      // For those who cannot see it, the picture is an image whose label says what it
      // shows, and the status under it is a polite live region.
      const label = () => page.$eval('#view', (view) => view.getAttribute('aria-label'));
      const labelSays = (pattern) => waitUntil(page, async () => pattern.test(await label()));
      assert.deepEqual(await page.evaluate(() => [
        document.getElementById('view').getAttribute('role'),
        document.getElementById('status').getAttribute('aria-live')]), ['img', 'polite']);
      await labelSays(/^MORVANE: This is MORVANE, .* PRESS ANY KEY TO CONTINUE$/);

      // The key wait sleeps: the page's thread has next to nothing to do meanwhile. Over a
      // span of half a second at least, as measured; a page that kept polling would be busy
      // all of it, and a loaded machine stretches the little it does by far less than 5 times.
      const spanFrom = Date.now();
      const idle = await busySeconds(page, 500);
      const spanSeconds = (Date.now() - spanFrom) / 1000;
      assert.ok(idle < 0.25 * spanSeconds, `the page was busy ${idle} s of ${spanSeconds} s`);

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
      assert.equal(await reportShown(page), false);
      await labelSays(/^MORVANE: PRESS ANY KEY TO QUIT\. TIME BEGAN: 08:15:00 Doodling Color: [A-Z ]+$/);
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
      const picture = () => pictureUrl(page);
      await page.keyboard.press('Pause');
      const held = await waitForStill(page);
      await displayFrames(page, 30);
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
      assert.match((await runState(page)).line, /^Pace: [0-9,]+ passes\/s$/);
      await page.keyboard.press('Equal');
      await page.keyboard.press('Equal');
      await page.waitForFunction(() => document.title === 'MORVANE', { timeout: 5000 });
      assert.equal((await runState(page)).line, '');
      await page.keyboard.up('AltLeft');
      await page.keyboard.up('ControlLeft');
      assert.equal(await reportShown(page), false);
      await page.keyboard.press('KeyX');
      await waitUntil(page, reportShown);
      assert.equal((await runState(page)).run, 'running');
      await labelSays(/^MORVANE: [0-9,]+ Pixels have been doodled on your screen\. PRESS ANY KEY\. TIME BEGAN: 08:15:00 TIME ENDED: 08:15:00$/);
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
      await waitUntil(page, reportShown);
      await page.touchscreen.tap(320, 240);
      await waitForRun(page, 'ended');
    } finally {
      await page.close();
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
    test(`?${query} shows one line, runs nothing, and offers a run with no options`, async () => {
      const page = await openPage(browser, site.url, query);
      try {
        await waitForRun(page, 'error');
        const state = await runState(page);
        const kOffer = ' Run it with no options.';
        assert.ok(state.line.endsWith(kOffer), state.line);
        const message = state.line.slice(0, -kOffer.length);
        if (line instanceof RegExp) assert.match(message, line);
        else assert.equal(message, line);
        assert.equal(state.status, undefined);
        // Nothing was drawn: the canvas is as blank as a new one.
        const blank = await page.evaluate(() => {
          const fresh = document.createElement('canvas');
          fresh.width = 640;
          fresh.height = 480;
          return document.getElementById('picture').toDataURL() === fresh.toDataURL();
        });
        assert.ok(blank);
        // No key or tap runs anything; the link does.
        await page.keyboard.press('Space');
        await page.mouse.click(20, 20);
        assert.equal((await runState(page)).run, 'error');
        await Promise.all([page.waitForNavigation(), page.click('#status a')]);
        assert.equal(new URL(page.url()).search, '');
        await waitForRun(page, 'running');
        await waitForTitle(page);
      } finally {
        await page.close();
      }
    });
  }
});
