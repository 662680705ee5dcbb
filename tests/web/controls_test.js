// The page's controls and comfort in Debian's chromium, headless, served from 127.0.0.1: full
// screen where the browser has none or refuses it, the reduced-motion flash and a flash change
// applied at once, pause and volumes by touch, the title and how to play before the first tap, a
// paused page that draws nothing, sound let in by a tap's end, and the practice control.
//   node tests/web/controls_test.js WEB_BUILD [NAME]      (make web-test)
'use strict';
const fs = require('fs');
const path = require('path');
const page = require('../../tools/web/page_driver.js');

const root = path.resolve(__dirname, '..', '..');
const [webBuild, only] = process.argv.slice(2);
if (!webBuild) {
  console.error('usage: node tests/web/controls_test.js WEB_BUILD [NAME]');
  process.exit(2);
}
const { STORY, TITLE, START_PROMPT } = page.states;
const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const text = (tab, id) => tab.evaluate((name) => document.getElementById(name).textContent, id);
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// A phone's tab in a fresh browser context, the page loaded.
async function phoneTab(browser) {
  const context = await browser.createBrowserContext();
  const tab = await page.newTab(context);
  await tab.setViewport(phone);
  await page.open(context, '', tab);
  return { context, tab };
}
async function tapOn(tab, selector) {
  const box = await (await tab.$(selector)).boundingBox();
  await tab.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

const tests = [
  ['full screen: hidden where the browser has none, and its failure never a failed load', async (browser) => {
    // what the browser does -> whether the control shows
    const cases = [
      ['no element full screen', () => {
        delete Element.prototype.requestFullscreen;
        delete Element.prototype.webkitRequestFullscreen;
        Object.defineProperty(Document.prototype, 'fullscreenEnabled', { get: () => false });
      }, false],
      ['full screen throws', () => {
        Element.prototype.requestFullscreen = function () { throw new TypeError('stage.requestFullscreen is not a function'); };
      }, true],
      ['full screen refused', () => {
        Element.prototype.requestFullscreen = () => Promise.reject(new TypeError('Permissions check failed'));
      }, true],
    ];
    const results = [];
    for (const [what, browserHas, shown] of cases) {
      const context = await browser.createBrowserContext();
      const tab = await page.newTab(context);
      await tab.evaluateOnNewDocument(browserHas);
      await page.open(context, '', tab);
      const visible = await tab.evaluate(() => getComputedStyle(document.getElementById('fullscreen')).display !== 'none');
      if (visible !== shown) throw new Error(what + ': the full screen control ' + (visible ? 'shows' : 'is hidden'));
      // Pressed before the start (a failure then was taken for a failed load), then F11 in play.
      if (shown) await tab.click('#fullscreen');
      await wait(300);
      if (!(await tab.evaluate(() => document.getElementById('retry').hidden))) throw new Error(what + ': ' + await text(tab, 'message'));
      await page.start(tab);
      await tab.keyboard.press('F11');
      if (shown) await tab.click('#fullscreen');
      const before = await page.status(tab);
      await page.clickCanvas(tab);
      await page.waitFor(tab, (s) => s.state === STORY && s.frames > before.frames + 10);
      const failed = await tab.evaluate(() => !document.getElementById('retry').hidden ||
                                              !document.getElementById('overlay').classList.contains('hidden'));
      if (failed || tab.errors.length) throw new Error(what + ': ' + (await text(tab, 'message')) + ' ' + tab.errors.join(' | '));
      await context.close();
      results.push(what + ': ' + (shown ? 'shown, its failure in the console' : 'hidden'));
    }
    return results.join('; ');
  }],

  ['with less motion asked for and no choice kept the flash starts soft; a change applies at once', async (browser) => {
    // motion asked for, flash kept -> the flash shown and its opacity in the game
    const cases = [
      ['reduce', null, 'soft', 85],
      ['no-preference', null, 'full', 255],
      ['reduce', 'full', 'full', 255],
    ];
    const results = [];
    for (const [motion, keptFlash, flash, opacity] of cases) {
      const context = await browser.createBrowserContext();
      const tab = await page.newTab(context);
      await tab.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: motion }]);
      if (keptFlash) await tab.evaluateOnNewDocument((kept) => localStorage.setItem('tornelle-page', JSON.stringify({ flash: kept })), keptFlash);
      await page.open(context, '', tab);
      const label = await text(tab, 'flash');
      if (label !== 'Flash: ' + flash) throw new Error(motion + ', kept ' + keptFlash + ': the control says ' + label);
      const started = await page.start(tab);
      if (started.flash !== opacity) throw new Error(motion + ', kept ' + keptFlash + ': the game flashes at ' + started.flash);
      results.push(motion + (keptFlash ? ' kept ' + keptFlash : '') + ' -> ' + flash);
      if (motion === 'reduce' && !keptFlash) {
        // soft -> off, in the game at once, and kept over the asked-for motion at the next visit.
        await tab.click('#flash');
        const changed = await page.waitFor(tab, (s) => s.flash === 0, 2000);
        await page.open(context, '', tab);
        if ((await text(tab, 'flash')) !== 'Flash: off') throw new Error('the change was not kept: ' + await text(tab, 'flash'));
        results.push('changed to off at frame ' + changed.frames + ' and kept');
      }
      await context.close();
    }
    return results.join('; ');
  }],

  ['touch players pause and change the volumes, kept as mute is', async (browser) => {
    const { context, tab } = await phoneTab(browser);
    await tapOn(tab, '#start');
    await page.waitFor(tab, (s) => s.frames > 5);
    await tapOn(tab, '#pause');
    const paused = await page.waitFor(tab, (s) => s.paused);
    await wait(500);
    if ((await page.status(tab)).frames !== paused.frames) throw new Error('frames ran while paused');
    if ((await text(tab, 'pause')) !== 'Go on') throw new Error('the pause control says ' + await text(tab, 'pause'));
    await tapOn(tab, '#pause');
    await page.waitFor(tab, (s) => !s.paused && s.frames > paused.frames + 10);
    await tapOn(tab, '#volume');
    const saves = (await page.status(tab)).saves;
    await tapOn(tab, '#music-down');
    await tapOn(tab, '#music-down');
    await tapOn(tab, '#effects-up');  // at its top already: stays 10
    await tab.waitForFunction(() => document.getElementById('music').textContent === '8', { timeout: 5000 });
    await page.waitFor(tab, (s) => s.saves > saves);
    const settings = (await page.localFiles(tab))['.config/tornelle/settings.ini'] || '';
    if (!/^music=8$/m.test(settings) || /^effects=(?!10$)/m.test(settings)) throw new Error('the settings file says ' + JSON.stringify(settings));
    // Shown before the next start, and the game starts with them.
    await page.open(context, '', tab);
    const shown = [await text(tab, 'music'), await text(tab, 'effects')];
    if (shown.join() !== '8,10') throw new Error('after a reload the volumes show ' + shown.join(', '));
    await context.close();
    return 'paused at frame ' + paused.frames + ' and went on; music 8, effects 10, kept';
  }],

  ['what the player changes before the start is what the game starts with', async (browser) => {
    const context = await browser.createBrowserContext();
    const tab = await page.open(context);
    // The game has loaded with the settings as they were; these come after.
    await tab.click('#mute');
    await tab.click('#volume');
    await tab.click('#music-down');
    await tab.click('#volume');
    await tab.click('#flash');
    const shown = [await text(tab, 'mute'), await text(tab, 'music'), await text(tab, 'flash')];
    if (shown.join() !== 'Unmute,9,Flash: soft') throw new Error('before the start the controls show ' + shown.join(', '));
    const saves = (await page.status(tab)).saves;
    const started = await page.start(tab);
    await page.waitFor(tab, (s) => s.saves > saves && s.flash === 85);
    const settings = (await page.localFiles(tab))['.config/tornelle/settings.ini'] || '';
    if (!/^mute=true$/m.test(settings) || !/^music=9$/m.test(settings)) throw new Error('the game has ' + JSON.stringify(settings));
    if ((await text(tab, 'mute')) !== 'Unmute' || (await text(tab, 'music')) !== '9') throw new Error('the controls changed at the start');
    await context.close();
    return 'muted, music 9 and the soft flash in the game from frame ' + started.frames;
  }],

  ['before the first tap the page shows the game\'s title and how to play', async (browser) => {
    const context = await browser.createBrowserContext();
    const tab = await page.newTab(context);
    // The content held back for a while: the title shows while the page loads.
    let release = null;
    await tab.setRequestInterception(true);
    tab.on('request', (request) => {
      if (request.url().endsWith('/file.dat')) release = () => request.continue();
      else request.continue();
    });
    await tab.goto(page.url());
    await tab.waitForFunction(() => tornelle.layout.copies() > 0, { timeout: 10000 });
    const captured = async () => {
      await tab.evaluate(() => {
        const scratch = new OffscreenCanvas(640, 480).getContext('2d');
        scratch.imageSmoothingEnabled = false;
        scratch.drawImage(document.getElementById('picture'), 0, 0, 640, 480);
        window.tornelleCapture = scratch.getImageData(0, 0, 640, 480).data;
      });
      return page.differingPixels(tab, fs.readFileSync(path.join(root, 'tests/references/title.png')));
    };
    const loading = await captured();
    const how = await tab.evaluate(() => {
      const line = document.getElementById('how');
      return { text: line.textContent, shown: line.getBoundingClientRect().height > 0 && !line.closest('.hidden') };
    });
    if (!how.shown || !how.text.startsWith('How to play')) throw new Error('no line on how to play: ' + JSON.stringify(how));
    await tab.waitForFunction(() => document.getElementById('message').textContent.startsWith('Loading'));
    while (!release) await wait(50);
    release();
    await page.waitUntilReady(tab);
    const ready = await captured();
    const allowed = (640 * 480) / 200;
    if (loading > allowed || ready > allowed) throw new Error('the picture is not the title: ' + loading + ' and ' + ready + ' pixels differ');
    await context.close();
    return 'the title while loading (' + loading + ' pixels off) and ready (' + ready + '), with "' + how.text.slice(0, 40) + '…"';
  }],

  ['the practice control on the title chooses a stage that a tap on the game starts', async (browser) => {
    const { context, tab } = await phoneTab(browser);
    await tapOn(tab, '#start');
    await page.waitFor(tab, (s) => s.state === TITLE && s.frames > 5);
    await tab.waitForFunction(() => !document.getElementById('practice').hidden, { timeout: 5000 });
    if (await tab.evaluate(() => !document.getElementById('skip').hidden)) throw new Error('the skip control shows on the title');
    await tapOn(tab, '#practice');  // stage 1, the only one a new player has reached
    await wait(300);
    await tapOn(tab, '#picture');
    const started = await page.waitFor(tab, (s) => s.state !== TITLE);
    if (started.state !== START_PROMPT) throw new Error('a tap after the practice control went to state ' + started.state);
    await tab.waitForFunction(() => document.getElementById('practice').hidden, { timeout: 5000 });
    await context.close();
    return 'the practice game started at its start picture at frame ' + started.frames;
  }],

  ['a paused page draws and plays nothing until an event', async (browser) => {
    const tab = await page.open(browser);
    await page.start(tab);
    await page.clickCanvas(tab);
    await page.waitFor(tab, (s) => s.state === STORY);
    await tab.keyboard.press('KeyP');
    await page.waitFor(tab, (s) => s.paused);
    await wait(500);  // the pause drawn once
    const count = () => tab.evaluate(() => ({ presents: Module._tornelle_presents(), copies: tornelle.layout.copies(),
                                              runs: window.tornelleRuns || 0 }));
    await tab.evaluate(() => {
      const after = Module.postMainLoop;
      Module.postMainLoop = () => {
        window.tornelleRuns = (window.tornelleRuns || 0) + 1;
        after();
      };
    });
    const before = await count();
    await wait(2000);
    const later = await count();
    const drawn = { presents: later.presents - before.presents, copies: later.copies - before.copies, runs: later.runs - before.runs };
    if (drawn.presents !== 0 || drawn.copies !== 0) throw new Error('the paused page drew in 2 s: ' + JSON.stringify(drawn));
    // It waits for events, at most a tenth of a second at a time, instead of every refresh.
    if (drawn.runs > 30) throw new Error('the paused game ran ' + drawn.runs + ' times in 2 s');
    // Nor does it play: its sound waits in a suspended audio context.
    const audio = () => tab.evaluate(() => Module.SDL2.audioContext.state);
    if ((await audio()) !== 'suspended') throw new Error('the paused game\'s audio is ' + await audio());
    await page.clickCanvas(tab);
    const going = await page.waitFor(tab, (s) => !s.paused && s.presents > later.presents + 30);
    await tab.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 2000 });
    await tab.close();
    return 'in 2 s paused: ' + drawn.presents + ' frames shown, ' + drawn.copies + ' pictures drawn, ' + drawn.runs +
           ' runs of the game; a click went on (' + (going.presents - later.presents) + ' frames shown since)';
  }],

  ['the sound is let in at a tap\'s end, not at its start', async (browser) => {
    const { context, tab } = await phoneTab(browser);
    await tapOn(tab, '#start');
    await page.waitFor(tab, (s) => s.frames > 5);
    const state = () => tab.evaluate(() => Module.SDL2.audioContext.state);
    // As a phone's browser leaves it when the first touch came too early to count.
    await tab.evaluate(() => Module.SDL2.audioContext.suspend());
    const picture = await (await tab.$('#picture')).boundingBox();
    const black = [picture.x + picture.width / 2, picture.y / 2];
    await tab.touchscreen.touchStart(...black);
    await wait(300);
    const whileTouching = await state();
    if (whileTouching !== 'suspended') throw new Error('the audio is ' + whileTouching + ' before the tap ended');
    await tab.touchscreen.touchEnd();
    await tab.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 2000 });
    await context.close();
    return 'suspended during the touch, running at its end';
  }],
];

page.runAndExit(webBuild, tests, only);
