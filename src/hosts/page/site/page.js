// SPDX-License-Identifier: GPL-2.0-or-later
// The page's side of the web host: draws the program's picture into the canvas once a
// display frame when it has changed, keeps the page's key events for the program, lets
// the browser have its turn when the program asks, and shows how the run ended.
'use strict';

var Module = (() => {
  const kWidth = 640;
  const kHeight = 480;
  const body = document.body;
  const canvas = document.getElementById('picture');
  const line = document.getElementById('line');
  const context = canvas.getContext('2d', { alpha: false });
  const image = context.createImageData(kWidth, kHeight);
  const imagePixels = new Uint32Array(image.data.buffer);
  const colors = new Uint32Array(16);  // RGBA of each colour number, as the image holds it
  let store = null;  // the program's pixel store, in its memory
  let store32 = null;  // the same, four pixels a word
  const shown = new Uint8Array(kWidth * kHeight);  // the picture as last drawn
  const shown32 = new Uint32Array(shown.buffer);
  let drawing = false;
  let ran = false;  // the program has run since the last frame
  let running = false;

  // --- The picture ---

  // Draws the rows that changed since the last frame, if any. The rows are compared four
  // pixels at a time; only the band from the first changed row to the last is converted.
  function drawIfChanged() {
    if (store === null) return;
    const words = kWidth / 4;
    let first = -1;
    let last = -1;
    for (let y = 0; y < kHeight; ++y) {
      const start = y * words;
      for (let i = start; i < start + words; ++i) {
        if (store32[i] !== shown32[i]) {
          if (first < 0) first = y;
          last = y;
          break;
        }
      }
    }
    if (first < 0) return;
    const from = first * kWidth;
    const to = (last + 1) * kWidth;
    shown.set(store.subarray(from, to), from);
    for (let i = from; i < to; ++i) imagePixels[i] = colors[shown[i] & 15];
    context.putImageData(image, 0, 0, 0, first, kWidth, last - first + 1);
  }

  // Once a display frame while the program runs; a key wait, in which nothing changes,
  // draws its picture at once and asks for no frames until it ends.
  let frameAsked = false;
  let idle = false;

  function frame() {
    frameAsked = false;
    if (!drawing) return;
    if (ran) {
      ran = false;
      drawIfChanged();
    }
    askForFrame();
  }

  function askForFrame() {
    if (frameAsked || !drawing || idle) return;
    frameAsked = true;
    requestAnimationFrame(frame);
  }

  // The picture is shown as large as whole factors of device pixels allow, centred, its
  // pixels square; where even one device pixel a pixel does not fit, it is shrunk to fit.
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const width = document.documentElement.clientWidth;
    const height = document.documentElement.clientHeight;
    const factor = Math.floor(Math.min((width * ratio) / kWidth, (height * ratio) / kHeight));
    let shownWidth, shownHeight;
    if (factor >= 1) {
      shownWidth = (kWidth * factor) / ratio;
      shownHeight = (kHeight * factor) / ratio;
    } else {
      const fit = Math.min(width / kWidth, height / kHeight);
      shownWidth = kWidth * fit;
      shownHeight = kHeight * fit;
    }
    // On whole device pixels, so that the edges stay sharp.
    const left = Math.round(((width - shownWidth) / 2) * ratio) / ratio;
    const top = Math.round(((height - shownHeight) / 2) * ratio) / ratio;
    canvas.style.width = shownWidth + 'px';
    canvas.style.height = shownHeight + 'px';
    canvas.style.left = left + 'px';
    canvas.style.top = top + 'px';
  }

  window.addEventListener('resize', layout);
  layout();

  // --- The events ---

  const events = [];  // {kind, code, key, bits, repeat}, oldest first
  let wake = null;  // ends the program's sleep

  function post(event) {
    events.push(event);
    if (wake !== null) wake();
  }

  function modifierBits(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) |
           (event.altKey || event.getModifierState('AltGraph') ? 4 : 0) |
           (event.getModifierState('CapsLock') ? 8 : 0) |
           (event.getModifierState('NumLock') ? 16 : 0);
  }

  window.addEventListener('keydown', (event) => {
    if (running) {
      event.preventDefault();
      post({ kind: 1, code: event.code, key: event.key, bits: modifierBits(event),
             repeat: event.repeat });
    } else if (body.dataset.run === 'ended' && !event.repeat) {
      event.preventDefault();
      start();
    }
  });
  window.addEventListener('keyup', (event) => {
    if (!running) return;
    event.preventDefault();
    post({ kind: 2, code: event.code, key: event.key, bits: 0, repeat: false });
  });
  window.addEventListener('blur', () => {
    if (running) post({ kind: 4, code: '', key: '', bits: 0, repeat: false });
  });
  // A tap types Space; a mouse's click does not.
  canvas.addEventListener('pointerup', (event) => {
    if (event.pointerType !== 'touch') return;
    if (running) {
      post({ kind: 3, code: '', key: '', bits: 0, repeat: false });
    } else if (body.dataset.run === 'ended') {
      start();
    }
  });
  line.addEventListener('pointerup', (event) => {
    if (event.pointerType === 'touch' && body.dataset.run === 'ended') start();
  });
  canvas.addEventListener('dblclick', toggleFullScreen);

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }

  function saveScreenshot() {
    const now = new Date();
    const two = (n) => String(n).padStart(2, '0');
    const name = 'morvane-' + now.getFullYear() + two(now.getMonth() + 1) + two(now.getDate()) +
                 '-' + two(now.getHours()) + two(now.getMinutes()) + two(now.getSeconds()) + '.png';
    const link = document.createElement('a');
    link.download = name;
    link.href = canvas.toDataURL('image/png');
    link.click();
  }

  // --- The browser's turn ---

  // A message to the page itself comes after the events already waiting, without the
  // least delay of a timer.
  const channel = new MessageChannel();
  const turns = [];
  channel.port1.onmessage = () => turns.shift()();

  function takeTurn() {
    ran = true;
    return new Promise((resolve) => {
      turns.push(resolve);
      channel.port2.postMessage(0);
    });
  }

  // Until the next event, or until untilMs when that is not negative.
  function sleep(untilMs) {
    ran = true;
    if (events.length > 0) return takeTurn();
    if (untilMs < 0) {
      drawIfChanged();
      idle = true;
    }
    return new Promise((resolve) => {
      let timer = null;
      wake = () => {
        wake = null;
        if (timer !== null) clearTimeout(timer);
        idle = false;
        askForFrame();
        resolve();
      };
      if (untilMs >= 0) timer = setTimeout(wake, Math.max(0, untilMs - performance.now()));
    });
  }

  // --- The run ---

  function setRun(state) {
    body.dataset.run = state;
  }

  function start() {
    line.hidden = true;
    events.length = 0;
    delete body.dataset.status;
    setRun('running');
    running = true;
    Module.ccall('morvane_run', 'number', ['string'], [location.search.replace(/^\?/, '')],
                 { async: true });
  }

  const page = {
    showPicture(pixels, palette) {
      const heap = Module.HEAPU8;
      store = heap.subarray(pixels, pixels + kWidth * kHeight);
      // The store is a word-aligned array of bytes in the program's memory.
      store32 = new Uint32Array(heap.buffer, pixels, (kWidth * kHeight) / 4);
      shown.fill(255);  // unlike any colour number: the first frame draws everything
      for (let c = 0; c < 16; ++c) {
        const [r, g, b] = heap.subarray(palette + 3 * c, palette + 3 * c + 3);
        colors[c] = (0xff000000 | (b << 16) | (g << 8) | r) >>> 0;
      }
      drawIfChanged();
      drawing = true;
      askForFrame();
    },
    giveBack() {
      drawIfChanged();
      drawing = false;
      store = null;
      store32 = null;
    },
    takeTurn,
    sleep,
    nextEvent(code, codeSize, key, keySize) {
      const event = events.shift();
      if (event === undefined) return 0;
      Module.stringToUTF8(event.code, code, codeSize);
      Module.stringToUTF8(event.key, key, keySize);
      return event.kind | (event.bits << 3) | (event.repeat ? 256 : 0);
    },
    act(what) {
      if (what === 1) toggleFullScreen();
      if (what === 2) saveScreenshot();
    },
    consoleLine(text) {
      console.log(text);
    },
    runEnds(status, message) {
      running = false;
      wake = null;
      idle = false;
      body.dataset.status = String(status);
      setRun('ended');
      line.textContent = 'The run has ended' + (message ? ' (' + message + ')' : '') +
                         '. A key or a tap runs it again.';
      line.hidden = false;
    },
    badAddress(message) {
      running = false;
      setRun('error');
      line.textContent = message;
      line.hidden = false;
    },
  };

  return {
    page,
    canvas,
    onRuntimeInitialized: start,
    onAbort: (what) => {
      running = false;
      setRun('error');
      line.textContent = 'The program could not run: ' + what;
      line.hidden = false;
    },
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  };
})();
