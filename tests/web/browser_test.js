// The browser build's page in Debian's chromium, headless, served from 127.0.0.1: the picture's
// size on phones and laptops, the title and the first story pages drawn as the desktop draws them
// (the same tolerance as the screenshot tests), taps and the keyboard, the pause and silence of a
// hidden tab, the mute button, the offline copy, failed downloads and their retry, what screen
// readers get, and a won game's score kept in the browser's storage over a reload.
//   node tests/web/browser_test.js WEB_BUILD DESKTOP_BUILD [NAME]      (make web-test)
// NAME runs only the tests whose name holds it (while working on one).
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const page = require('../../tools/web/page_driver.js');

const root = path.resolve(__dirname, '..', '..');
const [webBuild, desktopBuild, only] = process.argv.slice(2);
if (!webBuild || !desktopBuild) {
  console.error('usage: node tests/web/browser_test.js WEB_BUILD DESKTOP_BUILD');
  process.exit(2);
}
const { TITLE, STORY, ALL_CLEAR, START_PROMPT, SPINNING } = page.states;

// A frame of the shipped game drawn by the desktop build's tornelle-replay (SDL's offscreen
// driver, as the reference images are drawn), in a game folder that may already hold scores.
// The browser has no system fonts, so neither has the desktop here: the dialogue, whose face is
// the system's Japanese one where there is one, is drawn with the game's own font in both.
function desktopShot(folder, presses, frame) {
  const shot = path.join(folder, 'shot-' + frame + '.png');
  childProcess.execFileSync(path.join(desktopBuild, 'tornelle-replay'),
    ['--dir', folder, '--seed', '1', '--press', presses.join(','), '--frames', String(frame),
     '--shot', frame + ':' + shot, '--system-fonts', 'off'], { stdio: ['ignore', 'ignore', 'inherit'] });
  return shot;
}

// A scratch game folder that sees the shipped content.
function gameFolder() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tornelle-web-test-'));
  fs.symlinkSync(path.join(root, 'file'), path.join(folder, 'file'));
  return folder;
}

// Checks that the frame captured in the page looks like a picture: a pixel differs when a
// channel is off by more than 8, and at most 0.5 % of them may (tests/screenshot_test.cpp).
// The title's block of records and practice keys, which the program draws over the scene and a
// desktop shot (a watched replay) does not: the titles are compared around it.
const TITLE_RECORDS = { x1: 200, y1: 360, x2: 500, y2: 480 };

async function expectPicture(tab, png, what, ignored = null) {
  const differing = await page.differingPixels(tab, fs.readFileSync(png), ignored);
  const allowed = (640 * 480) / 200;
  if (differing > allowed) throw new Error(what + ': ' + differing + ' pixels differ from ' + png);
  return what + ' (' + differing + ' pixels off)';
}

