// The page with a score board, in Debian's chromium, headless: the page served by
// tornelle-scoreboard (run as its own process on a free loopback port) finds its board, shows the
// won runs in its tables, watches a run to the end the board measured, computes the board's day
// seeds, and asks the player's name in its own field; served by another server (serve.js) it
// asks nothing more than its first probe and shows no board.
//   node tests/web/board_test.js WEB_BUILD DESKTOP_BUILD [NAME]      (make web-test)
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const page = require('../../tools/web/page_driver.js');

const root = path.resolve(__dirname, '..', '..');
const [webBuild, desktopBuild, only] = process.argv.slice(2);
if (!webBuild || !desktopBuild) {
  console.error('usage: node tests/web/board_test.js WEB_BUILD DESKTOP_BUILD [NAME]');
  process.exit(2);
}
const { TITLE, STORY, ALL_CLEAR } = page.states;
const GAME_OVER = 30;
// CBoardPlay::Asking, as tornelle_board_question gives it.
const asking = { NONE: 0, OFFER: 1, NAME: 2 };
const phone = { width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// Asks again until the answer is not null or ms have passed; gives the last answer.
async function until(ask, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const answer = await ask();
    if (answer !== null || Date.now() >= end) return answer;
    await wait(50);
  }
}

// --- The board, a real tornelle-scoreboard ------------------------------------------------------
function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// Starts the board on the shipped content, serving the page; resolves once it answers.
async function startBoard() {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'tornelle-board-test-'));
  const port = await freePort();
  const server = childProcess.spawn(path.join(desktopBuild, 'tornelle-scoreboard'),
    ['--data', data, '--web', webBuild, '--content', root, '--port', String(port), '--runs-per-minute', '0'],
    { stdio: ['ignore', 'ignore', 'pipe'] });
  let log = '';
  server.stderr.on('data', (chunk) => (log += chunk));
  const url = 'http://127.0.0.1:' + port + '/';
  for (let tries = 0; ; ++tries) {
    if (server.exitCode !== null) throw new Error('tornelle-scoreboard ended: ' + log);
    try {
      if ((await fetch(url + 'healthz')).ok) break;
    } catch (error) {
      if (tries > 300) throw new Error('tornelle-scoreboard does not answer: ' + log);
    }
    await wait(50);
  }
  const stop = () => {
    server.kill('SIGTERM');
    fs.rmSync(data, { recursive: true, force: true });
  };
  return { url, stop, log: () => log };
}

// 64-bit FNV-1a of a file's bytes as 16 hex digits: the content's identity in a replay.
function hashOfFile(file) {
  let hash = 14695981039346656037n;
  for (const byte of fs.readFileSync(file)) hash = ((hash ^ BigInt(byte)) * 1099511628211n) & 0xffffffffffffffffn;
  return hash.toString(16).padStart(16, '0');
}
// A replay of tests/web/ (played on the shipped content) as the game keeps it, with the content's
// identity.
function keptReplay(name) {
  return fs.readFileSync(path.join(root, 'tests/web', name + '.replay'), 'utf8') +
         'stages ' + hashOfFile(path.join(root, 'file/stage.csv')) + '\n' +
         'script ' + hashOfFile(path.join(root, 'file/mes.txt')) + '\n';
}
async function api(board, address, body) {
  const response = await fetch(board.url + address, body === undefined ? {} : {
    method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body) });
  const answer = await response.json();
  if (!response.ok) throw new Error(address + ' answered ' + response.status + ': ' + JSON.stringify(answer));
  return answer;
}
// Every run on the board (won or not), as its "furthest" list gives them.
const allRuns = async (board) => (await api(board, 'api/board?board=all&limit=100')).furthest;

let board = null;

// A phone's tab of a fresh browser context, the page loaded from address (the board's by default).
async function phoneTab(browser, hash = '', url = board.url) {
  const context = await browser.createBrowserContext();
  const tab = await page.newTab(context);
  await tab.setViewport(phone);
  await page.open(context, hash, tab, url);
  return { context, tab };
}
async function tapOn(tab, selector) {
  const box = await (await tab.$(selector)).boundingBox();
  await tab.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}
