// The page's script: sets up the program (Module) before tornelle.js loads, downloads the content
// with a progress bar, brings the player's scores and settings from the browser's storage, scales
// the canvas, starts the game on the player's click, and runs the full-screen and mute buttons.
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const stage = document.getElementById('stage');
  const overlay = document.getElementById('overlay');
  const message = document.getElementById('message');
  const progress = document.getElementById('progress');
  const muteButton = document.getElementById('mute');
  const fullScreenButton = document.getElementById('fullscreen');

  // Where the program finds what the page puts in its file system (shell/web_main.cpp): the
  // content, and the home folder that holds the scores and settings (kept in IndexedDB).
  const contentFolder = '/content';
  const homeFolder = '/home/web_user';

  function say(text) {
    message.textContent = text;
  }

  // The options of the page's address (#mute&flash=soft, or #seed=5&press=2,4,6 for a scripted
  // game) become the program's.
  function programArguments() {
    const args = [];
    for (const [name, value] of new URLSearchParams(location.hash.slice(1))) {
      args.push('--' + name);
      if (value !== '') args.push(value);
    }
    return args;
  }

  // The content, downloaded with its progress shown.
  async function download(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
    const total = Number(response.headers.get('Content-Length')) || 0;
    const reader = response.body.getReader();
    const chunks = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      received += value.length;
      if (total) progress.firstElementChild.style.width = Math.min(100, (100 * received) / total) + '%';
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }
  const content = download('file.dat');

  // The canvas at the largest whole factor of 640 x 480 in device pixels that fits the stage, so
  // every game pixel is a square of whole device pixels; smoothly shrunk where even 1x does not fit.
  function layOut() {
    const ratio = window.devicePixelRatio || 1;
    const width = stage.clientWidth * ratio;
    const height = stage.clientHeight * ratio;
    const whole = Math.floor(Math.min(width / 640, height / 480));
    const factor = whole >= 1 ? whole : Math.min(width / 640, height / 480);
    canvas.style.width = (640 * factor) / ratio + 'px';
    canvas.style.height = (480 * factor) / ratio + 'px';
    canvas.classList.toggle('shrunk', whole < 1);
  }
  window.addEventListener('resize', layOut);
  document.addEventListener('fullscreenchange', layOut);
  layOut();

  function setFullScreen(on) {
    if (on && !document.fullscreenElement) stage.requestFullscreen().catch(() => {});
    if (!on && document.fullscreenElement) document.exitFullscreen().catch(() => {});
  }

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

  // Keys go to the game while its canvas has the focus.
  function focusGame() {
    canvas.focus({ preventScroll: true });
  }
  canvas.addEventListener('mousedown', focusGame);
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  let started = false;
  function start() {
    if (started || !overlay.classList.contains('ready')) return;
    started = true;
    overlay.classList.add('hidden');
    // The click lets the page play sound: SDL's audio context may start now.
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') audio.resume();
    focusGame();
    Module._tornelle_page_start();
    // The first game frame, marked for the browser's performance tools (and the benchmark).
    Module.postMainLoop = () => {
      if (Module._tornelle_frames() === 0) return;
      performance.mark('tornelle-first-frame');
      Module.postMainLoop = null;
    };
  }
  overlay.addEventListener('click', start);

  // A hidden page pauses the game as a window losing the focus does; shown again, a click goes on.
  document.addEventListener('visibilitychange', () => {
    if (Module._tornelle_page_visible) Module._tornelle_page_visible(document.hidden ? 0 : 1);
  });

  fullScreenButton.addEventListener('click', () => {
    setFullScreen(!document.fullscreenElement);
    focusGame();
  });
  muteButton.addEventListener('click', () => {
    if (Module._tornelle_page_mute) Module._tornelle_page_mute();
    focusGame();
  });

  window.Module = {
    canvas: canvas,
    arguments: programArguments(),
    preRun: [
      () => {
        const FS = Module.FS;
        FS.mkdir(contentFolder);
        Module.addRunDependency('content');
        content.then(
          (bytes) => {
            FS.writeFile(contentFolder + '/file.dat', bytes);
            Module.removeRunDependency('content');
          },
          (error) => say('The game could not be downloaded.\n' + error.message)
        );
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
    // What the program tells the page (kit/web/web_page.cpp).
    tornellePage: {
      ready() {
        performance.mark('tornelle-ready');
        progress.style.visibility = 'hidden';
        say('Click to start');
        overlay.classList.add('ready');
      },
      ended(code) {
        overlay.classList.remove('hidden', 'ready');
        progress.style.visibility = 'hidden';
        say(code === 0 ? 'The game has ended. Reload the page to play again.'
                       : 'The game could not start (see the browser console).');
      },
      showMuted(muted) {
        muteButton.textContent = muted ? 'Unmute' : 'Mute';
      },
      setFullScreen: setFullScreen,
      saveStorage: saveStorage,
      storage: storage,
    },
  };
  window.addEventListener('error', (event) => {
    if (!started) say('The game could not start.\n' + event.message);
  });
})();