const tests = [
  ['the picture fills the room as far as 4:3 allows, crisp at whole device factors, every control on screen', async (browser) => {
    // viewport width, height, device pixel ratio -> the picture's size in CSS pixels, whether
    // it is a whole factor of device pixels, and whether the controls are below it
    const cases = [
      [390, 844, 3, 390, 292.5, false, true],       // a portrait phone: full width, controls below
      [844, 390, 3, 520, 390, false, false],        // the same turned: full height, controls beside
      [412, 915, 2.625, 412, 309, false, true],
      [360, 640, 3, 360, 270, false, true],         // a small phone
      [320, 568, 2, 320, 240, true, true],          // the smallest: 1x is a whole factor
      [1366, 768, 1, 1024, 768, false, false],      // a laptop
      [1920, 955, 1, 1273.3, 955, false, false],    // a maximised 1080p window
      [1280, 600, 1.5, 800, 600, false, false],
      [1300, 1040, 1, 1280, 960, true, true],       // 2x comes within 5 % of the room: crisp
      [700, 600, 1, 700, 525, false, true],
    ];
    // During the story, where the most controls show (Skip and Pause among them). A phone's
    // viewport and a laptop's differ in touch, which reloads the page: the story is reached again.
    const tab = await page.open(browser);
    let phone = null;
    const seen = [];
    for (const [width, height, ratio, expectWidth, expectHeight, crisp, below] of cases) {
      await tab.setViewport({ width, height, deviceScaleFactor: ratio, isMobile: ratio > 2, hasTouch: ratio > 2 });
      if (phone !== ratio > 2) {
        phone = ratio > 2;
        await page.waitUntilReady(tab);
        await page.start(tab);
        await page.clickCanvas(tab);
        await page.waitFor(tab, (s) => s.state === STORY);
        await tab.waitForFunction(() => !document.getElementById('skip').hidden);
      }
      await tab.waitForFunction((w) => window.innerWidth === w, {}, width);
      await tab.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      // The controls shown, with the volume panel open, and the picture.
      const shown = await tab.evaluate(async () => {
        const rect = (element) => {
          const r = element.getBoundingClientRect();
          return { id: element.id, left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
        };
        const seenControls = () => [...document.querySelectorAll('#bar button, #volumes button')]
          .filter((b) => !b.closest('[hidden]') && getComputedStyle(b).visibility === 'visible').map(rect);
        document.getElementById('volume').click();
        await new Promise((resolve) => requestAnimationFrame(resolve));
        const controls = seenControls();
        document.getElementById('volume').click();
        const bar = rect(document.getElementById('bar'));
        const picture = rect(document.getElementById('picture'));
        return { picture, controls, crisp: document.getElementById('picture').classList.contains('crisp'),
                 below: bar.top >= picture.bottom - 0.5, beside: bar.left >= picture.right - 0.5 };
      });
      const { picture } = shown;
      const what = width + 'x' + height + '@' + ratio + ': ' + JSON.stringify(picture);
      if (Math.abs(picture.width - expectWidth) > 1 || Math.abs(picture.height - expectHeight) > 1) throw new Error(what);
      if (shown.crisp !== crisp) throw new Error(what + ': crisp should be ' + crisp);
      if (below ? !shown.below : !shown.beside) throw new Error(what + ': the controls should be ' + (below ? 'below' : 'beside'));
      if (picture.left < -0.5 || picture.top < -0.5 || picture.right > width + 0.5 || picture.bottom > height + 0.5)
        throw new Error(what + ': the picture leaves the screen');
      const ids = shown.controls.map((c) => c.id);
      for (const id of ['skip', 'pause', 'volume', 'mute', 'flash', 'fullscreen', 'music-down', 'effects-up'])
        if (!ids.includes(id)) throw new Error(what + ': #' + id + ' is not shown');
      for (const c of shown.controls) {
        if (c.left < -0.5 || c.top < -0.5 || c.right > width + 0.5 || c.bottom > height + 0.5)
          throw new Error(what + ': #' + c.id + ' leaves the screen: ' + JSON.stringify(c));
        if (Math.min(c.width, c.height) < 44) throw new Error(what + ': #' + c.id + ' is smaller than 44 px');
        const overlaps = c.left < picture.right && c.right > picture.left && c.top < picture.bottom && c.bottom > picture.top;
        if (overlaps && !c.id.includes('-')) throw new Error(what + ': #' + c.id + ' covers the picture');
      }
      seen.push(width + 'x' + height + '@' + ratio + ' -> ' + picture.width.toFixed(1) + 'x' + picture.height.toFixed(1));
    }
    await tab.close();
    return seen.join(', ') + '; ' + 'every control on screen';
  }],

  ['the title and the second and third story pages look as the desktop draws them', async (browser) => {
    const tab = await page.open(browser);
    await page.start(tab);
    const title = await page.captureWhen(tab, (s) => s.state === TITLE && s.frames % 60 >= 2 && s.frames % 60 < 28);
    const results = [await expectPicture(tab, path.join(root, 'tests/references/title.png'), 'title (reference)',
                                         TITLE_RECORDS)];
    const folder = gameFolder();
    results.push(await expectPicture(tab, desktopShot(folder, [], title.frames), 'title at frame ' + title.frames,
                                     TITLE_RECORDS));

    // Real clicks on the canvas: the title, then the story's pages. The first page carries the
    // shell's skip hint, drawn over the frame after the one a desktop shot holds: the second and
    // third are compared.
    for (let storyPage = 0; storyPage < 3; ++storyPage) {
      await page.clickCanvas(tab);
      const shown = await page.waitFor(tab, (s) => s.state === STORY && s.storyPage === storyPage);
      if (storyPage === 0) continue;
      const story = await page.captureWhen(tab, (s) => s.frames >= shown.frames + 20);
      // The page's picture depends only on the page shown and the frame (the cook's animation),
      // so the desktop replay presses at any frame before that page appeared.
      const desktopPresses = [2, 4, 6].slice(0, storyPage + 1);
      results.push(await expectPicture(tab, desktopShot(folder, desktopPresses, story.frames),
                                       'story page ' + (storyPage + 1) + ' at frame ' + story.frames));
    }
    fs.rmSync(folder, { recursive: true, force: true });
    await tab.close();
    return results.join(', ');
  }],

  ['a hidden tab pauses the game; shown again, a click resumes it without counting', async (browser) => {
    const tab = await page.open(browser);
    await page.start(tab);
    await page.clickCanvas(tab);
    const before = await page.waitFor(tab, (s) => s.state === STORY);
    await page.setHidden(tab, true);
    const paused = await page.waitFor(tab, (s) => s.paused);
    await new Promise((resolve) => setTimeout(resolve, 500));
    const still = await page.status(tab);
    if (still.frames !== paused.frames) throw new Error('frames ran while hidden: ' + paused.frames + ' -> ' + still.frames);
    await page.setHidden(tab, false);
    await page.clickCanvas(tab);
    const resumed = await page.waitFor(tab, (s) => !s.paused && s.frames > still.frames + 10);
    if (resumed.storyPage !== before.storyPage) throw new Error('the click that resumed turned the page');
    await tab.close();
    return 'paused at frame ' + paused.frames + ', resumed on story page ' + (resumed.storyPage + 1);
  }],

  ['the mute and flash buttons are kept over a reload and shown before the start', async (browser) => {
    const tab = await page.open(browser);
    await page.start(tab);
    const saves = (await page.status(tab)).saves;
    await tab.click('#mute');
    await tab.waitForFunction(() => document.getElementById('mute').textContent === 'Unmute');
    await page.waitFor(tab, (s) => s.saves > saves);  // the settings file, saved to the storage
    await tab.click('#flash');  // full -> soft, kept by the page as the mute is
    await page.open(browser, '', tab);
    const label = await tab.evaluate(() => document.getElementById('mute').textContent);
    if (label !== 'Unmute') throw new Error('after the reload the button says ' + label);
    const flash = await tab.evaluate(() => document.getElementById('flash').textContent);
    if (flash !== 'Flash: soft') throw new Error('after the reload the flash button says ' + flash);
    await tab.click('#flash');
    await tab.click('#flash');  // back to full for the tests that follow
    await page.start(tab);
    const before = (await page.status(tab)).saves;
    await tab.click('#mute');
    await tab.waitForFunction(() => document.getElementById('mute').textContent === 'Mute');
    await page.waitFor(tab, (s) => s.saves > before);  // kept, for the tests that follow
    await tab.close();
    return 'muted, reloaded muted, unmuted';
  }],

  ['a tap on the black around the picture plays, and a Skip button skips the story by touch', async (browser) => {
    const tab = await browser.newPage();
    await tab.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await tab.evaluateOnNewDocument(() => {
      window.tornelleStatus = () => ({ frames: Module._tornelle_frames(), state: Module._tornelle_state(),
                                       storyPage: Module._tornelle_story_page(), paused: Module._tornelle_paused() !== 0 });
    });
    await tab.goto(page.url() + '#seed=3');
    await page.waitUntilReady(tab);
    const tapOn = async (selector) => {
      const box = await (await tab.$(selector)).boundingBox();
      await tab.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    };
    const picture = await (await tab.$('#picture')).boundingBox();
    const black = [picture.x + picture.width / 2, picture.y / 2];  // above the picture, in the letterbox
    await tapOn('#start');
    await page.waitFor(tab, (s) => s.state === TITLE);
    await tab.touchscreen.tap(...black);
    await page.waitFor(tab, (s) => s.state === STORY);
    await tab.waitForFunction(() => !document.getElementById('skip').hidden);
    await tapOn('#skip');
    await page.waitFor(tab, (s) => s.state === START_PROMPT);
    await tab.touchscreen.tap(...black);
    await page.waitFor(tab, (s) => s.state === SPINNING);
    await new Promise((resolve) => setTimeout(resolve, 300));
    await tab.touchscreen.tap(...black);
    const stopped = await page.waitFor(tab, (s) => s.state !== SPINNING);
    if (!(await tab.evaluate(() => document.getElementById('skip').hidden))) throw new Error('Skip shows after the story');
    await tab.close();
    return 'the cursor stopped (state ' + stopped.state + ') by a tap at ' + black.map(Math.round).join(', ');
  }],

  ['the keyboard alone starts and plays, whatever was clicked; Tab reaches every control', async (browser) => {
    const tab = await page.open(browser);
    await tab.evaluate(() => document.activeElement.blur());
    const reached = [];
    for (let i = 0; i < 8; ++i) {
      await tab.keyboard.press('Tab');
      reached.push(await tab.evaluate(() => document.activeElement.id));
    }
    for (const id of ['start', 'canvas', 'fullscreen', 'mute', 'flash'])
      if (!reached.includes(id)) throw new Error('Tab never reached #' + id + ': ' + reached.join(' '));
    await tab.focus('#start');
    await tab.keyboard.press('Enter');
    await page.waitFor(tab, (s) => s.state === TITLE);
    await tab.keyboard.press('Space');
    const story = await page.waitFor(tab, (s) => s.state === STORY);
    // A click beside the picture is a press too, and the keys still reach the game after it.
    await tab.mouse.click(5, 5);
    await page.waitFor(tab, (s) => s.storyPage === story.storyPage + 1);
    await new Promise((resolve) => setTimeout(resolve, 100));
    await tab.keyboard.press('Enter');
    await page.waitFor(tab, (s) => s.storyPage === story.storyPage + 2);
    // A page button takes the focus for a moment: the game neither pauses nor loses the keys.
    await tab.click('#flash');
    await tab.keyboard.press('Space');
    const after = await page.waitFor(tab, (s) => s.storyPage === story.storyPage + 3 || s.paused);
    if (after.paused) throw new Error('a page button paused the game');
    // Ctrl+Q, which quits the desktop game, leaves the tab's game running.
    await tab.keyboard.down('Control');
    await tab.keyboard.press('KeyQ');
    await tab.keyboard.up('Control');
    const later = await page.waitFor(tab, (s) => s.frames > after.frames + 30);
    if (await tab.evaluate(() => !document.getElementById('overlay').classList.contains('hidden')))
      throw new Error('Ctrl+Q ended the game');
    // Full screen holds the picture, as large as the screen allows, and the buttons.
    await tab.click('#fullscreen');
    await tab.waitForFunction(() => document.fullscreenElement && document.fullscreenElement.id === 'stage', { timeout: 5000 });
    await tab.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const full = await tab.evaluate(() => {
      const bar = document.getElementById('bar');
      const box = bar.getBoundingClientRect();
      return { inside: document.fullscreenElement.contains(bar), barHeight: box.height, barWidth: box.width,
               picture: document.getElementById('picture').getBoundingClientRect().width };
    });
    if (!full.inside || full.barHeight < 44 || full.barWidth < 44) throw new Error('full screen hides the buttons: ' + JSON.stringify(full));
    await tab.click('#fullscreen');
    await tab.waitForFunction(() => !document.fullscreenElement, { timeout: 5000 });
    if (later.paused) throw new Error('paused');
    await tab.click('#flash');
    await tab.click('#flash');  // soft -> off -> full again, for the tests that follow
    await tab.close();
    return 'Tab reached ' + [...new Set(reached)].join(', ');
  }],

  ['a hidden tab is silent within half a second; a start pressed after hiding begins the game', async (browser) => {
    const tab = await page.open(browser);
    await page.setHidden(tab, true);
    await page.setHidden(tab, false);
    await page.start(tab);
    const playing = await page.waitFor(tab, (s) => s.frames > 10);
    if (playing.paused) throw new Error('the game began paused');
    const audioState = () => tab.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');
    const before = await audioState();
    await page.setHidden(tab, true);
    const hiddenAt = Date.now();
    await tab.waitForFunction(() => !Module.SDL2.audioContext || Module.SDL2.audioContext.state === 'suspended', { timeout: 500 });
    const silentAfter = Date.now() - hiddenAt;
    await page.waitFor(tab, (s) => s.paused);
    await page.setHidden(tab, false);
    const back = await page.status(tab);
    if (!back.paused) throw new Error('shown again, the game is not on its pause');
    await page.clickCanvas(tab);
    await page.waitFor(tab, (s) => !s.paused);
    const after = await audioState();
    await tab.close();
    return 'audio ' + before + ' -> suspended in ' + silentAfter + ' ms -> ' + after;
  }],

  ['a second visit downloads almost nothing, and the game plays offline', async (browser) => {
    const tab = await page.open(browser);
    await tab.waitForFunction(() => navigator.serviceWorker.controller !== null ||
                                     navigator.serviceWorker.ready.then(() => true), { timeout: 30000 });
    await tab.evaluate(() => navigator.serviceWorker.ready);
    const served = page.bytesServed();
    await page.open(browser, '', tab);
    const second = page.bytesServed() - served;
    const controlled = await tab.evaluate(() => navigator.serviceWorker.controller !== null);
    if (!controlled) throw new Error('the second visit is not served by the service worker');
    if (second >= 50 * 1024) throw new Error('the second visit took ' + second + ' bytes from the server');
    await tab.setOfflineMode(true);
    try {
      await page.open(browser, '', tab);
      await page.start(tab);
      await page.clickCanvas(tab);
      await page.waitFor(tab, (s) => s.state === STORY);
    } finally {
      await tab.setOfflineMode(false);
    }
    await tab.close();
    return 'the second visit took ' + second + ' bytes; offline, the game started and played';
  }],

  ['a download cut short says what failed, and Retry recovers', async (browser) => {
    const results = [];
    for (const name of ['tornelle.wasm', 'file.dat']) {
      const context = await browser.createBrowserContext();  // no service worker, no cache yet
      const tab = await context.newPage();
      await tab.setViewport({ width: 1300, height: 1040 });
      await tab.evaluateOnNewDocument(() => { window.tornelleStatus = () => ({ frames: Module._tornelle_frames() }); });
      const whole = fs.readFileSync(path.join(webBuild, name));
      let cut = true;
      await tab.setRequestInterception(true);
      tab.on('request', (request) => {
        if (cut && request.url().endsWith('/' + name))
          request.respond({ status: 200, contentType: 'application/octet-stream', body: whole.subarray(0, whole.length >> 1) });
        else request.continue();
      });
      await tab.goto(page.url());
      await tab.waitForFunction(() => !document.getElementById('retry').hidden, { timeout: 30000 });
      const said = await tab.evaluate(() => document.getElementById('message').textContent);
      if (!said.includes(name)) throw new Error('the message does not name ' + name + ': ' + said);
      cut = false;
      await tab.click('#retry');
      await page.waitUntilReady(tab);
      await page.start(tab);
      await context.close();
      results.push(name + ': "' + said.split('\n')[0] + '"');
    }
    return results.join('; ');
  }],

  ['screen readers find the start button and the game, and hear a Great', async (browser) => {
    const replay = page.readReplay(path.join(root, 'tests/web/won_game.replay'));
    const tab = await page.open(browser, '#seed=' + replay.seed + '&press=' + replay.press.join(','));
    const tree = await tab.accessibility.snapshot({ interestingOnly: false });
    const names = [];
    const walk = (node) => {
      names.push(node.role + ':' + node.name);
      for (const child of node.children || []) walk(child);
    };
    walk(tree);
    if (!names.includes('button:Click to start')) throw new Error('no start button in ' + names.join(' | '));
    if (!names.some((name) => name.includes('Tornelle, the game'))) throw new Error('the game has no name');
    await page.start(tab);
    const heard = [];
    await tab.exposeFunction('tornelleHeard', (text) => heard.push(text));
    await tab.evaluate(() => {
      const live = document.getElementById('announcer');
      new MutationObserver(() => window.tornelleHeard(live.textContent)).observe(live, { childList: true, characterData: true, subtree: true });
    });
    await page.waitFor(tab, () => heard.some((text) => text.startsWith('Great!')), 60000);
    await tab.close();
    return 'heard ' + heard.length + ' announcements, among them "' + heard.find((text) => text.startsWith('Great!')) + '"';
  }],

  ['a won game played in the page keeps its score over a reload', async (browser) => {
    const replay = page.readReplay(path.join(root, 'tests/web/won_game.replay'));
    const tab = await page.open(browser, '#seed=' + replay.seed + '&press=' + replay.press.join(','));
    await page.start(tab);
    const saves = (await page.status(tab)).saves;
    const won = await page.waitFor(tab, (s) => s.state === ALL_CLEAR, 4 * replay.frames / 60 * 1000 + 30000);
    await page.waitFor(tab, (s) => s.saves > saves);
    await page.open(browser, '', tab);  // the same address without the script: a plain reload
    await page.start(tab);
    const kept = await tab.evaluate(() => {
      const bytes = Module.FS.readFile('/home/web_user/.local/share/tornelle/score.dat');
      return new DataView(bytes.buffer, bytes.byteOffset).getInt32(0, true);
    });
    if (kept !== replay.score) throw new Error('the best score after the reload is ' + kept + ', not ' + replay.score);
    const title = await page.captureWhen(tab, (s) => s.state === TITLE && s.frames >= 2);
    // The desktop's title after the same game: the won game replayed, then the title drawn.
    const folder = gameFolder();
    childProcess.execFileSync(path.join(desktopBuild, 'tornelle-replay'),
      ['--dir', folder, '--seed', String(replay.seed), '--press', replay.press.join(','),
       '--frames', String(replay.frames)], { stdio: ['ignore', 'ignore', 'inherit'] });
    const result = await expectPicture(tab, desktopShot(folder, [], title.frames), 'the title with the new score',
                                       TITLE_RECORDS);
    fs.rmSync(folder, { recursive: true, force: true });
    await tab.close();
    return 'won at frame ' + won.frames + ' with ' + kept + '; ' + result;
  }],
];

page.runAndExit(webBuild, tests, only);
