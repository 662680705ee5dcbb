// The player's files in the browser's storage with two tabs of one origin open, and with a
// storage that cannot be opened or written, in Debian's chromium, headless, against the page
// served from 127.0.0.1 (each test in a browser context of its own: a fresh storage).
//   node tests/web/storage_test.js WEB_BUILD [NAME]      (make web-test)
'use strict';
const path = require('path');
const page = require('../../tools/web/page_driver.js');

const root = path.resolve(__dirname, '..', '..');
const [webBuild, only] = process.argv.slice(2);
if (!webBuild) {
  console.error('usage: node tests/web/storage_test.js WEB_BUILD [NAME]');
  process.exit(2);
}
const { TITLE, ALL_CLEAR } = page.states;
const scoresFile = '.local/share/tornelle/score.dat';
const settingsFile = '.config/tornelle/settings.ini';
const bestReplay = '.local/share/tornelle/replays/best.replay';
const lastReplay = '.local/share/tornelle/replays/last.replay';

const scripted = (name) => {
  const replay = page.readReplay(path.join(root, 'tests/web', name + '.replay'));
  replay.hash = '#seed=' + replay.seed + '&press=' + replay.press.join(',');
  return replay;
};
const seedOf = (text) => Number((/^seed (\d+)$/m.exec(text || '') || [])[1]);
const settingOf = (text, key) => (new RegExp('^' + key + '=(.*)$', 'm').exec(text || '') || [])[1];

