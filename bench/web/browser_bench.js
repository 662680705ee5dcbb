// Benchmark of the browser build in Debian's chromium, headless, served with gzip from
// 127.0.0.1: the time from loading the page to the game asking for the click and to its first
// frame (clicking at once), what a first visit downloads, the cost of a frame on the title and in
// a spinning stage beside the desktop build's frame costs measured in the same run, and the
// page's main-thread time while the game plays, while it is paused and while the page is hidden.
// Prints "name: value unit" lines.
//   node bench/web/browser_bench.js WEB_BUILD DESKTOP_BUILD      (make web-bench)
'use strict';
const childProcess = require('child_process');
const path = require('path');
const page = require('../../tools/web/page_driver.js');

const [webBuild, desktopBuild] = process.argv.slice(2);
if (!webBuild || !desktopBuild) {
  console.error('usage: node bench/web/browser_bench.js WEB_BUILD DESKTOP_BUILD');
  process.exit(2);
}
const { TITLE, SPINNING } = page.states;
const kFrames = 1200;  // twenty seconds of game frames per state
const kLoads = 5;

function print(name, value, unit) {
  console.log(name + ': ' + value + ' ' + unit);
}

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor((sorted.length * p) / 100))];
}

// Page load to "click to start", and to the first game frame when the click comes at once.
async function loadTimes(browser) {
  const ready = [];
  const firstFrame = [];
  for (let i = 0; i < kLoads; ++i) {
    const tab = await page.open(browser);
    ready.push(await tab.evaluate(() => performance.getEntriesByName('tornelle-ready')[0].startTime));
    await page.start(tab);
    firstFrame.push(await tab.evaluate(() => performance.getEntriesByName('tornelle-first-frame')[0].startTime));
    await tab.close();
  }
  ready.sort((a, b) => a - b);
  firstFrame.sort((a, b) => a - b);
  print('web_load_to_ready_median', percentile(ready, 50).toFixed(0), 'ms');
  print('web_load_to_first_frame_median', percentile(firstFrame, 50).toFixed(0), 'ms');
}

// What a first visit downloads (in a fresh browser context: no service worker, no cache), as the
// server sends it (gzip for the page, the script and the WebAssembly; the archive as it is), and
// unpacked; then what a second visit takes from the server, the service worker answering.
async function downloadSize(browser) {
  const context = await browser.createBrowserContext();
  const tab = await context.newPage();
  await tab.setViewport({ width: 1300, height: 1040 });
  const firstBefore = page.bytesServed();
  await tab.goto(page.url());
  await page.waitUntilReady(tab);
  const entries = await tab.evaluate(() => performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))
    .filter((e) => !e.name.startsWith('blob:'))
    .map((e) => ({ name: new URL(e.name).pathname.slice(1) || 'index.html', sent: e.encodedBodySize, size: e.decodedBodySize })));
  await tab.evaluate(() => navigator.serviceWorker.ready);
  // Everything the server sent for the first visit, the service worker's copies included.
  print('web_first_visit_from_server', page.bytesServed() - firstBefore, 'bytes');
  const before = page.bytesServed();
  await tab.goto('about:blank');
  await tab.goto(page.url());
  await page.waitUntilReady(tab);
  print('web_second_visit_from_server', page.bytesServed() - before, 'bytes');
  await context.close();
  let sent = 0;
  let size = 0;
  for (const entry of entries) {
    print('web_download_' + entry.name.replace(/[^A-Za-z0-9]+/g, '_'), entry.sent, 'bytes');
    sent += entry.sent;
    size += entry.size;
  }
  print('web_download_total', sent, 'bytes');
  print('web_download_total_unpacked', size, 'bytes');
}

