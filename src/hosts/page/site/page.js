// SPDX-License-Identifier: GPL-2.0-or-later
// The page's side of the web host: places the picture and draws the program's pixels
// into it once a display frame when they have changed, keeps the page's key events, taps
// and controls for the program, lets the browser have its turn when a frame is due or an
// event waits, and shows the run's state under the picture.
'use strict';

var Module = (() => {
  const kWidth = 640;
  const kHeight = 480;
  const kStatusHeight = 60;  // CSS pixels under the picture for the status (index.html)
  const body = document.body;
  const view = document.getElementById('view');
  const picture = document.getElementById('picture');
  const sharp = document.getElementById('sharp');
  const statusLine = document.getElementById('status');
  const controls = document.getElementById('controls');
  const context = picture.getContext('2d', { alpha: false });
  const sharpContext = sharp.getContext('2d', { alpha: false });
  const image = context.createImageData(kWidth, kHeight);
  const imagePixels = new Uint32Array(image.data.buffer);
  const colors = new Uint32Array(16);  // RGBA of each colour number, as the image holds it
  let store = null;  // the program's pixel store, in its memory
  let store32 = null;  // the same, four pixels a word
  const shown = new Uint8Array(kWidth * kHeight);  // the picture as last drawn
  const shown32 = new Uint32Array(shown.buffer);
  let drawing = false;
  let running = false;
  // A touch screen is told how to start, until the first tap.
  let tapHint = window.matchMedia('(pointer: coarse)').matches;

  // --- Where the picture goes ---

  // The picture fills the largest 4:3 area above the status's space. Where a whole factor
  // of device pixels fills 90 % of it, the 640x480 canvas is shown at that factor, its
  // pixels whole squares; elsewhere a copy drawn at the next whole factor up is smoothed
  // down to the area, so that every pixel keeps the same size and its edges blend over
  // one device pixel at most. Zero while the picture itself is shown, else the copy's.
  let sharpFactor = 0;

  function place() {
    const ratio = window.devicePixelRatio || 1;
    const width = document.documentElement.clientWidth;
    const height = document.documentElement.clientHeight;
    const fit = Math.max(Math.min(width / kWidth, (height - kStatusHeight) / kHeight), 0.05);
    const deviceFit = fit * ratio;  // device pixels to a pixel of the picture
    const whole = Math.floor(deviceFit);
    const exact = whole >= 1 && whole >= 0.9 * deviceFit;
    const scale = exact ? whole / ratio : fit;
    const shownWidth = kWidth * scale;
    const shownHeight = kHeight * scale;
    // On whole device pixels, so that the edges stay sharp.
    const onDevicePixels = (value) => Math.round(value * ratio) / ratio;
    const left = onDevicePixels((width - shownWidth) / 2);
    const top = onDevicePixels(Math.max(0, (height - shownHeight - kStatusHeight) / 2));
    view.style.left = left + 'px';
    view.style.top = top + 'px';
    view.style.width = shownWidth + 'px';
    view.style.height = shownHeight + 'px';
    statusLine.style.left = '0px';
    statusLine.style.width = width + 'px';
    statusLine.style.top = top + shownHeight + 'px';
    const factor = exact ? 0 : Math.max(1, Math.ceil(deviceFit - 1e-6));
    picture.hidden = factor !== 0;
    sharp.hidden = factor === 0;
    if (factor !== sharpFactor) {
      sharpFactor = factor;
      if (factor !== 0) {
        sharp.width = kWidth * factor;
        sharp.height = kHeight * factor;
        sharpContext.imageSmoothingEnabled = false;
        sharpContext.drawImage(picture, 0, 0, sharp.width, sharp.height);
      }
    }
  }

  window.addEventListener('resize', place);
  place();
  body.classList.remove('unplaced');

  // --- The picture ---

  // Draws what changed since the last frame, if anything: the store is compared with the
  // picture shown four pixels at a time, only the words that differ are converted, and only
  // the band from the first changed row to the last goes to the canvas.
  function drawIfChanged() {
    if (store === null) return;
    const words = kWidth / 4;
    let first = -1;
    let last = -1;
    for (let y = 0; y < kHeight; ++y) {
      const end = (y + 1) * words;
      let changed = false;
      for (let i = y * words; i < end; ++i) {
        const four = store32[i];
        if (four === shown32[i]) continue;
        shown32[i] = four;
        const p = 4 * i;
        imagePixels[p] = colors[four & 15];
        imagePixels[p + 1] = colors[(four >>> 8) & 15];
        imagePixels[p + 2] = colors[(four >>> 16) & 15];
        imagePixels[p + 3] = colors[(four >>> 24) & 15];
        changed = true;
      }
      if (changed) {
        if (first < 0) first = y;
        last = y;
      }
    }
    if (first < 0) return;
    const rows = last - first + 1;
    context.putImageData(image, 0, 0, 0, first, kWidth, rows);
    if (sharpFactor !== 0) {
      const f = sharpFactor;
      sharpContext.drawImage(picture, 0, first, kWidth, rows, 0, first * f, kWidth * f, rows * f);
    }
  }

  // Once a display frame while the program runs; a wait, in which nothing changes, draws
  // its picture at once and asks for no frames until it ends.
  let frameAsked = false;
  let idle = false;
  let lastFrameAt = 0;  // performance.now() at the last display frame
  let frameInterval = 1000 / 60;  // between display frames lately, in milliseconds

  function frame(time) {
    frameAsked = false;
    if (lastFrameAt > 0) {
      const interval = time - lastFrameAt;
      if (interval > 4 && interval < 100) frameInterval += (interval - frameInterval) / 8;
    }
    lastFrameAt = time;
    if (!drawing) return;
    drawIfChanged();
    askForFrame();
  }

  function askForFrame() {
    if (frameAsked || !drawing || idle) return;
    frameAsked = true;
    requestAnimationFrame(frame);
  }

  // --- The events ---

  // What the page hands to the program, oldest first (web_host.cpp reads them).
  const kPress = 1, kRelease = 2, kTap = 3, kFocusLost = 4, kControl = 5, kHidden = 6,
        kShown = 7;
  const kControlPause = 1, kControlSlower = 2, kControlFaster = 3;
  const events = [];  // {kind, code, key, bits, repeat}
  let wake = null;  // ends the program's sleep

  function post(kind, { code = '', key = '', bits = 0, repeat = false } = {}) {
    events.push({ kind, code, key, bits, repeat });
    if (wake !== null) wake();
  }

  function modifierBits(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) |
           (event.altKey || event.getModifierState('AltGraph') ? 4 : 0) |
           (event.getModifierState('CapsLock') ? 8 : 0) |
           (event.getModifierState('NumLock') ? 16 : 0);
  }

  // The browser's own keys keep their meaning and are no keys for the program: reload,
  // full screen, the developer tools, zoom, the address bar and the tabs.
  const kBrowserKeys = new Set(['F5', 'F11', 'F12']);
  const kBrowserCtrlKeys = new Set(['KeyR', 'KeyL', 'KeyT', 'KeyW', 'Tab', 'Equal', 'Minus',
                                    'Digit0', 'NumpadAdd', 'NumpadSubtract', 'Numpad0']);
  const kBrowserCtrlShiftKeys = new Set(['KeyI', 'KeyJ', 'KeyC']);

  function isBrowserKey(event) {
    if (kBrowserKeys.has(event.code)) return true;
    if (!(event.ctrlKey || event.metaKey) || event.altKey) return false;
    return kBrowserCtrlKeys.has(event.code) ||
           (event.shiftKey && kBrowserCtrlShiftKeys.has(event.code));
  }
  const browserHeld = new Set();  // codes of browser keys down, whose release is theirs too

  window.addEventListener('keydown', (event) => {
    if (isBrowserKey(event)) {
      browserHeld.add(event.code);
      return;
    }
    if (running) {
      event.preventDefault();
      post(kPress, { code: event.code, key: event.key, bits: modifierBits(event),
                     repeat: event.repeat });
    } else if (body.dataset.run === 'ended' && !event.repeat) {
      event.preventDefault();
      start();
    }
  });
  window.addEventListener('keyup', (event) => {
    if (browserHeld.delete(event.code) || !running) return;
    event.preventDefault();
    post(kRelease, { code: event.code, key: event.key });
  });
  window.addEventListener('blur', () => {
    if (running) post(kFocusLost);
  });
  document.addEventListener('visibilitychange', () => {
    if (running) post(document.hidden ? kHidden : kShown);
  });

  // A tap or a click anywhere but on a control is Space; a double tap is two of them.
  document.addEventListener('click', (event) => {
    if (event.button !== 0 || event.target.closest('button, a')) return;
    if (tapHint) {
      tapHint = false;
      showStatus();
    }
    if (running) {
      post(kTap);
    } else if (body.dataset.run === 'ended') {
      start();
    }
  });

  // --- The controls ---

  let hideControls = null;

  function showControls() {
    controls.classList.add('shown');
    clearTimeout(hideControls);
    hideControls = setTimeout(() => controls.classList.remove('shown'), 3000);
  }

  window.addEventListener('pointermove', (event) => {
    if (event.pointerType === 'mouse') showControls();
  });
  window.addEventListener('pointerdown', (event) => {
    if (event.pointerType !== 'mouse') showControls();
  });

  controls.addEventListener('click', (event) => {
    const button = event.target.closest('button');
    if (button === null) return;
    // Keys typed next go to the program, not to the button.
    if (event.detail > 0) button.blur();
    const what = button.dataset.do;
    if (what === 'fullscreen') toggleFullScreen();
    if (what === 'screenshot') saveScreenshot();
    if (!running) return;
    if (what === 'pause') post(kControl, { bits: kControlPause });
    if (what === 'slower') post(kControl, { bits: kControlSlower });
    if (what === 'faster') post(kControl, { bits: kControlFaster });
  });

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
    link.href = picture.toDataURL('image/png');
    link.click();
  }

  // --- The status under the picture ---

  const status = { pace: '', held: false, ended: null, error: null };

  function showStatus() {
    let text = '';
    let withLink = false;
    if (status.error !== null) {
      text = status.error;
      withLink = true;
    } else if (status.ended !== null) {
      text = status.ended;
    } else if (status.held) {
      text = 'Paused: a key or a tap goes on.';
    } else if (status.pace) {
      text = status.pace;
    } else if (tapHint && running) {
      text = 'Tap to start';
    }
    if (statusLine.dataset.text === text + withLink) return;
    statusLine.dataset.text = text + withLink;
    statusLine.textContent = text;
    if (withLink) {
      const link = document.createElement('a');
      link.href = location.pathname;
      link.textContent = 'Run it with no options';
      statusLine.append(' ', link, '.');
    }
  }

  function showError(text) {
    running = false;
    body.dataset.run = 'error';
    view.setAttribute('aria-label', 'MORVANE could not run');
    status.error = text;
    showStatus();
  }

  // --- The browser's turn ---

  // A message to the page itself comes after the events already waiting, without the
  // least delay of a timer.
  const channel = new MessageChannel();
  const turns = [];
  channel.port1.onmessage = () => turns.shift()();

  function takeTurn() {
    return new Promise((resolve) => {
      turns.push(resolve);
      channel.port2.postMessage(0);
    });
  }

  // Whether the program should let the browser have its turn: a display frame is due (at
  // most once a millisecond, should the frames be held back), an event waits, or nothing
  // else has run for a while (timers).
  const scheduling = navigator.scheduling;
  let lastTurnAt = 0;

  function turnDue() {
    const now = performance.now();
    const sinceTurn = now - lastTurnAt;
    const due = (now - lastFrameAt >= frameInterval - 1 && sinceTurn >= 1) || sinceTurn >= 50 ||
                (scheduling !== undefined && scheduling.isInputPending !== undefined &&
                 scheduling.isInputPending());
    if (due) lastTurnAt = now;
    return due;
  }

  // Until the next event, or until untilMs when that is not negative.
  function sleep(untilMs) {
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
        lastTurnAt = performance.now();
        askForFrame();
        resolve();
      };
      if (untilMs >= 0) timer = setTimeout(wake, Math.max(0, untilMs - performance.now()));
    });
  }

  // --- The run ---

  // Takes ?screensaver (and its minutes) out of the address; false when it had none.
  function leaveScreensaver() {
    const query = new URLSearchParams(location.search);
    if (!query.has('screensaver')) return false;
    query.delete('screensaver');
    query.delete('screensaver-minutes');
    const rest = query.toString();
    history.replaceState(null, '', location.pathname + (rest ? '?' + rest : ''));
    return true;
  }

  function start() {
    events.length = 0;
    delete body.dataset.status;
    delete body.dataset.held;
    body.dataset.run = 'running';
    running = true;
    status.ended = null;
    status.held = false;
    status.pace = '';
    showStatus();
    if (document.hidden) post(kHidden);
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
    turnDue,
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
    showPace(title, pace) {
      document.title = title;
      status.pace = pace;
      showStatus();
    },
    showHeld(hold) {
      // 1: held by Pause, which the status says; 2: held while the page is hidden.
      status.held = hold === 1;
      if (hold === 0) {
        delete body.dataset.held;
      } else {
        body.dataset.held = hold === 1 ? 'paused' : 'hidden';
      }
      showStatus();
    },
    describe(label) {
      view.setAttribute('aria-label', label);
    },
    consoleLine(text) {
      console.log(text);
    },
    runEnds(code, message) {
      // The key or tap that ended a screensaver leads into the normal page: the same address
      // without it, run as soon as this run has returned.
      if (code === 0 && !message && leaveScreensaver()) {
        running = false;
        setTimeout(start, 0);
        return;
      }
      running = false;
      wake = null;
      idle = false;
      document.title = 'MORVANE';
      body.dataset.status = String(code);
      body.dataset.run = 'ended';
      delete body.dataset.held;
      status.pace = '';
      status.held = false;
      status.ended = 'The run has ended' + (message ? ' (' + message + ')' : '') +
                     '. A key or a tap runs it again.';
      showStatus();
    },
    badAddress: showError,
  };

  // Opened from disk, a page cannot fetch its WebAssembly: the single file carries it
  // inside, in a script element of its own before this one.
  const embedded = document.getElementById('embedded-wasm');
  let wasmBinary;
  if (embedded !== null) {
    const text = atob(embedded.textContent.trim());
    wasmBinary = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) wasmBinary[i] = text.charCodeAt(i);
  }
  const fromDisk = location.protocol === 'file:';

  if (!fromDisk && 'serviceWorker' in navigator) {
    // Keeps the page's files for a visit with no network.
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('service_worker.js').catch(() => {});
    });
  }

  const module = {
    page,
    canvas: picture,
    wasmBinary,
    onRuntimeInitialized: start,
    onAbort: (what) => showError('The program could not run: ' + what + '.'),
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  };
  if (fromDisk && wasmBinary === undefined) {
    // Nothing is fetched; the line says what works instead.
    module.instantiateWasm = () => {
      running = false;
      body.dataset.run = 'error';
      status.error = 'Opened from disk, this page cannot load its program: open morvane.html ' +
                     'beside the folder instead, or serve the folder (make serve-web).';
      statusLine.textContent = status.error;
      return {};
    };
  }
  return module;
})();
