// Drives the browser build's page in Debian's chromium, headless, for its tests and benchmarks:
// the page served from 127.0.0.1 (serve.js), a fresh browser profile, the game's status read
// through the functions the program exports, frames captured with the frame they show, and
// pictures compared in the page.
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('./serve.js');

// The scene's states (game/game_main.h).
const states = { STAGE_SETUP: 0, START_PROMPT: 1, STOP_PAUSE: 2, SPINNING: 10, STORY: 40, TITLE: 50, ALL_CLEAR: 60 };

// The flags these machines need: no sandbox as root, no GPU, and nothing that reaches for the
// network (the browser stalls on it otherwise).
const chromiumFlags = ['--headless=new', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                       '--disable-background-networking', '--disable-component-update', '--disable-sync'];

let pageUrl = null;
let bytesServed = () => 0;  // what the server has written to the browser so far, headers and all

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tornelle-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: chromiumFlags,
  });
  browser.profile = profile;
  return browser;
}

// Loads the page (in a new tab of the browser or of a browser context, or again in the tab
// given) at a large enough viewport for 2x, and waits until the game has loaded and asks for the
// click. At another address (url) when given.
async function open(browser, hash = '', tab = null, url = pageUrl) {
  if (!tab) tab = await newTab(browser);
  else await tab.goto('about:blank');  // a new document, not a jump within the old one
  await tab.goto(url + hash);
  await waitUntilReady(tab);
  return tab;
}

// A new tab of the browser or of a browser context, at a large enough viewport for 2x, that
// gathers the page's errors and can read the game's status. Tabs of one window hide each other
// (only the front one runs its animation frames): { type: 'window' } opens one in a window of
// its own.
async function newTab(browser, options = {}) {
  const tab = await browser.newPage(options);
  tab.errors = [];
  tab.on('pageerror', (error) => tab.errors.push(error.message));
  tab.on('console', (message) => {
    // The page's probe for a board at its origin, which any other server refuses (404), is no error.
    if (message.type() === 'error' && !(message.location().url || '').endsWith('/api/daily')) tab.errors.push(message.text());
  });
  await tab.setViewport({ width: 1300, height: 1040 });
  await tab.evaluateOnNewDocument(installStatus);
  return tab;
}

// Waits until the game has loaded and shows its start button.
async function waitUntilReady(tab, timeout = 60000) {
  await tab.waitForFunction(() => !document.getElementById('start').hidden, { timeout });
}

// Presses the start button and waits for the first game frame.
async function start(tab) {
  await tab.click('#start');
  return waitFor(tab, (s) => s.frames >= 1);
}

// The game's status as the page sees it, installed in every document the tab loads.
function installStatus() {
  window.tornelleStatus = () => ({
    frames: Module._tornelle_frames(),
    state: Module._tornelle_state(),
    storyPage: Module._tornelle_story_page(),
    paused: Module._tornelle_paused() !== 0,
    flash: Module._tornelle_flash(),
    presents: Module._tornelle_presents(),
    saves: Module.tornellePage.storage.saves,
    failures: Module.tornellePage.storage.failures,
  });
}

async function status(tab) {
  return tab.evaluate(() => window.tornelleStatus());
}

// Polls the game's status until the test holds; gives that status.
async function waitFor(tab, test, timeout = 30000) {
  const end = Date.now() + timeout;
  let last = null;
  while (Date.now() < end) {
    last = await status(tab);
    if (test(last)) return last;
    await new Promise((resolve) => setTimeout(resolve, 15));
  }
  throw new Error('timed out waiting; the game was at ' + JSON.stringify(last) + (tab.errors.length ? '; page errors: ' + tab.errors.join(' | ') : ''));
}

// Captures the canvas, with the status read in the same task (no frame runs in between), once
// the test holds for that status; the pixels stay in the page for differingPixels.
async function captureWhen(tab, test, timeout = 30000) {
  const end = Date.now() + timeout;
  let last = null;
  while (Date.now() < end) {
    last = await tab.evaluate(() => {
      const now = window.tornelleStatus();
      window.tornelleCapture = document.getElementById('canvas').getContext('2d').getImageData(0, 0, 640, 480).data;
      return now;
    });
    if (test(last)) return last;
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
  throw new Error('timed out waiting to capture; the game was at ' + JSON.stringify(last));
}

// How many pixels of the last capture differ from a PNG by more than 8 in a channel, leaving out
// the rectangle ignored ({x1, y1, x2, y2}) when given.
async function differingPixels(tab, png, ignored = null) {
  return tab.evaluate(async (base64, skip) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
                                           { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const scratch = new OffscreenCanvas(640, 480).getContext('2d');
    scratch.drawImage(bitmap, 0, 0);
    const expected = scratch.getImageData(0, 0, 640, 480).data;
    const actual = window.tornelleCapture;
    let differing = 0;
    for (let i = 0; i < expected.length; i += 4) {
      const x = (i / 4) % 640, y = Math.floor(i / 4 / 640);
      if (skip && x >= skip.x1 && x < skip.x2 && y >= skip.y1 && y < skip.y2) continue;
      if (Math.abs(actual[i] - expected[i]) > 8 || Math.abs(actual[i + 1] - expected[i + 1]) > 8 ||
          Math.abs(actual[i + 2] - expected[i + 2]) > 8)
        ++differing;
    }
    return differing;
  }, png.toString('base64'), ignored);
}

// A real click (mouse down and up) in the middle of the game's picture.
async function clickCanvas(tab) {
  const box = await (await tab.$('#picture')).boundingBox();
  await tab.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
}

// Makes the page look hidden (or shown) to its scripts and tells them, as switching tabs does.
async function setHidden(tab, hidden) {
  await tab.evaluate((hide) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hide });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hide ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// The player's files in the tab's file system (its copy), path -> text (latin1, so that bytes
// survive), under the home folder.
async function localFiles(tab) {
  return tab.evaluate(() => {
    const found = {};
    const walk = (folder) => {
      for (const name of Module.FS.readdir(folder)) {
        if (name === '.' || name === '..') continue;
        const path = folder + '/' + name;
        if (Module.FS.isDir(Module.FS.stat(path).mode)) walk(path);
        else found[path.slice('/home/web_user/'.length)] = String.fromCharCode(...Module.FS.readFile(path));
      }
    };
    walk('/home/web_user');
    return found;
  });
}

// The player's files as the browser's storage holds them, path -> text (latin1).
async function storedFiles(tab) {
  return tab.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('/home/web_user');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const found = {};
      const cursor = request.result.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) {
          request.result.close();
          resolve(found);
          return;
        }
        if (at.value.contents) found[at.key.slice('/home/web_user/'.length)] = String.fromCharCode(...new Uint8Array(at.value.contents));
        at.continue();
      };
    };
  }));
}