// The cost of each game frame while the game is in a state: the time of each animation frame's
// work divided among the game frames it ran (Emscripten calls Module.preMainLoop and
// postMainLoop around it).
async function frameCosts(browser, name, hash, state) {
  const tab = await page.open(browser, hash);
  await page.start(tab);
  await page.waitFor(tab, (s) => s.state === state, 60000);
  await tab.evaluate((wanted) => {
    window.benchCosts = [];
    let startedAt = 0;
    let framesBefore = 0;
    Module.preMainLoop = () => {
      startedAt = performance.now();
      framesBefore = Module._tornelle_frames();
    };
    const page = Module.postMainLoop;  // the page's own part of the frame: its picture
    Module.postMainLoop = () => {
      if (page) page();
      const ran = Module._tornelle_frames() - framesBefore;
      if (ran <= 0 || Module._tornelle_state() !== wanted) return;
      const each = (performance.now() - startedAt) / ran;
      for (let i = 0; i < ran; ++i) window.benchCosts.push(each);
    };
  }, state);
  await tab.waitForFunction((n) => window.benchCosts.length >= n, { timeout: (kFrames / 60) * 3000 + 30000 }, kFrames);
  const costs = await tab.evaluate(() => window.benchCosts.slice().sort((a, b) => a - b));
  await tab.close();
  print('web_frame_cost_' + name + '_median', percentile(costs, 50).toFixed(3), 'ms');
  print('web_frame_cost_' + name + '_p99', percentile(costs, 99).toFixed(3), 'ms');
}

// The page's main-thread time (Chromium's task time) as a share of one core over kIdleSeconds:
// while the game plays its title, while it is paused (P), and while the page is hidden behind
// another tab of its window.
const kIdleSeconds = 5;
async function mainThreadTimes(browser) {
  const context = await browser.createBrowserContext();
  const tab = await page.open(context);
  await page.start(tab);
  await page.waitFor(tab, (s) => s.state === TITLE);
  const share = async () => {
    const before = (await tab.metrics()).TaskDuration;
    await new Promise((resolve) => setTimeout(resolve, kIdleSeconds * 1000));
    return ((100 * ((await tab.metrics()).TaskDuration - before)) / kIdleSeconds).toFixed(2);
  };
  print('web_main_thread_playing', await share(), '% of a core');
  await tab.keyboard.press('KeyP');
  await page.waitFor(tab, (s) => s.paused);
  print('web_main_thread_paused', await share(), '% of a core');
  await tab.keyboard.press('KeyP');
  await page.waitFor(tab, (s) => !s.paused);
  const front = await context.newPage();
  await tab.waitForFunction(() => document.hidden, { polling: 100 });
  print('web_main_thread_hidden', await share(), '% of a core');
  await front.close();
  await context.close();
}

// The desktop build's figures for the same states, from its own frame cost benchmark.
function desktopFrameCosts() {
  for (const [scenario, name] of [['title', 'title'], ['spinning_with_dialogue', 'spinning']]) {
    const output = childProcess.execFileSync(path.join(desktopBuild, 'bench', 'frame_cost_bench'), [scenario], {
      env: Object.assign({}, process.env, { SDL_VIDEODRIVER: 'offscreen', SDL_RENDER_DRIVER: 'software',
                                           SDL_VIDEO_EGL_DRIVER: 'none', SDL_AUDIODRIVER: 'dummy' }),
      encoding: 'utf8',
    });
    for (const line of output.split('\n')) {
      const match = /^frame_cost_\w+_(median|p99): ([\d.]+) ms$/.exec(line);
      if (match) print('desktop_frame_cost_' + name + '_' + match[1], match[2], 'ms');
    }
  }
}

// The presses of a game that leaves the title, turns the eleven story pages and starts the first
// stage, whose cursor then spins with the stage's dialogue (frame 26 on).
const spinningStage = '#seed=5&press=' + Array.from({ length: 13 }, (_, i) => 2 + 2 * i).join(',');

const runs = [
  ['load', loadTimes],
  ['download', downloadSize],
  ['title', (browser) => frameCosts(browser, 'title', '', TITLE)],
  ['spinning', (browser) => frameCosts(browser, 'spinning', spinningStage, SPINNING)],
  ['main thread', mainThreadTimes],
  ['desktop', () => desktopFrameCosts()],
];

page.run(webBuild, runs, { quiet: true }).then((failed) => process.exit(failed ? 1 : 0), (error) => {
  console.error(error);
  process.exit(1);
});
