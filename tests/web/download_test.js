// The page's downloads and updates in Debian's chromium, headless, served from 127.0.0.1 (the
// real page and service worker, each test in a browser context of its own): a download that
// stalls, a file damaged on the server and then mended, and a new build with one file changed.
//   node tests/web/download_test.js WEB_BUILD [NAME]      (make web-test)
'use strict';
const fs = require('fs');
const path = require('path');
const page = require('../../tools/web/page_driver.js');

const [webBuild, only] = process.argv.slice(2);
if (!webBuild) {
  console.error('usage: node tests/web/download_test.js WEB_BUILD [NAME]');
  process.exit(2);
}
const { STORY } = page.states;
const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const messageOf = (tab) => tab.evaluate(() => document.getElementById('message').textContent);
const retryShown = (tab) => tab.evaluate(() => !document.getElementById('retry').hidden);

const tests = [
  ['a download that stalls is given up after 20 s, named, and Retry recovers', async (browser) => {
    const context = await browser.createBrowserContext();
    const tab = await page.newTab(context);
    let stalling = true;
    await tab.setRequestInterception(true);
    tab.on('request', (request) => {
      // file.dat never answers while stalling.
      if (!(stalling && request.url().endsWith('/file.dat'))) request.continue();
    });
    const asked = Date.now();
    await tab.goto(page.url());
    await wait(15000);
    if (await retryShown(tab)) throw new Error('gave up after 15 s: ' + await messageOf(tab));
    await tab.waitForFunction(() => !document.getElementById('retry').hidden, { timeout: 30000 });
    const after = Date.now() - asked;
    const said = await messageOf(tab);
    if (!said.includes('file.dat') || !said.includes('stalled')) throw new Error('the message says ' + said);
    stalling = false;
    await tab.click('#retry');
    await page.waitUntilReady(tab);
    await page.start(tab);
    await context.close();
    return 'Retry after ' + (after / 1000).toFixed(1) + ' s: "' + said.split('\n')[0] + '"';
  }],

  ['a file damaged on the server is never kept, and Retry fetches it again once mended', async (browser) => {
    const copy = await page.serveCopy(webBuild);
    const context = await browser.createBrowserContext();
    try {
      // The same size, its first bytes zeroed: only its hash tells.
      const wasm = path.join(copy.folder, 'tornelle.wasm');
      const whole = fs.readFileSync(wasm);
      const damaged = Buffer.from(whole);
      damaged.fill(0, 0, 16);
      fs.writeFileSync(wasm, damaged);
      const tab = await page.newTab(context);
      await tab.goto(copy.url);
      await tab.waitForFunction(() => !document.getElementById('retry').hidden, { timeout: 30000 });
      const said = await messageOf(tab);
      if (!said.includes('tornelle.wasm') || !said.includes('damaged')) throw new Error('the message says ' + said);
      // Whatever the worker did meanwhile, no cache holds the damaged file.
      await wait(2000);
      const kept = () => tab.evaluate(async () => {
        const found = [];
        for (const key of await caches.keys()) {
          const response = await (await caches.open(key)).match('tornelle.wasm');
          if (response) found.push(Array.from(new Uint8Array(await response.arrayBuffer()).slice(0, 4)).join(','));
        }
        return found;
      });
      const cachedDamaged = (await kept()).filter((bytes) => bytes === '0,0,0,0');
      if (cachedDamaged.length) throw new Error('the damaged tornelle.wasm was kept');
      fs.writeFileSync(wasm, whole);
      await tab.click('#retry');
      await page.waitUntilReady(tab);
      await page.start(tab);
      await page.clickCanvas(tab);
      await page.waitFor(tab, (s) => s.state === STORY);
      // The mended file is kept for the next visit.
      await tab.waitForFunction(async () => {
        for (const key of await caches.keys()) {
          const response = await (await caches.open(key)).match('tornelle.wasm');
          if (response && new Uint8Array(await response.arrayBuffer())[1] === 0x61) return true;
        }
        return false;
      }, { timeout: 30000, polling: 200 });
      return '"' + said.split('\n')[0] + '"; mended, it played and was kept';
    } finally {
      await context.close();
      copy.close();
    }
  }],

  ['a new build downloads only the file that changed and offers a reload, never forcing one', async (browser) => {
    const copy = await page.serveCopy(webBuild);
    const context = await browser.createBrowserContext();
    try {
      const tab = await page.open(context, '', null, copy.url);
      await tab.evaluate(() => navigator.serviceWorker.ready);
      await tab.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
      await page.start(tab);
      await page.clickCanvas(tab);
      await page.waitFor(tab, (s) => s.state === STORY);
      await tab.evaluate(() => { window.tornelleSameDocument = true; });

      // A new build: the page itself changed, every other file the same (rewritten, so newer).
      const index = path.join(copy.folder, 'index.html');
      fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('</body>', '<!-- a new build -->\n</body>'));
      for (const name of fs.readdirSync(copy.folder)) fs.utimesSync(path.join(copy.folder, name), new Date(), new Date());
      copy.remake();
      copy.requests.length = 0;
      // The browser looks for a new worker (as it does at a navigation, or on its own).
      await tab.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => registration.update()));
      await tab.waitForFunction(() => [...document.querySelectorAll('.notice')].some((n) => n.textContent.includes('A new version is ready')),
                                { timeout: 30000, polling: 200 });
      const fetched = [...new Set(copy.requests)].sort();
      const expected = ['index.html', 'sw.js', 'tornelle-files.json'];
      if (fetched.join() !== expected.join()) throw new Error('the update fetched ' + fetched.join(', '));
      // The game goes on in the same page.
      const before = await page.status(tab);
      await page.waitFor(tab, (s) => s.frames > before.frames + 30);
      if (!(await tab.evaluate(() => window.tornelleSameDocument === true))) throw new Error('the page reloaded by itself');
      // The player's reload plays the new build, with nothing more to offer.
      await Promise.all([tab.waitForNavigation(), tab.evaluate(() => [...document.querySelectorAll('.notice button')]
        .find((button) => button.textContent === 'Reload').click())]);
      await page.waitUntilReady(tab);
      const fresh = await tab.evaluate(() => document.documentElement.outerHTML.includes('a new build'));
      if (!fresh) throw new Error('the reload did not bring the new build');
      await wait(1000);
      if (await tab.evaluate(() => document.querySelector('.notice') !== null)) throw new Error('the new build offers a reload');
      return 'fetched ' + fetched.join(', ') + '; the notice shown, the game went on, the reload brought the new build';
    } finally {
      await context.close();
      copy.close();
    }
  }],
];

page.runAndExit(webBuild, tests, only);