// The five scores of a score.dat's bytes (latin1 text).
function scoresOf(text) {
  const bytes = Buffer.from(text || '', 'latin1');
  const scores = [];
  for (let at = 0; at + 4 <= bytes.length && scores.length < 5; at += 4) scores.push(bytes.readInt32LE(at));
  return scores;
}

// What the page's live region says from now on, gathered in the returned list.
async function listen(tab) {
  const heard = [];
  await tab.exposeFunction('tornelleHeard', (text) => heard.push(text));
  await tab.evaluate(() => {
    const live = document.getElementById('announcer');
    new MutationObserver(() => window.tornelleHeard(live.textContent)).observe(live, { childList: true, characterData: true, subtree: true });
  });
  return heard;
}

// Serves a copy of the built page from a scratch folder (to change its files as a new build or a
// damaged server would), counting the files asked for. remake() writes its list and worker again
// after a change (tools/web/make_offline.py).
async function serveCopy(webBuild) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tornelle-page-copy-'));
  const listing = JSON.parse(fs.readFileSync(path.join(webBuild, 'tornelle-files.json'), 'utf8'));
  const names = Object.keys(listing.files);
  for (const name of names.concat(['tornelle-files.json', 'sw.js'])) fs.copyFileSync(path.join(webBuild, name), path.join(folder, name));
  const { url, server } = await serve(folder);
  const requests = [];
  server.on('request', (request) => requests.push(new URL(request.url, url).pathname.slice(1) || 'index.html'));
  const remake = () => childProcess.execFileSync('/usr/bin/python3', [path.join(__dirname, 'make_offline.py'), folder,
                                                                      path.join(__dirname, 'sw.js.in'), ...names]);
  const close = () => {
    server.close();
    fs.rmSync(folder, { recursive: true, force: true });
  };
  return { url, folder, requests, remake, close };
}

// A replay file's seed, presses, frames (and score, when it says one).
function readReplay(file) {
  const replay = {};
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const [key, value] = line.trim().split(/\s+/);
    if (key === 'press') replay.press = value.split(',').map(Number);
    else if (key) replay[key] = Number(value);
  }
  return replay;
}

// Serves the build, starts chromium and runs [name, body] pairs in order in the one browser
// (the later ones rely on what the earlier ones left in its storage). Each says "ok" or "FAIL"
// (quiet: only failures, on standard error). Resolves to the number of failures.
async function run(webBuild, tests, { quiet = false } = {}) {
  const { url, server } = await serve(webBuild);
  pageUrl = url;
  const sockets = new Set();
  let closedBytes = 0;
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => {
      closedBytes += socket.bytesWritten;
      sockets.delete(socket);
    });
  });
  bytesServed = () => closedBytes + [...sockets].reduce((sum, socket) => sum + socket.bytesWritten, 0);
  const browser = await launch();
  let failed = 0;
  try {
    for (const [name, body] of tests) {
      const started = Date.now();
      try {
        const detail = await body(browser);
        if (!quiet) console.log('ok   ' + name + (detail ? ': ' + detail : '') + ' (' + (Date.now() - started) + ' ms)');
      } catch (error) {
        ++failed;
        (quiet ? console.error : console.log)('FAIL ' + name + ': ' + error.message);
      }
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(browser.profile, { recursive: true, force: true });
  }
  if (!quiet) console.log(failed ? failed + ' of ' + tests.length + ' failed' : 'all ' + tests.length + ' passed');
  return failed;
}

// Runs the tests (only those whose name holds `only`, when given) and ends the process: 1 when
// one failed or the browser could not be driven, else 0.
function runAndExit(webBuild, tests, only) {
  run(webBuild, only ? tests.filter(([name]) => name.includes(only)) : tests).then((failed) => process.exit(failed ? 1 : 0), (error) => {
    console.error(error);
    process.exit(1);
  });
}

module.exports = { states, launch, open, newTab, waitUntilReady, start, bytesServed: () => bytesServed(),
                   url: () => pageUrl, status, waitFor, captureWhen, differingPixels, clickCanvas,
                   setHidden, readReplay, run, runAndExit, serveBuild: serve, localFiles, storedFiles, scoresOf, listen,
                   serveCopy };
