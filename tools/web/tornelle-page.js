// The page's script: downloads the game (its script, its WebAssembly and its content) with one
// progress bar and a retry, brings the player's scores and settings from the browser's storage,
// shows the game's picture as large as the screen allows, makes a tap anywhere the game's button,
// silences and pauses the game in the background, runs the page's buttons, tells screen readers
// what the game shows, and installs the service worker that keeps the game for offline play.
'use strict';
(function () {
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const picture = $('picture');
  const stage = $('stage');
  const overlay = $('overlay');
  const message = $('message');
  const progress = $('progress');
  const startButton = $('start');
  const retryButton = $('retry');
  const skipButton = $('skip');
  const muteButton = $('mute');
  const flashButton = $('flash');
  const fullScreenButton = $('fullscreen');
  const announcer = $('announcer');

  // Where the program finds what the page puts in its file system (shell/web_main.cpp): the
  // content, and the home folder that holds the scores and settings (kept in IndexedDB).
  const contentFolder = '/content';
  const homeFolder = '/home/web_user';
  // The scene's states that the page follows (game/game_main.h).
  const state = { STORY: 40 };

  function say(text) {
    message.textContent = text;
  }
  function announce(text) {
    if (text) announcer.textContent = text;
  }

  // --- The page's settings, kept in the browser's storage ---------------------------------
  // Mute and flash are the program's settings (its settings file lives in the page's storage
  // too); the page keeps its own copy so that its buttons are right before the game starts.
  const flashModes = ['full', 'soft', 'off'];
  const kept = (() => {
    try {
      return JSON.parse(localStorage.getItem('tornelle-page') || '{}');
    } catch (error) {
      return {};
    }
  })();
  function keep() {
    try {
      localStorage.setItem('tornelle-page', JSON.stringify(kept));
    } catch (error) {
      // Private browsing: the settings last for this visit.
    }
  }
  function showMuted(muted) {
    kept.muted = !!muted;
    keep();
    muteButton.textContent = muted ? 'Unmute' : 'Mute';
    muteButton.setAttribute('aria-pressed', muted ? 'true' : 'false');
  }
  function showFlash() {
    if (!flashModes.includes(kept.flash)) kept.flash = 'full';
    flashButton.textContent = 'Flash: ' + kept.flash;
  }
  showMuted(kept.muted);
  showFlash();

  // The options of the page's address (#mute&flash=soft, or #seed=5&press=2,4,6 for a scripted
  // game) become the program's, after the page's own settings.
  function programArguments() {
    const args = ['--flash', kept.flash];
    if (kept.muted) args.push('--mute');
    for (const [name, value] of new URLSearchParams(location.hash.slice(1))) {
      args.push('--' + name);
      if (value !== '') args.push(value);
    }
    return args;
  }

  // --- Downloads -----------------------------------------------------------------------------
  // The build lists its files with their sizes (tornelle-files.json): the bar counts every byte
  // of them, and a file that arrives shorter than listed is a failed download.
  const received = {};
  let expectedTotal = 0;
  function showProgress() {
    const done = Object.values(received).reduce((sum, bytes) => sum + bytes, 0);
    const percent = expectedTotal ? Math.min(100, (100 * done) / expectedTotal) : 0;
    progress.firstElementChild.style.width = percent + '%';
    progress.setAttribute('aria-valuenow', String(Math.round(percent)));
  }
  async function download(name, size) {
    let response;
    try {
      response = await fetch(name, { cache: 'no-cache' });
    } catch (error) {
      throw new Error(name + ' could not be downloaded (' + error.message + ')');
    }
    if (!response.ok) throw new Error(name + ' could not be downloaded (' + response.status + ' ' + response.statusText + ')');
    const reader = response.body.getReader();
    const chunks = [];
    let count = 0;
    for (;;) {
      let part;
      try {
        part = await reader.read();
      } catch (error) {
        throw new Error(name + ' was cut off after ' + count + ' bytes (' + error.message + ')');
      }
      if (part.done) break;
      chunks.push(part.value);
      count += part.value.length;
      received[name] = count;
      showProgress();
    }
    if (size && count !== size) throw new Error(name + ' was cut off: ' + count + ' of ' + size + ' bytes');
    const bytes = new Uint8Array(count);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  let failed = false;
  function fail(error) {
    if (failed) return;
    failed = true;
    overlay.classList.remove('hidden');
    progress.hidden = true;
    startButton.hidden = true;
    say('The game could not be loaded: ' + (error && error.message ? error.message : String(error)) +
        '.\nCheck the connection and try again.');
    retryButton.hidden = false;
    retryButton.focus();
  }
  // A retry starts the page afresh; what arrived whole is in the service worker's cache.
  retryButton.addEventListener('click', () => location.reload());
  window.addEventListener('unhandledrejection', (event) => fail(event.reason));
  window.addEventListener('error', (event) => {
    if (!started) fail(event.error || event.message);
  });

  async function load() {
    const listing = JSON.parse(new TextDecoder().decode(await download('tornelle-files.json', 0)));
    delete received['tornelle-files.json'];
    const files = listing.files;
    expectedTotal = files['tornelle.js'] + files['tornelle.wasm'] + files['file.dat'];
    const [script, wasm, content] = await Promise.all(
      ['tornelle.js', 'tornelle.wasm', 'file.dat'].map((name) => download(name, files[name])));
    return { script, wasm, content };
  }
  const downloads = load();
  downloads.catch(fail);

  // --- The picture ---------------------------------------------------------------------------
  // The room is the stage less the bar, below the picture or beside it, whichever leaves the
  // larger picture. The picture fills the room as far as 4:3 allows; where a whole factor of
  // device pixels comes within 5 % of that it is used, every game pixel a square of device
  // pixels; otherwise the picture is scaled up by the largest whole factor without smoothing
  // and the browser smooths the rest (sharp, without shimmer).
  const barBelow = 56;
  const barBeside = 96;
  const wholeWithin = 0.95;
  function pictureLayout(width, height, ratio) {
    const fit = (w, h) => Math.max(0, Math.min(w / 640, h / 480));
    const below = fit(width, height - barBelow);
    const beside = fit(width - barBeside, height);
    const useBelow = below >= beside;
    const roomWidth = useBelow ? width : width - barBeside;
    const roomHeight = useBelow ? height - barBelow : height;
    const scale = Math.max(useBelow ? below : beside, 0.01);
    const devicePixels = scale * ratio;
    const whole = Math.floor(devicePixels);
    const crisp = whole >= 1 && whole / devicePixels >= wholeWithin;
    const shown = crisp ? whole / ratio : scale;
    return { below: useBelow, roomWidth, roomHeight, width: 640 * shown, height: 480 * shown, crisp,
             prescale: Math.max(1, Math.min(whole, 8)) };
  }

  let layout = null;
  function layOut() {
    layout = pictureLayout(stage.clientWidth, stage.clientHeight, window.devicePixelRatio || 1);
    stage.classList.toggle('below', layout.below);
    stage.classList.toggle('side', !layout.below);
    picture.style.width = layout.width + 'px';
    picture.style.height = layout.height + 'px';
    picture.style.left = (layout.roomWidth - layout.width) / 2 + 'px';
    picture.style.top = (layout.roomHeight - layout.height) / 2 + 'px';
    picture.classList.toggle('crisp', layout.crisp);
    if (picture.width !== 640 * layout.prescale) {
      picture.width = 640 * layout.prescale;
      picture.height = 480 * layout.prescale;
    }
    overlay.style.width = layout.roomWidth + 'px';
    overlay.style.height = layout.roomHeight + 'px';
    showFrame();
  }
  const pictureContext = picture.getContext('2d');
  // Copies the game's frame to the picture, scaled by the whole factor without smoothing.
  function showFrame() {
    pictureContext.imageSmoothingEnabled = false;
    pictureContext.drawImage(canvas, 0, 0, picture.width, picture.height);
  }
  window.addEventListener('resize', layOut);
  document.addEventListener('fullscreenchange', layOut);
  layOut();

  // --- Input ---------------------------------------------------------------------------------
  // Keys go to the game's canvas, which takes the focus back after any click or tap that is not
  // on a control; Tab still reaches the controls.
  function focusGame() {
    canvas.focus({ preventScroll: true });
  }
  const isControl = (target) => target instanceof Element && target.closest('button') !== null;
  let pressing = null;  // the pointer holding the game's button
  document.addEventListener('pointerdown', (event) => {
    if (isControl(event.target)) return;
    event.preventDefault();
    focusGame();
    if (!started) {
      if (!startButton.hidden) start();
      return;
    }
    if (event.button === 2) {
      Module._tornelle_page_skip();
      return;
    }
    if (event.button !== 0 || pressing !== null) return;
    pressing = event.pointerId;
    Module._tornelle_page_press(1);
  });
  const release = (event) => {
    if (event.pointerId !== pressing) return;
    pressing = null;
    Module._tornelle_page_press(0);
  };
  document.addEventListener('pointerup', release);
  document.addEventListener('pointercancel', release);
  document.addEventListener('contextmenu', (event) => {
    if (!isControl(event.target)) event.preventDefault();
  });
  // Keys the game must not take (registered before the game's own listeners, so they run
  // first): Tab moves on to the page's controls, and Ctrl+Q, which quits the desktop game, would
  // only end the game in the tab for good.
  canvas.addEventListener('keydown', (event) => {
    if (event.key === 'Tab' || (event.ctrlKey && (event.key === 'q' || event.key === 'Q'))) event.stopImmediatePropagation();
  }, true);

  // --- Starting ------------------------------------------------------------------------------
  let started = false;
  let ready = false;
  let firstFrameMarked = false;
  function start() {
    if (started || !ready) return;
    started = true;
    overlay.classList.add('hidden');
    startButton.hidden = true;
    // The press lets the page play sound: SDL's audio context may start now.
    resumeAudio();
    focusGame();
    Module._tornelle_page_start();
    // Hidden before the start: the game begins paused, and a click goes on.
    if (document.hidden) Module._tornelle_page_visible(0);
  }
  startButton.addEventListener('click', start);

  // --- Background ----------------------------------------------------------------------------
  // A hidden or frozen page silences sound and music at once (no game frame runs to pause them)
  // and pauses the game; shown again, it shows the pause, and a click goes on.
  function audioContext() {
    return window.Module && Module.SDL2 && Module.SDL2.audioContext;
  }
  function resumeAudio() {
    const audio = audioContext();
    if (audio && audio.state === 'suspended') audio.resume();
  }
  function hide() {
    const audio = audioContext();
    if (audio && audio.state === 'running') audio.suspend();
    if (started && Module._tornelle_page_visible) Module._tornelle_page_visible(0);
  }
  function show() {
    if (started) {
      resumeAudio();
      if (Module._tornelle_page_visible) Module._tornelle_page_visible(1);
    }
  }
  document.addEventListener('visibilitychange', () => (document.hidden ? hide() : show()));
  window.addEventListener('pagehide', hide);
  document.addEventListener('freeze', hide);
  window.addEventListener('pageshow', (event) => {
    if (event.persisted && !document.hidden) show();
  });

  // --- The buttons ---------------------------------------------------------------------------
  function setFullScreen(on) {
    if (on && !document.fullscreenElement) stage.requestFullscreen().catch(() => {});
    if (!on && document.fullscreenElement) document.exitFullscreen().catch(() => {});
  }
  fullScreenButton.addEventListener('click', () => {
    setFullScreen(!document.fullscreenElement);
    focusGame();
  });
  muteButton.addEventListener('click', () => {
    // Before the start, the page's setting is what the game will start with.
    if (started) Module._tornelle_page_mute();
    else showMuted(!kept.muted);
    focusGame();
  });
  flashButton.addEventListener('click', () => {
    kept.flash = flashModes[(flashModes.indexOf(kept.flash) + 1) % flashModes.length];
    keep();
    showFlash();
    announce('The stop flash is ' + kept.flash + (started ? ' from the next game you load' : ''));
    focusGame();
  });
  skipButton.addEventListener('click', () => {
    if (started) Module._tornelle_page_skip();
    focusGame();
  });

  // --- What the game shows: the skip button during the story ---------------------------------
  function followGame() {
    const hidden = Module._tornelle_state() !== state.STORY;
    if (skipButton.hidden !== hidden) skipButton.hidden = hidden;
  }

  // --- The program -----------------------------------------------------------------------------
  // The browser's storage: a save asked for while one runs is made once that one is done.
  const storage = { saving: false, again: false, saves: 0 };
  function saveStorage() {
    if (storage.saving) {
      storage.again = true;
      return;
    }
    storage.saving = true;
    Module.FS.syncfs(false, (error) => {
      storage.saving = false;
      if (error) console.error('tornelle: cannot save to the browser storage:', error);
      else storage.saves += 1;
      if (storage.again) {
        storage.again = false;
        saveStorage();
      }
    });
  }

  window.Module = {
    canvas: canvas,
    arguments: programArguments(),
    // The WebAssembly that the page downloaded (with the others, for one progress bar).
    instantiateWasm(imports, receive) {
      downloads
        .then(({ wasm }) => WebAssembly.instantiate(wasm, imports))
        .then((result) => receive(result.instance, result.module))
        .catch((error) => fail(new Error('tornelle.wasm could not be started (' + error.message + ')')));
      return {};
    },
    preRun: [
      () => {
        const FS = Module.FS;
        FS.mkdir(contentFolder);
        Module.addRunDependency('content');
        downloads.then(({ content }) => {
          FS.writeFile(contentFolder + '/file.dat', content);
          Module.removeRunDependency('content');
        }, () => {});
        FS.mount(FS.filesystems.IDBFS, {}, homeFolder);
        Module.addRunDependency('storage');
        FS.syncfs(true, (error) => {
          if (error) console.error('tornelle: cannot read the browser storage:', error);
          Module.removeRunDependency('storage');
        });
      },
    ],
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    postMainLoop() {
      if (!started) return;
      showFrame();
      followGame();
      if (!firstFrameMarked && Module._tornelle_frames() > 0) {
        // The first game frame, marked for the browser's performance tools (and the benchmark).
        performance.mark('tornelle-first-frame');
        firstFrameMarked = true;
      }
    },
    // What the program tells the page (kit/web/web_page.cpp).
    tornellePage: {
      ready() {
        performance.mark('tornelle-ready');
        ready = true;
        progress.hidden = true;
        say('');
        startButton.hidden = false;
        if (document.activeElement === document.body || document.activeElement === null) startButton.focus();
        announce('Tornelle is ready. Press Start.');
      },
      ended(code) {
        overlay.classList.remove('hidden');
        progress.hidden = true;
        say(code === 0 ? 'The game has ended. Reload the page to play again.'
                       : 'The game could not start (see the browser console).');
        announce(message.textContent);
      },
      showMuted: showMuted,
      // What the game says for screen readers (shell/announcer.h).
      announce: announce,
      setFullScreen: setFullScreen,
      saveStorage: saveStorage,
      storage: storage,
    },
  };

  // The game's script, once downloaded, runs from memory.
  downloads.then(({ script }) => {
    const element = document.createElement('script');
    element.src = URL.createObjectURL(new Blob([script], { type: 'text/javascript' }));
    element.onerror = () => fail(new Error('tornelle.js could not be run'));
    document.body.appendChild(element);
  }, () => {});

  // The service worker keeps the game's files for the next visit and for playing offline.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('tornelle: no offline copy:', error.message));
  }
})();
