// The page's layout: the controls' bar below the picture (its controls wrapping into rows) or
// beside it (in columns), whichever leaves the larger picture; the picture as large as the room
// allows at 4:3, crisp at whole factors of device pixels; the overlay, the notices and the volume
// panel placed in the room, so that every control stays on screen.
'use strict';
(function (tornelle) {
  const $ = (id) => document.getElementById(id);
  const stage = $('stage');
  const bar = $('bar');
  const picture = $('picture');
  const canvas = $('canvas');
  const wholeWithin = 0.95;
  const controlSize = 44;  // a control's smallest side, and a row's or column's step with the gap
  const gap = 8;
  const margin = 6;        // the bar's padding

  // Where the picture goes in a screen of width x height CSS pixels at this device pixel ratio,
  // with a bar of barHeight below it or barWidth beside it: the room is what the bar leaves, and
  // the picture fills it as far as 4:3 allows. Where a whole factor of device pixels comes within
  // 5 % of that it is used, every game pixel a square of device pixels; otherwise the picture is
  // scaled up by the largest whole factor without smoothing and the browser smooths the rest.
  function pictureLayout(width, height, ratio, barHeight, barWidth) {
    const fit = (w, h) => Math.max(0, Math.min(w / 640, h / 480));
    const below = fit(width, height - barHeight);
    const beside = fit(width - barWidth, height);
    const useBelow = below >= beside;
    const roomWidth = useBelow ? width : width - barWidth;
    const roomHeight = useBelow ? height - barHeight : height;
    const scale = Math.max(useBelow ? below : beside, 0.01);
    const devicePixels = scale * ratio;
    const whole = Math.floor(devicePixels);
    const crisp = whole >= 1 && whole / devicePixels >= wholeWithin;
    const shown = crisp ? whole / ratio : scale;
    return { below: useBelow, roomWidth, roomHeight, width: 640 * shown, height: 480 * shown, crisp,
             prescale: Math.max(1, Math.min(whole, 8)) };
  }

  // The bar laid out below the picture across the width, or beside it in as many rows as the
  // height holds; returns its height or width.
  function arrangeBar(below, width, height) {
    stage.classList.toggle('below', below);
    stage.classList.toggle('side', !below);
    if (below) {
      bar.style.gridTemplateRows = '';
      return bar.offsetHeight;
    }
    const rows = Math.max(1, Math.floor((height - 2 * margin + gap) / (controlSize + gap)));
    bar.style.gridTemplateRows = 'repeat(' + rows + ', auto)';
    return bar.offsetWidth;
  }

  let layout = null;
  function layOut() {
    const width = stage.clientWidth;
    const height = stage.clientHeight;
    const barHeight = arrangeBar(true, width, height);
    const barWidth = arrangeBar(false, width, height);
    layout = pictureLayout(width, height, window.devicePixelRatio || 1, barHeight, barWidth);
    arrangeBar(layout.below, width, height);
    picture.style.width = layout.width + 'px';
    picture.style.height = layout.height + 'px';
    picture.style.left = (layout.roomWidth - layout.width) / 2 + 'px';
    picture.style.top = (layout.roomHeight - layout.height) / 2 + 'px';
    picture.classList.toggle('crisp', layout.crisp);
    if (picture.width !== 640 * layout.prescale) {
      picture.width = 640 * layout.prescale;
      picture.height = 480 * layout.prescale;
    }
    // The overlay, the notices and the board's tables cover the room; the volume panel sits at
    // the bar's edge.
    for (const id of ['overlay', 'notices', 'board']) {
      $(id).style.width = layout.roomWidth + 'px';
      $(id).style.height = layout.roomHeight + 'px';
    }
    const volumes = $('volumes').style;
    volumes.right = layout.below ? margin + 'px' : barWidth + margin + 'px';
    volumes.bottom = layout.below ? barHeight + margin + 'px' : margin + 'px';
    volumes.maxWidth = layout.roomWidth - 2 * margin + 'px';
    showFrame();
  }

  // Copies the game's frame to the picture, scaled by the whole factor without smoothing; before
  // the game's first frame, the title picture drawn at build time.
  const pictureContext = picture.getContext('2d');
  const still = new Image();
  let gameShown = false;
  let copies = 0;
  function showFrame() {
    pictureContext.imageSmoothingEnabled = false;
    const source = gameShown ? canvas : still.complete && still.naturalWidth ? still : null;
    if (!source) return;
    pictureContext.drawImage(source, 0, 0, picture.width, picture.height);
    copies += 1;
  }
  still.onload = showFrame;
  still.src = 'tornelle-title.png';

  window.addEventListener('resize', layOut);
  document.addEventListener('fullscreenchange', layOut);
  document.addEventListener('webkitfullscreenchange', layOut);

  tornelle.layout = {
    layOut: layOut,
    // The game's canvas holds a new frame: the picture shows it.
    showGame() {
      gameShown = true;
      showFrame();
    },
    // How many times the picture was drawn, for the tests.
    copies: () => copies,
  };
})(self.tornelle = self.tornelle || {});
