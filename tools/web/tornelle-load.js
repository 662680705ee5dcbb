// The page's downloads: the build's file list (tornelle-files.json), then the game's script, its
// WebAssembly and its content together under one progress bar, each checked against its listed
// size and SHA-256. A download that brings nothing for 20 s is given up; what fails is named and
// offered Retry, which fetches the files that failed afresh, past every cache.
'use strict';
(function (tornelle) {
  const $ = (id) => document.getElementById(id);
  const stallMs = 20000;
  const refetchKey = 'tornelle-refetch';
  const listName = 'tornelle-files.json';

  // --- Progress ----------------------------------------------------------------------------
  // The bar counts every byte of the game's three files.
  const received = {};
  let expectedTotal = 0;
  function showProgress() {
    const done = Object.values(received).reduce((sum, bytes) => sum + bytes, 0);
    const percent = expectedTotal ? Math.min(100, (100 * done) / expectedTotal) : 0;
    const progress = $('progress');
    progress.firstElementChild.style.width = percent + '%';
    progress.setAttribute('aria-valuenow', String(Math.round(percent)));
  }

  // --- Files to fetch afresh ---------------------------------------------------------------
  // What failed on this tab (cut, stalled, damaged) is fetched past every cache after Retry.
  function refetchList() {
    try {
      const list = JSON.parse(sessionStorage.getItem(refetchKey) || '[]');
      return Array.isArray(list) ? list : [];
    } catch (error) {
      return [];
    }
  }
  function setRefetchList(list) {
    try {
      if (list.length) sessionStorage.setItem(refetchKey, JSON.stringify(list));
      else sessionStorage.removeItem(refetchKey);
    } catch (error) {
      // Without session storage a retry fetches as the first try did.
    }
  }
  const refetch = new Set(refetchList());
  // A download that failed, named, its file (and the list, which may be of another version) to
  // be fetched afresh by the retry.
  function failure(name, text) {
    setRefetchList([...new Set([...refetchList(), name, listName])]);
    return new Error(name + ' ' + text);
  }

  function hex(buffer) {
    return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');
  }
  // The bytes' SHA-256; null where the browser cannot hash (a page not served over https or
  // from this machine), which then checks the sizes alone.
  async function sha256(bytes) {
    if (!(self.crypto && crypto.subtle)) return null;
    return hex(await crypto.subtle.digest('SHA-256', bytes));
  }

  // Downloads a file; entry ({ size, sha256 }) is what the list says of it, null for the list.
  async function download(name, entry) {
    const controller = new AbortController();
    let stalled = false;
    let timer = 0;
    // Given up when nothing arrives for stallMs, from the request on.
    const watch = () => {
      clearTimeout(timer);
      timer = setTimeout(() => {
        stalled = true;
        controller.abort();
      }, stallMs);
    };
    const stalledText = 'stalled: nothing arrived for ' + stallMs / 1000 + ' s';
    watch();
    try {
      let response;
      try {
        response = await fetch(name, { cache: refetch.has(name) ? 'reload' : 'no-cache', signal: controller.signal });
      } catch (error) {
        throw failure(name, stalled ? stalledText : 'could not be downloaded (' + error.message + ')');
      }
      if (!response.ok) throw failure(name, 'could not be downloaded (' + response.status + ' ' + response.statusText + ')');
      const reader = response.body.getReader();
      const chunks = [];
      let count = 0;
      for (;;) {
        let part;
        try {
          part = await reader.read();
        } catch (error) {
          throw failure(name, stalled ? stalledText : 'was cut off after ' + count + ' bytes (' + error.message + ')');
        }
        if (part.done) break;
        watch();
        chunks.push(part.value);
        count += part.value.length;
        if (entry) {
          received[name] = count;
          showProgress();
        }
      }
      if (entry && count !== entry.size) throw failure(name, 'was cut off: ' + count + ' of ' + entry.size + ' bytes');
      const bytes = new Uint8Array(count);
      let at = 0;
      for (const chunk of chunks) {
        bytes.set(chunk, at);
        at += chunk.length;
      }
      if (entry) {
        const hash = await sha256(bytes);
        if (hash !== null && hash !== entry.sha256) throw failure(name, 'arrived damaged: its SHA-256 is not the one this version lists');
      }
      return bytes;
    } finally {
      clearTimeout(timer);
    }
  }

  // --- Failure -------------------------------------------------------------------------------
  let failed = false;
  let loading = true;
  function fail(error) {
    if (failed) return;
    failed = true;
    $('overlay').classList.remove('hidden');
    $('progress').hidden = true;
    $('start').hidden = true;
    $('how').hidden = true;
    $('message').textContent = 'The game could not be loaded: ' + (error && error.message ? error.message : String(error)) +
                               '.\nCheck the connection and try again.';
    $('retry').hidden = false;
    $('retry').focus();
  }
  // A retry starts the page afresh; what arrived whole is in the service worker's cache.
  $('retry').addEventListener('click', () => location.reload());
  // Only what goes wrong while the game loads is a load failure (the page's controls catch
  // their own); later errors are the console's.
  window.addEventListener('unhandledrejection', (event) => {
    if (loading) fail(event.reason);
  });
  window.addEventListener('error', (event) => {
    if (loading) fail(event.error || event.message);
  });

  // Downloads the list, then the game's three files; resolves to { version, script, wasm, content }.
  async function load() {
    let listing;
    try {
      listing = JSON.parse(new TextDecoder().decode(await download(listName, null)));
    } catch (error) {
      if (error instanceof SyntaxError) throw failure(listName, 'is not a file list (' + error.message + ')');
      throw error;
    }
    const files = listing.files || {};
    const names = ['tornelle.js', 'tornelle.wasm', 'file.dat'];
    for (const name of names)
      if (!files[name] || typeof files[name].size !== 'number') throw failure(listName, 'does not list ' + name);
    expectedTotal = names.reduce((sum, name) => sum + files[name].size, 0);
    const [script, wasm, content] = await Promise.all(names.map((name) => download(name, files[name])));
    setRefetchList([]);
    return { version: listing.version, script, wasm, content };
  }

  tornelle.load = {
    // The downloads, started at once.
    downloads: load(),
    fail: fail,
    // The game is loaded (or has failed): errors from now on are no load failures.
    done() {
      loading = false;
    },
  };
  tornelle.load.downloads.catch(fail);
})(self.tornelle = self.tornelle || {});
