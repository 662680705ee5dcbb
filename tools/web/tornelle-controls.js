// The page's controls: skip, practice, today's game, pause, the volumes (a panel of music and effects
// steps), mute, flash and full screen (their settings kept by tornelle-settings.js), and the notices
// the page shows.
'use strict';
(function (tornelle) {
  const $ = (id) => document.getElementById(id);
  const stage = $('stage');
  const buttons = { skip: $('skip'), practice: $('practice'), daily: $('daily'), pause: $('pause'), volume: $('volume'), mute: $('mute'), flash: $('flash'),
                    fullScreen: $('fullscreen') };
  const game = () => (tornelle.started ? window.Module : null);

  // --- What the controls show -------------------------------------------------------------
  const settings = tornelle.settings;
  function showSettings() {
    const sound = settings.sound();
    buttons.mute.textContent = sound.muted ? 'Unmute' : 'Mute';
    buttons.mute.setAttribute('aria-pressed', sound.muted ? 'true' : 'false');
    $('music').textContent = String(sound.music);
    $('effects').textContent = String(sound.effects);
    buttons.flash.textContent = 'Flash: ' + settings.flash();
  }
  settings.shown = showSettings;
  showSettings();
  function showPaused(paused) {
    const label = paused ? 'Go on' : 'Pause';
    if (buttons.pause.textContent !== label) {
      buttons.pause.textContent = label;
      buttons.pause.setAttribute('aria-pressed', paused ? 'true' : 'false');
    }
  }

  // --- Full screen ---------------------------------------------------------------------------
  // Hidden where the browser has no full screen for the page's stage (phones' browsers, frames).
  const requestFull = stage.requestFullscreen || stage.webkitRequestFullscreen;
  const exitFull = document.exitFullscreen || document.webkitExitFullscreen;
  const fullScreenElement = () => document.fullscreenElement || document.webkitFullscreenElement || null;
  const fullScreenAvailable = typeof requestFull === 'function' && typeof exitFull === 'function' &&
                              (document.fullscreenEnabled || document.webkitFullscreenEnabled) === true;
  buttons.fullScreen.hidden = !fullScreenAvailable;
  function setFullScreen(on) {
    if (!fullScreenAvailable || on === !!fullScreenElement()) return;
    try {
      const asked = on ? requestFull.call(stage) : exitFull.call(document);
      if (asked && typeof asked.catch === 'function') asked.catch((error) => console.warn('tornelle: full screen:', error));
    } catch (error) {
      console.warn('tornelle: full screen:', error);
    }
  }

  // --- The controls --------------------------------------------------------------------------
  // Each control's failure is the console's: it never stops the page, nor counts as a failure to
  // load. Most give the keys back to the game afterwards.
  function control(button, handler, keepFocus = false) {
    button.addEventListener('click', (event) => {
      try {
        const result = handler(event);
        if (result && typeof result.catch === 'function') result.catch((error) => console.warn('tornelle: ' + button.id + ':', error));
      } catch (error) {
        console.warn('tornelle: ' + button.id + ':', error);
      }
      if (!keepFocus) tornelle.focusGame();
    });
  }
  control(buttons.skip, () => game() && game()._tornelle_page_skip());
  // Each tap chooses the next stage reached to practise from (the title says which); a tap on
  // the game then starts it.
  control(buttons.practice, () => game() && game()._tornelle_page_practice());
  // The day's game, the same for every player on a UTC day: as the game's D on the title.
  control(buttons.daily, () => game() && game()._tornelle_page_daily());
  control(buttons.pause, () => game() && game()._tornelle_page_pause());
  control(buttons.fullScreen, () => setFullScreen(!fullScreenElement()));
  control(buttons.mute, () => {
    // Before the start, what the game will start with.
    if (game()) game()._tornelle_page_mute();
    else settings.change({ muted: !settings.sound().muted });
  });
  control(buttons.flash, () => {
    const next = settings.nextFlash();
    if (game()) game()._tornelle_page_flash(next);
    tornelle.announce('The stop flash is ' + settings.flash());
  });

  // The volume panel: opened and closed by its control (or Escape), the music's and the effects'
  // steps as the game's volume keys give them.
  const panel = $('volumes');
  function openVolumes(open) {
    panel.hidden = !open;
    buttons.volume.setAttribute('aria-expanded', open ? 'true' : 'false');
  }
  control(buttons.volume, () => openVolumes(panel.hidden), true);
  panel.addEventListener('keydown', (event) => {
    if (event.key !== 'Escape') return;
    openVolumes(false);
    buttons.volume.focus();
  });
  function step(music, effects) {
    const sound = settings.sound();
    const clamp = (steps) => Math.max(0, Math.min(10, steps));
    if (game()) game()._tornelle_page_volume(music, effects);
    else settings.change({ music: clamp(sound.music + music), effects: clamp(sound.effects + effects) });
  }
  control($('music-down'), () => step(-1, 0), true);
  control($('music-up'), () => step(1, 0), true);
  control($('effects-down'), () => step(0, -1), true);
  control($('effects-up'), () => step(0, 1), true);

  // --- Notices -------------------------------------------------------------------------------
  // A notice at the top of the picture, said to screen readers as it appears, with a Close
  // control and maybe one more; each text only once.
  const noticed = new Set();
  tornelle.notice = (text, action) => {
    if (noticed.has(text)) return;
    noticed.add(text);
    const notice = document.createElement('div');
    notice.className = 'notice';
    notice.setAttribute('role', 'alert');
    const words = document.createElement('p');
    words.textContent = text;
    notice.appendChild(words);
    const add = (label, run) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = label;
      control(button, run);
      notice.appendChild(button);
    };
    if (action) add(action.label, action.run);
    add('Close', () => notice.remove());
    $('notices').appendChild(notice);
  };

  tornelle.controls = {
    // What the game says of its sound (kit/web/web_kit.cpp).
    showMuted: (muted) => settings.gameSays({ muted: !!muted }),
    showVolumes: (music, effects) => settings.gameSays({ music, effects }),
    showPaused: showPaused,
    setFullScreen: setFullScreen,
    // Makes button a control: its handler's failures in the console, the keys given back to the
    // game afterwards unless keepFocus.
    control: control,
    // The skip and pause controls, which only a running game has (the skip only in the story);
    // their place in the bar is kept meanwhile, so that the picture never moves.
    showSkip(shown) {
      if (buttons.skip.hidden === shown) buttons.skip.hidden = !shown;
    },
    // The practice control, on the title only.
    showPractice(shown) {
      if (buttons.practice.hidden === shown) buttons.practice.hidden = !shown;
    },
    // The day's game's control, on the title only.
    showDaily(shown) {
      if (buttons.daily.hidden === shown) buttons.daily.hidden = !shown;
    },
    showPause(shown) {
      if (buttons.pause.hidden === shown) buttons.pause.hidden = !shown;
    },
  };
})(self.tornelle = self.tornelle || {});
