// The page's script: starts the game once it is downloaded (tornelle-load.js) and the player's
// files are read (tornelle-storage.js), makes a tap anywhere the game's button, wakes a waiting
// game at the page's events, lets sound play from the first tap's end, silences and pauses the
// game in the background, tells screen readers what the game shows, starts the game with the
// board the page found (tornelle-board.js), and installs the service worker that keeps the game
// for offline play, offering a reload when a new version is ready.
'use strict';
(function (tornelle) {
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const overlay = $('overlay');
  const startButton = $('start');
  const announcer = $('announcer');
  const { downloads, fail } = tornelle.load;
  const controls = tornelle.controls;

  // Where the program finds what the page puts in its file system (shell/web_main.cpp): the
  // content, and the home folder that holds the scores, settings and replays.
  const contentFolder = '/content';
  const homeFolder = '/home/web_user';
  // The scene's states that the page follows (game/game_main.h).
  const state = { STORY: 40, TITLE: 50 };
  // The board's question that the page's name field answers (tornelle_board_question).
  const boardAsksName = 2;

  tornelle.started = false;
  tornelle.announce = (text) => {
    if (text) announcer.textContent = text;
  };
  // Keys go to the game's canvas, which takes the focus back after any click or tap that is not
  // on a control; Tab still reaches the controls.
  tornelle.focusGame = () => canvas.focus({ preventScroll: true });
  tornelle.layout.layOut();

  // --- Input ---------------------------------------------------------------------------------
  const isControl = (target) => target instanceof Element && target.closest('button, input, .notice, .ask, .panel, #volumes') !== null;
  // Where a pointer is in the game's 640 x 480 pixels, [-1, -1] off the picture.
  function gamePoint(event) {
    const box = $('picture').getBoundingClientRect();
    const x = Math.floor(((event.clientX - box.left) * 640) / box.width);
    const y = Math.floor(((event.clientY - box.top) * 480) / box.height);
    return x >= 0 && x < 640 && y >= 0 && y < 480 ? [x, y] : [-1, -1];
  }
  let pressing = null;  // the pointer holding the game's button
  document.addEventListener('pointerdown', (event) => {
    if (isControl(event.target)) return;
    event.preventDefault();
    tornelle.focusGame();
    if (!tornelle.started) {
      if (!startButton.hidden) start();
      return;
    }
    if (event.button === 2) {
      Module._tornelle_page_skip();
      return;
    }
    if (event.button !== 0 || pressing !== null) return;
    pressing = event.pointerId;
    Module._tornelle_page_press(1, ...gamePoint(event));
  });
  const release = (event) => {
    if (event.pointerId !== pressing) return;
    pressing = null;
    Module._tornelle_page_press(0, -1, -1);
  };
  document.addEventListener('pointerup', release);
  document.addEventListener('pointercancel', release);
  document.addEventListener('contextmenu', (event) => {
    if (!isControl(event.target)) event.preventDefault();
  });
  // Keys the game must not take (registered before the game's own listeners, so they run
  // first): Tab moves on to the page's controls, and Ctrl+Q, which quits the desktop game, would
  // only end the game in the tab for good. The others wake a game waiting for an event.
  canvas.addEventListener('keydown', (event) => {
    if (event.key === 'Tab' || (event.ctrlKey && (event.key === 'q' || event.key === 'Q'))) event.stopImmediatePropagation();
    else if (tornelle.started) Module._tornelle_page_wake();
  }, true);
  canvas.addEventListener('keyup', () => {
    if (tornelle.started) Module._tornelle_page_wake();
  }, true);

  // --- Sound ---------------------------------------------------------------------------------
  // Browsers let a page's audio start only at a tap's or click's end (touchend, pointerup,
  // click) or a key, never at its start: SDL's audio context is resumed at each of them. A
  // hidden page and a paused game keep it suspended: nothing plays, and the main thread is spared
  // the mixing of silence.
  let gamePaused = false;
  function audioContext() {
    return window.Module && Module.SDL2 && Module.SDL2.audioContext;
  }
  function resumeAudio() {
    const audio = audioContext();
    if (audio && audio.state === 'suspended' && !document.hidden && !gamePaused) audio.resume().catch(() => {});
  }
  function suspendAudio() {
    const audio = audioContext();
    if (audio && audio.state === 'running') audio.suspend().catch(() => {});
  }
  for (const type of ['touchend', 'pointerup', 'click', 'keydown']) document.addEventListener(type, resumeAudio, true);

  // --- Starting ------------------------------------------------------------------------------
  let ready = false;
  let firstFrameMarked = false;
  function start() {
    if (tornelle.started || !ready) return;
    tornelle.started = true;
    overlay.classList.add('hidden');
    startButton.hidden = true;
    controls.showPause(true);
    resumeAudio();
    tornelle.focusGame();
    // What the player changed since the game loaded, as the game's own keys would.
    const changes = tornelle.settings.atStart();
    if (changes.mute) Module._tornelle_page_mute();
    if (changes.music || changes.effects) Module._tornelle_page_volume(changes.music, changes.effects);
    Module._tornelle_page_flash(tornelle.settings.flashIndex());
    Module._tornelle_page_start();
    // Hidden before the start: the game begins paused, and a click goes on.
    if (document.hidden) Module._tornelle_page_visible(0);
  }
  startButton.addEventListener('click', start);

  // --- Background ----------------------------------------------------------------------------
  // A hidden or frozen page silences sound and music at once (no game frame runs to pause them)
  // and pauses the game; shown again, it shows the pause, and a click goes on.
  function hide() {
    suspendAudio();
    if (tornelle.started) Module._tornelle_page_visible(0);
  }
  function show() {
    if (tornelle.started) {
      resumeAudio();
      Module._tornelle_page_visible(1);
    }
  }
  document.addEventListener('visibilitychange', () => (document.hidden ? hide() : show()));
  window.addEventListener('pagehide', hide);
  document.addEventListener('freeze', hide);
  window.addEventListener('pageshow', (event) => {
    if (event.persisted && !document.hidden) show();
  });

  // --- What the game shows -------------------------------------------------------------------
  // After each run of the game's frames: the picture copied when a new frame was shown (a paused
  // game shows none), the skip control during the story, the practice and day's game controls on
  // the title (not while a run is watched), the name field while the board asks it, the pause
  // control's label, and the sound suspended while the game is paused.
  let presents = 0;
  function followGame() {
    const shown = Module._tornelle_presents();
    if (shown !== presents) {
      presents = shown;
      tornelle.layout.showGame();
    }
    controls.showSkip(Module._tornelle_state() === state.STORY);
    const onTitle = Module._tornelle_state() === state.TITLE && !tornelle.board.watching;
    controls.showPractice(onTitle);
    controls.showDaily(onTitle);
    tornelle.name.follow(Module._tornelle_board_question() === boardAsksName);
    const paused = Module._tornelle_paused() !== 0;
    controls.showPaused(paused);
    if (paused !== gamePaused) {
      gamePaused = paused;
      if (paused) suspendAudio();
      else resumeAudio();
    }
  }

  // --- The program ---------------------------------------------------------------------------
  window.Module = {
    canvas: canvas,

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
        tornelle.board.writeRun(FS);
        Module.addRunDependency('storage');
        tornelle.storage.fill(FS, homeFolder).catch((error) => console.error('tornelle: the player\'s files:', error))
          .then(() => Module.removeRunDependency('storage'));
      },
    ],
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    postMainLoop() {
      if (!tornelle.started) return;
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
        tornelle.load.done();
        $('progress').hidden = true;
        $('message').textContent = '';
        startButton.hidden = false;
        if (document.activeElement === document.body || document.activeElement === null) startButton.focus();
        tornelle.announce('Tornelle is ready. Press Start.');
      },
      ended(code) {
        tornelle.load.done();
        overlay.classList.remove('hidden');
        $('progress').hidden = true;
        $('how').hidden = true;
        const watched = tornelle.board.watching;
        if (watched) tornelle.board.forgetRun();  // a reload plays the game
        $('message').textContent = code !== 0 ? 'The game could not start (see the browser console).'
                                 : watched ? 'The replay has ended. Reload the page to play.'
                                           : 'The game has ended. Reload the page to play again.';
        tornelle.announce($('message').textContent);
      },
      showMuted: controls.showMuted,
      showVolumes: controls.showVolumes,
      // What the game says for screen readers (shell/announcer.h).
      announce: tornelle.announce,
      setFullScreen: controls.setFullScreen,
      saveStorage: tornelle.storage.save,
      storage: tornelle.storage,
    },
  };

  // The game's script, once downloaded and once the page knows its board, runs from memory, with
  // the options of the settings as they are then.
  Promise.all([downloads, tornelle.board.ready]).then(([{ script }]) => {
    Module.arguments = tornelle.settings.programArguments(tornelle.board.programArguments());
    const element = document.createElement('script');
    element.src = URL.createObjectURL(new Blob([script], { type: 'text/javascript' }));
    element.onerror = () => fail(new Error('tornelle.js could not be run'));
    document.body.appendChild(element);
  }, () => {});

  // --- The offline copy and updates ----------------------------------------------------------
  // The service worker keeps the game's files for the next visit and for playing offline. When
  // it holds another version than the one playing, the page offers a reload and never reloads by
  // itself.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.addEventListener('message', (event) => {
      const version = event.data && event.data.tornelleVersion;
      if (typeof version !== 'string') return;
      downloads.then((loaded) => {
        if (version !== loaded.version)
          tornelle.notice('A new version is ready — reload', { label: 'Reload', run: () => location.reload() });
      }, () => {});
    });
    navigator.serviceWorker.register('sw.js').then(() => navigator.serviceWorker.ready).then((registration) => {
      if (registration.active) registration.active.postMessage('tornelle-version');
    }).catch((error) => console.warn('tornelle: no offline copy:', error.message));
  }
})(self.tornelle = self.tornelle || {});
