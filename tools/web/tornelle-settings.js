// The settings the page keeps in the browser's storage for its controls (mute, the volumes and
// the flash): shown before the game starts and given to it, as options when it loads and, for
// what the player changed between its loading and the start, as the steps of the game's own keys
// at the start. What the player changes in this tab is kept key by key, so that two tabs never
// undo each other's changes.
'use strict';
(function (tornelle) {
  const storeKey = 'tornelle-page';
  const flashModes = ['full', 'soft', 'off'];
  const pageOptions = ['run'];
  function readKept() {
    try {
      const read = JSON.parse(localStorage.getItem(storeKey) || '{}');
      return read && typeof read === 'object' ? read : {};
    } catch (error) {
      return {};
    }
  }
  let kept = readKept();
  function keep(name, value) {
    kept = readKept();
    kept[name] = value;
    try {
      localStorage.setItem(storeKey, JSON.stringify(kept));
    } catch (error) {
      // Private browsing: the settings last for this visit.
    }
  }
  const volumeOf = (value) => (Number.isInteger(value) && value >= 0 && value <= 10 ? value : 10);
  // With no choice stored, a player whose system asks for less motion gets the soft flash.
  function flashMode() {
    if (flashModes.includes(kept.flash)) return kept.flash;
    return window.matchMedia && matchMedia('(prefers-reduced-motion: reduce)').matches ? 'soft' : 'full';
  }

  // The sound shown: what the game will start with, then (once it has started) what it has.
  const sound = { muted: false, music: 10, effects: 10 };
  // The sound the game has, as it last said, before the start (null before it has loaded).
  let gameSound = null;
  const settings = { shown: () => {} };  // shown(): the controls show the settings again
  function setSound(changes, byPlayer) {
    for (const [name, value] of Object.entries(changes)) {
      if (byPlayer && sound[name] !== value) keep(name, value);
      sound[name] = value;
    }
    settings.shown();
  }
  const keptSound = () => ({ muted: !!kept.muted, music: volumeOf(kept.music), effects: volumeOf(kept.effects) });
  Object.assign(sound, keptSound());
  // Another tab changed them: this one shows them, and its game starts with them.
  window.addEventListener('storage', (event) => {
    if (event.key !== storeKey) return;
    kept = readKept();
    if (!tornelle.started) setSound(keptSound(), false);
    else settings.shown();
  });

  Object.assign(settings, {
    sound: () => Object.assign({}, sound),
    flash: flashMode,
    flashIndex: () => flashModes.indexOf(flashMode()),
    // The player changed the sound before the start ({ muted }, { music, effects }).
    change: (changes) => setSound(changes, true),
    // The game says its sound ({ muted } or { music, effects }): once it has started, each is
    // the player's change.
    gameSays(changes) {
      if (tornelle.started) {
        setSound(changes, true);
        return;
      }
      gameSound = Object.assign(gameSound || Object.assign({}, sound), changes);
      // What the page gave no option for comes from the game's own settings file.
      const own = {};
      for (const name of Object.keys(changes)) if (kept[name] === undefined) own[name] = changes[name];
      setSound(own, false);
    },
    // The player chose the next flash: kept, and shown.
    nextFlash() {
      const next = flashModes[(flashModes.indexOf(flashMode()) + 1) % flashModes.length];
      keep('flash', next);
      settings.shown();
      return flashModes.indexOf(next);
    },
    // What the game must change at the start to have the sound shown: { mute, music, effects }
    // (mute: whether to switch it; music and effects: steps).
    atStart() {
      const has = gameSound || sound;
      return { mute: has.muted !== sound.muted, music: sound.music - has.music, effects: sound.effects - has.effects };
    },
    // The options the game loads with: these settings, the page's others (the board's), then the
    // address's (#mute&flash=soft, or #seed=5&press=2,4,6 for a scripted game), but for those the
    // page itself takes (#run=ID, a board's run to watch).
    programArguments(others = []) {
      const args = ['--flash', flashMode()];
      if (sound.muted) args.push('--mute');
      for (const name of ['music', 'effects'])
        if (kept[name] !== undefined) args.push('--' + name, String(sound[name]));
      args.push(...others);
      for (const [name, value] of new URLSearchParams(location.hash.slice(1))) {
        if (pageOptions.includes(name)) continue;
        args.push('--' + name);
        if (value !== '') args.push(value);
      }
      return args;
    },
  });
  tornelle.settings = settings;
})(self.tornelle = self.tornelle || {});