// Waits until the browser's storage holds a file for which test holds; gives the stored files.
async function waitStored(tab, file, test, timeout) {
  const end = Date.now() + timeout;
  for (;;) {
    const files = await page.storedFiles(tab);
    if (test(files[file])) return files;
    if (Date.now() > end) throw new Error(file + ' was not stored as expected: ' + JSON.stringify(files[file]));
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
}

// One step of a volume in the page's panel, as a player's tap.
async function stepVolume(tab, id) {
  await tab.click('#volume');
  await tab.click('#' + id);
  await tab.click('#volume');
}

const tests = [
  ['two tabs keep both games: the scores merged, both replays, both settings, each tab told', async (browser) => {
    const context = await browser.createBrowserContext();
    const won = scripted('won_game');
    const lower = scripted('won_lower');
    // B is opened before A has stored anything; A plays its game to the end. Each in a window
    // of its own, both shown, as a tab beside an installed app's window.
    const b = await page.open(context, lower.hash, await page.newTab(context, { type: 'window' }));
    const a = await page.open(context, won.hash, await page.newTab(context, { type: 'window' }));
    const aHeard = await page.listen(a);
    await page.start(a);
    let saves = (await page.status(a)).saves;
    await stepVolume(a, 'effects-down');
    await page.waitFor(a, (s) => s.saves > saves);
    // B's game starts while A's runs, and ends after it.
    await page.waitFor(a, (s) => s.frames > 1200, 60000);
    await page.start(b);
    const timeout = 4 * won.frames / 60 * 1000 + 30000;
    await page.waitFor(a, (s) => s.state === ALL_CLEAR, timeout);
    // A's replay is kept once its end has settled.
    await waitStored(a, bestReplay, (text) => seedOf(text) === won.seed, 30000);
    // A has stored its score and replays: B has them in its files before it ends its own game
    // (told), and B changing a setting now stores no less.
    await b.waitForFunction((file, score) => {
      const bytes = Module.FS.readFile('/home/web_user/' + file);
      return new DataView(bytes.buffer, bytes.byteOffset).getInt32(0, true) === score;
    }, { timeout: 10000 }, scoresFile, won.score);
    saves = (await page.status(b)).saves;
    await stepVolume(b, 'music-down');
    await page.waitFor(b, (s) => s.saves > saves);
    const between = await page.storedFiles(b);
    if (page.scoresOf(between[scoresFile])[0] !== won.score || seedOf(between[bestReplay]) !== won.seed)
      throw new Error('a setting changed in B lost what A stored: ' + JSON.stringify(Object.keys(between)));
    await page.waitFor(b, (s) => s.state === ALL_CLEAR, timeout);
    await waitStored(b, lastReplay, (text) => seedOf(text) === lower.seed, 30000);

    // A, told of B's score, shows it at its next title.
    await page.clickCanvas(a);
    await page.waitFor(a, (s) => s.state === TITLE);
    await a.waitForFunction(() => /High scores:/.test(document.getElementById('announcer').textContent), { timeout: 5000 });
    const title = aHeard.filter((text) => text.includes('High scores:')).pop();
    if (!title.includes(String(lower.score)))
      throw new Error('A\'s title says "' + title + '", its file ' + page.scoresOf((await page.localFiles(a))[scoresFile]).join(', '));

    // A third page has everything both stored.
    const c = await page.open(context, '', await page.newTab(context, { type: 'window' }));
    const files = await page.localFiles(c);
    const scores = page.scoresOf(files[scoresFile]);
    const expected = [won.score, lower.score, 50000, 40000, 20000];
    if (scores.join() !== expected.join()) throw new Error('the scores are ' + scores.join(', ') + ', not ' + expected.join(', '));
    if (seedOf(files[bestReplay]) !== won.seed) throw new Error('best.replay is not A\'s game: ' + files[bestReplay]);
    if (seedOf(files[lastReplay]) !== lower.seed) throw new Error('last.replay is not B\'s game: ' + files[lastReplay]);
    const kept = { effects: settingOf(files[settingsFile], 'effects'), music: settingOf(files[settingsFile], 'music') };
    if (kept.effects !== '9' || kept.music !== '9') throw new Error('the settings kept are ' + JSON.stringify(files[settingsFile]));
    // The page's own copy of them, which its controls show before the start, has both too.
    const panel = [await c.evaluate(() => document.getElementById('music').textContent),
                   await c.evaluate(() => document.getElementById('effects').textContent)];
    if (panel.join() !== '9,9') throw new Error('the third page\'s volumes show ' + panel.join(', '));

    await context.close();
    return 'stored ' + scores.join(', ') + '; best ' + won.seed + ', last ' + lower.seed + '; effects 9, music 9; A\'s title: "' + title + '"';
  }],

  ['a storage that cannot keep the files says so once, visibly and to screen readers, and the game goes on', async (browser) => {
    // what breaks -> what the notice says
    const cases = [
      ['IndexedDB cannot be opened', () => {
        IDBFactory.prototype.open = function () { throw new DOMException('The user denied the storage', 'InvalidStateError'); };
      }, 'cannot be opened'],
      ['every write is over the quota', () => {
        IDBObjectStore.prototype.put = function () { throw new DOMException('The quota has been exceeded', 'QuotaExceededError'); };
      }, 'full (QuotaExceededError)'],
    ];
    const results = [];
    for (const [what, breakIt, says] of cases) {
      const context = await browser.createBrowserContext();
      const tab = await page.newTab(context);
      await tab.evaluateOnNewDocument(breakIt);
      await page.open(context, '', tab);
      await page.start(tab);
      // Each change of mute writes the settings file, and the page tries to save it again.
      for (let i = 0; i < 2; ++i) {
        await tab.click('#mute');
        await new Promise((resolve) => setTimeout(resolve, 300));
      }
      await tab.waitForFunction(() => document.querySelector('.notice'), { timeout: 10000 });
      await new Promise((resolve) => setTimeout(resolve, 500));
      const notices = await tab.evaluate(() => [...document.querySelectorAll('.notice')].map((notice) => {
        const box = notice.getBoundingClientRect();
        return { text: notice.textContent, role: notice.getAttribute('role'), onScreen: box.top >= 0 && box.bottom <= innerHeight && box.width > 0 };
      }));
      if (notices.length !== 1) throw new Error(what + ': ' + notices.length + ' notices');
      const [notice] = notices;
      if (!notice.text.includes('cannot be kept') || !notice.text.includes(says)) throw new Error(what + ': the notice says ' + notice.text);
      if (notice.role !== 'alert' || !notice.onScreen) throw new Error(what + ': the notice is not seen or heard: ' + JSON.stringify(notice));
      if (!(await tab.evaluate(() => document.getElementById('retry').hidden))) throw new Error(what + ': taken for a failed load');
      const before = await page.status(tab);
      await page.clickCanvas(tab);
      await page.waitFor(tab, (s) => s.frames > before.frames + 30 && s.state !== before.state);
      await context.close();
      results.push(what + ': "' + notice.text.split(':')[1].split('.')[0].trim() + '"');
    }
    return results.join('; ');
  }],

  ['stored entries that cannot be put in place are left as they are, and the rest still load', async (browser) => {
    const context = await browser.createBrowserContext();
    const tab = await page.newTab(context);
    // The storage as another version of the page, or a damaged profile, may leave it: a file
    // stored under what is stored as a file (it cannot be put in place), an entry without
    // contents, and, after them, good settings and a good score table.
    await tab.goto(page.url() + 'tornelle.webmanifest');
    const table = [90000, 80000, 70000, 60000, 50000];
    await tab.evaluate((scores) => new Promise((resolve, reject) => {
      const request = indexedDB.open('/home/web_user', 21);
      request.onupgradeneeded = () => request.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
      request.onerror = () => reject(request.error);
      request.onsuccess = () => {
        const tx = request.result.transaction('FILE_DATA', 'readwrite');
        const store = tx.objectStore('FILE_DATA');
        const put = (path, mode, contents) => store.put(contents ? { timestamp: new Date(), mode, contents } : { timestamp: new Date(), mode },
                                                        '/home/web_user/' + path);
        const file = 0o100644;
        const folder = 0o40755;
        put('.a', file, new Uint8Array([1, 2, 3]));
        put('.a/b', file, new Uint8Array([4]));
        put('.b', file);
        for (const path of ['.config', '.config/tornelle', '.local', '.local/share', '.local/share/tornelle']) put(path, folder);
        put('.config/tornelle/settings.ini', file, new TextEncoder().encode('mute=true\n'));
        put('.local/share/tornelle/score.dat', file, new Uint8Array(new Int32Array(scores).buffer));
        tx.oncomplete = () => {
          request.result.close();
          resolve();
        };
        tx.onerror = () => reject(tx.error);
      };
    }), table);
    await page.open(context, '', tab);
    await page.start(tab);
    await page.clickCanvas(tab);
    await page.waitFor(tab, (s) => s.state !== TITLE && s.frames > 10);
    const scores = page.scoresOf((await page.localFiles(tab))[scoresFile]);
    if (scores.join() !== table.join()) throw new Error('the scores loaded are ' + scores.join(', '));
    if ((await tab.evaluate(() => document.getElementById('mute').textContent)) !== 'Unmute') throw new Error('the settings were not loaded');
    const stored = await page.storedFiles(tab);
    if (stored['.a'] !== '\x01\x02\x03' || stored['.a/b'] !== '\x04') throw new Error('the entries in the way were changed');
    await context.close();
    return 'the settings and the table ' + scores.join(', ') + ' loaded past entries that cannot be, which stay';
  }],
];

page.runAndExit(webBuild, tests, only);
