// The browser build's page in Debian's chromium, headless, served from 127.0.0.1: the canvas
// scaled by whole factors, the title and the first story pages drawn as the desktop draws them
// (the same tolerance as the screenshot tests), the pause of a hidden tab, the mute button and a
// won game's score kept in the browser's storage over a reload.
//   node tests/web/browser_test.js WEB_BUILD DESKTOP_BUILD      (make web-test)
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const page = require('../../tools/web/page_driver.js');

const root = path.resolve(__dirname, '..', '..');
const [webBuild, desktopBuild] = process.argv.slice(2);
if (!webBuild || !desktopBuild) {
  console.error('usage: node tests/web/browser_test.js WEB_BUILD DESKTOP_BUILD');
  process.exit(2);
}
const { TITLE, STORY, ALL_CLEAR } = page.states;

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
async function expectPicture(tab, png, what) {
  const differing = await page.differingPixels(tab, fs.readFileSync(png));
  const allowed = (640 * 480) / 200;
  if (differing > allowed) throw new Error(what + ': ' + differing + ' pixels differ from ' + png);
  return what + ' (' + differing + ' pixels off)';
}

const tests = [
  ['the canvas is scaled by whole factors of device pixels, shrunk below 1x', async (browser) => {
    const cases = [
      // viewport width, height, device pixel ratio -> the canvas's size in CSS pixels
      [700, 600, 1, 640, 480],
      [1300, 1040, 1, 1280, 960],
      [2000, 1600, 1, 1920, 1440],
      [900, 700, 1.5, 1280 / 1.5, 960 / 1.5],  // 2x in device pixels
      [500, 420, 1, 500, 375],  // smaller than 1x: shrunk to fit, smoothly
    ];
    const tab = await page.open(browser);
    const seen = [];
    for (const [width, height, ratio, expectWidth, expectHeight] of cases) {
      await tab.setViewport({ width, height, deviceScaleFactor: ratio });
      // The page lays the canvas out again on the resize that follows.
      await tab.waitForFunction((w) => window.innerWidth === w, {}, width);
      await tab.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      const size = await tab.evaluate(() => {
        const box = document.getElementById('canvas').getBoundingClientRect();
        return { width: box.width, height: box.height, rendering: getComputedStyle(canvas).imageRendering };
      });
      const crisp = Math.abs((expectWidth * ratio) % 640) < 0.01;
      if (Math.abs(size.width - expectWidth) > 0.01 || Math.abs(size.height - expectHeight) > 0.01 ||
          (size.rendering === 'pixelated') !== crisp)
        throw new Error(width + 'x' + height + '@' + ratio + ': ' + JSON.stringify(size));
      seen.push(width + 'x' + height + '@' + ratio + ' -> ' + size.width.toFixed(1) + 'x' + size.height.toFixed(1));
    }
    await tab.close();
    return seen.join(', ');
  }],

  ['the title and the first two story pages look as the desktop draws them', async (browser) => {
    const tab = await page.open(browser);
    await page.start(tab);
    const title = await page.captureWhen(tab, (s) => s.state === TITLE && s.frames % 60 >= 2 && s.frames % 60 < 28);
    const results = [await expectPicture(tab, path.join(root, 'tests/references/title.png'), 'title (reference)')];
    const folder = gameFolder();
    results.push(await expectPicture(tab, desktopShot(folder, [], title.frames), 'title at frame ' + title.frames));

    // Real clicks on the canvas: the title, then the first page (event 0) to the second.
    for (let storyPage = 0; storyPage < 2; ++storyPage) {
      await page.clickCanvas(tab);
      const shown = await page.waitFor(tab, (s) => s.state === STORY && s.storyPage === storyPage);
      const story = await page.captureWhen(tab, (s) => s.frames >= shown.frames + 20);
      // The page's picture depends only on the page shown and the frame (the cook's animation),
      // so the desktop replay presses at any frame before that page appeared.
      const desktopPresses = storyPage === 0 ? [2] : [2, 4];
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

  ['the mute button mutes the game, and a reload keeps it muted', async (browser) => {
    const tab = await page.open(browser);
    await page.start(tab);
    const saves = (await page.status(tab)).saves;
    await tab.click('#mute');
    await tab.waitForFunction(() => document.getElementById('mute').textContent === 'Unmute');
    await page.waitFor(tab, (s) => s.saves > saves);  // the settings file, saved to the storage
    await page.open(browser, '', tab);
    const label = await tab.evaluate(() => document.getElementById('mute').textContent);
    if (label !== 'Unmute') throw new Error('after the reload the button says ' + label);
    await page.start(tab);
    await tab.click('#mute');
    await tab.waitForFunction(() => document.getElementById('mute').textContent === 'Mute');
    await tab.close();
    return 'muted, reloaded muted, unmuted';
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
    const result = await expectPicture(tab, desktopShot(folder, [], title.frames), 'the title with the new score');
    fs.rmSync(folder, { recursive: true, force: true });
    await tab.close();
    return 'won at frame ' + won.frames + ' with ' + kept + '; ' + result;
  }],
];

page.run(webBuild, tests).then((failed) => process.exit(failed ? 1 : 0), (error) => {
  console.error(error);
  process.exit(1);
});