// A tap on the game's picture at a point of the game's 640 x 480 pixels.
async function tapGame(tab, x, y) {
  const box = await (await tab.$('#picture')).boundingBox();
  await tab.touchscreen.tap(box.x + (x * box.width) / 640, box.y + (y * box.height) / 480);
}
const question = (tab) => tab.evaluate(() => Module._tornelle_board_question());
async function waitForQuestion(tab, expected) {
  await tab.waitForFunction((value) => Module._tornelle_board_question() === value, { timeout: 60000 }, expected);
}
const scripted = (name) => {
  const replay = page.readReplay(path.join(root, 'tests/web', name + '.replay'));
  return '#seed=' + replay.seed + '&press=' + replay.press.join(',');
};

const tests = [
  ['the board\'s tables list its won runs, readable on a 360 px phone, and Watch plays a run to the end the board measured', async (browser) => {
    const won = await api(board, 'api/runs', { name: 'Ami', replay: keptReplay('won_game') });
    const lost = await api(board, 'api/runs', { name: 'Bo', replay: keptReplay('lost_game') });
    const { context, tab } = await phoneTab(browser);
    await tab.waitForFunction(() => !document.getElementById('board-show').hidden, { timeout: 5000 });
    await tapOn(tab, '#board-show');
    await tab.waitForFunction(() => document.getElementById('board').dataset.loaded === '1', { timeout: 10000 });
    const shown = await tab.evaluate(() => {
      const tables = [...document.querySelectorAll('#board table')].map((table) => ({
        caption: table.caption ? table.caption.textContent : '',
        columns: [...table.tHead.rows[0].cells].filter((cell) => cell.scope === 'col').length,
        rows: [...table.tBodies[0].rows].map((row) => ({
          header: row.querySelector('th[scope="row"]') ? row.querySelector('th[scope="row"]').textContent : null,
          text: row.textContent,
          watch: row.querySelector('button') ? row.querySelector('button').getAttribute('aria-label') : null,
        })),
      }));
      const panel = document.getElementById('board');
      const outside = [...panel.querySelectorAll('button, td, th')].filter((element) => {
        const box = element.getBoundingClientRect();
        return box.left < 0 || box.right > window.innerWidth;
      }).length;
      return { tables, overflow: panel.scrollWidth - panel.clientWidth, outside,
               smallest: Math.min(...[...panel.querySelectorAll('td, th')].map((cell) => parseFloat(getComputedStyle(cell).fontSize))) };
    });
    const [all, today] = shown.tables;
    if (!all || !today || !/all time/.test(all.caption) || !/today/.test(today.caption) || all.columns !== 4 || today.columns !== 4)
      throw new Error('the tables are ' + JSON.stringify(shown.tables));
    const points = won.score.toLocaleString('en-US');
    if (all.rows.length !== 1 || all.rows[0].header !== 'Ami' || !all.rows[0].text.includes(points) ||
        all.rows[0].watch !== 'Watch Ami\'s run, ' + points + ' points')
      throw new Error('the all-time table (the won run only) holds ' + JSON.stringify(all.rows));
    if (today.rows.length !== 1 || today.rows[0].watch !== null || !/No won runs/.test(today.rows[0].text))
      throw new Error('today\'s table holds ' + JSON.stringify(today.rows));
    if (shown.overflow > 0 || shown.outside > 0 || shown.smallest < 14)
      throw new Error('on 360 px the board overflows by ' + shown.overflow + ' px, ' + shown.outside + ' cells off screen, text ' + shown.smallest + ' px');

    // run, how it is asked for -> the end the board measured
    const cases = [
      [won, 'its Watch', ALL_CLEAR],
      [lost, 'the address', GAME_OVER],
    ];
    const results = [];
    for (const [run, how, end] of cases) {
      if (how === 'its Watch') {
        await Promise.all([tab.waitForNavigation(), tapOn(tab, '#board-all tbody button')]);
        await page.waitUntilReady(tab);
      } else {
        await page.open(context, '#run=' + run.id, tab, board.url);
      }
      const hash = await tab.evaluate(() => location.hash);
      if (hash !== '#run=' + run.id) throw new Error(how + ': the address is ' + hash);
      await tapOn(tab, '#start');
      await page.waitFor(tab, (s) => s.frames > 0);
      await tab.keyboard.press('KeyF');  // fast-forward
      const ended = await page.waitFor(tab, (s) => s.state === end, 60000);
      const score = await tab.evaluate(() => Module._tornelle_score());
      if (score !== run.score) throw new Error(how + ': run ' + run.id + ' played to ' + score + ', the board measured ' + run.score);
      results.push('run ' + run.id + ' by ' + how + ': state ' + end + ' at frame ' + ended.frames + ', ' + score + ' points');
    }
    // A run the board has not: said, and the game plays as usual.
    await page.open(context, '#run=999', tab, board.url);
    const notice = await tab.evaluate(() => document.getElementById('notices').textContent);
    if (!notice.includes('Run 999 could not be downloaded')) throw new Error('no notice for a missing run: ' + notice);
    await tapOn(tab, '#start');
    await page.waitFor(tab, (s) => s.state === STORY || s.state === TITLE);
    await context.close();
    return results.join('; ') + '; a missing run noticed';
  }],

  ['the day\'s seed in the page is the board\'s', async (browser) => {
    const { context, tab } = await phoneTab(browser);
    const days = ['2000-01-01', '2024-02-29', '2026-12-18', '2038-01-19', '9999-12-31'];
    const results = [];
    for (const day of days) {
      const seed = await tab.evaluate((d) => Module.ccall('tornelle_daily_seed', 'string', ['string'], [d]), day);
      const boards = (await api(board, 'api/daily?day=' + day)).seed;
      if (seed !== boards) throw new Error(day + ': the page computes ' + seed + ', the board ' + boards);
      results.push(day + ' ' + seed);
    }
    await context.close();
    return results.join(', ');
  }],

  ['a finished game is offered, its name asked in the page\'s field, sent, and the name kept over a reload', async (browser) => {
    const before = (await allRuns(board)).length;
    const context = await browser.createBrowserContext();
    const tab = await page.newTab(context);
    await tab.setViewport(phone);
    // what the player does at the offer, and then in the field -> runs the board gets
    const cases = [
      ['taps Yes, then Escape', async () => {
        await tapGame(tab, 265, 126);  // the game's Yes (CBoardPlay::kYes)
        await waitForQuestion(tab, asking.NAME);
        await tab.waitForFunction(() => document.activeElement && document.activeElement.id === 'name-field', { timeout: 5000 });
        const label = await tab.evaluate(() => document.getElementById('name-field').labels[0].textContent);
        if (!/name/.test(label)) throw new Error('the field is labelled ' + label);
        await tab.keyboard.press('Escape');
      }, 0],
      ['taps Yes, then types a name and Enter', async () => {
        await tapGame(tab, 265, 126);
        await waitForQuestion(tab, asking.NAME);
        await tab.waitForFunction(() => document.activeElement && document.activeElement.id === 'name-field', { timeout: 5000 });
        await tab.keyboard.type('Ami Lost');
        await tab.keyboard.press('Enter');
      }, 1],
      ['presses Y, with the name kept', async () => {
        await tab.keyboard.press('KeyY');
      }, 1],
    ];
    const results = [];
    for (const [what, answer, sent] of cases) {
      await page.open(context, scripted('lost_game'), tab, board.url);
      await tapOn(tab, '#start');
      const runs = (await allRuns(board)).length;
      await page.waitFor(tab, (s) => s.state === GAME_OVER, 60000);
      await waitForQuestion(tab, asking.OFFER);
      await answer();
      await waitForQuestion(tab, asking.NONE);
      if (!(await tab.evaluate(() => document.getElementById('name-ask').hidden))) throw new Error(what + ': the field still shows');
      // The game sends beside its frames: the run arrives a little later.
      const now = await until(async () => {
        const count = (await allRuns(board)).length;
        return count >= runs + sent ? count : null;
      }, sent ? 10000 : 0) || (await allRuns(board)).length;
      if (now !== runs + sent) throw new Error(what + ': the board got ' + (now - runs) + ' runs');
      if (sent) {
        const newest = (await allRuns(board)).sort((a, b) => b.id - a.id)[0];
        if (newest.name !== 'Ami Lost') throw new Error(what + ': the run was sent as ' + newest.name);
        // The game keeps the name in its settings file, which the page stores.
        const settings = await until(async () => {
          const stored = (await page.storedFiles(tab))['.config/tornelle/settings.ini'] || '';
          return /^name=Ami Lost$/m.test(stored) ? stored : null;
        }, 10000);
        if (!settings) throw new Error(what + ': the stored settings hold no name');
      }
      results.push(what + ': ' + sent + ' sent');
    }
    // Escape sent nothing: the board got the two games named.
    const after = (await allRuns(board)).length;
    if (after !== before + 2) throw new Error('the board got ' + (after - before) + ' runs in all');
    await context.close();
    return results.join('; ');
  }],

  ['today\'s game control on the title starts the day\'s game', async (browser) => {
    const { context, tab } = await phoneTab(browser);
    await tapOn(tab, '#start');
    await page.waitFor(tab, (s) => s.state === TITLE && s.frames > 5);
    await tab.waitForFunction(() => !document.getElementById('daily').hidden, { timeout: 5000 });
    await tapOn(tab, '#daily');
    const started = await page.waitFor(tab, (s) => s.state === STORY);
    const day = await tab.evaluate(() => Module.ccall('tornelle_daily_day', 'string', [], []));
    const today = new Date().toISOString().slice(0, 10);
    if (day !== today) throw new Error('the game plays the day ' + JSON.stringify(day) + ', not ' + today);
    await tab.waitForFunction(() => document.getElementById('daily').hidden, { timeout: 5000 });
    await context.close();
    return 'the story of ' + day + '\'s game at frame ' + started.frames;
  }],

  ['served by another server the page asks nothing past its probe and shows no board', async (browser) => {
    const context = await browser.createBrowserContext();
    const tab = await page.newTab(context);
    await tab.setViewport(phone);
    const asked = [];
    tab.on('request', (request) => {
      const address = new URL(request.url());
      if (address.pathname.startsWith('/api/')) asked.push(address.pathname + address.search);
    });
    await page.open(context, '#run=1', tab);
    await tapOn(tab, '#start');
    await page.waitFor(tab, (s) => s.state === TITLE && s.frames > 5);
    await tab.keyboard.press('KeyB');  // the game's own board
    await tapOn(tab, '#daily');
    await page.waitFor(tab, (s) => s.state === STORY);
    const seen = await tab.evaluate(() => ({ board: !document.getElementById('board-show').hidden,
                                             gameBoard: Module._tornelle_board_question(),
                                             notices: document.getElementById('notices').textContent }));
    if (asked.join() !== '/api/daily') throw new Error('the page asked ' + JSON.stringify(asked));
    if (seen.board || seen.gameBoard !== -1) throw new Error('a board shows: ' + JSON.stringify(seen));
    if (!seen.notices.includes('no board')) throw new Error('the run asked for is not noticed: ' + seen.notices);
    await context.close();
    return 'asked only ' + asked.join() + '; the game has no board';
  }],
];

(async () => {
  board = await startBoard();
  try {
    const failed = await page.run(webBuild, only ? tests.filter(([name]) => name.includes(only)) : tests);
    if (failed) console.error(board.log().split('\n').slice(-20).join('\n'));
    process.exitCode = failed ? 1 : 0;
  } finally {
    board.stop();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
