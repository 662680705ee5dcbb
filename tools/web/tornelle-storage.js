// The player's files (scores, settings and replays under the program's home folder), kept in the
// browser's IndexedDB in the database Emscripten's IDBFS kept them in, so nothing earned before is
// lost. They are read once before the game starts. A save stores only the files this tab changed,
// each merged with what another tab stored meanwhile (the program's own merges), in one
// transaction under a Web Lock, and never deletes a stored file; the other tabs are told and take
// the stored files in. A storage that cannot be opened or written is said once.
'use strict';
(function (tornelle) {
  const dbName = '/home/web_user';  // IDBFS named its database after the folder it kept
  const dbVersion = 21;
  const storeName = 'FILE_DATA';
  const lockName = 'tornelle-storage';
  const mergeFolder = '/tmp/tornelle-merge/';
  // The settings file: the program holds it from the start and rewrites it from its own copy, so
  // a tab keeps its copy (and its copy as what it last stored) and merges key by key. The other
  // files the program reads again before it writes them (the scores, the best replay).
  const isSettings = (path) => path.endsWith('/settings.ini');
  const isScores = (path) => path.endsWith('/score.dat');
  // What a killed write left beside a file, and the score file's lock (one page's locks are the
  // page's own): never stored.
  const isTemporary = (path) => /\.tmp-[A-Za-z0-9]{6}$/.test(path) || path.endsWith('.lock');

  const storage = {
    saves: 0,       // saves completed, for the tests
    failures: 0,    // saves that failed
  };
  let FS = null;
  let home = null;
  let db = null;
  let filled = false;
  const base = new Map();  // path -> the bytes as this tab last read or stored them
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('tornelle-storage') : null;

  // Says once that nothing will be kept, and why; the game goes on.
  let told = false;
  function problem(why) {
    if (told) return;
    told = true;
    const show = () => tornelle.notice('Your scores, settings and replays cannot be kept in this browser: ' + why +
                                       '. The game goes on; what you earn lasts until you close this page.');
    // The notices come with the page's controls, after this script.
    if (tornelle.notice) show();
    else window.addEventListener('DOMContentLoaded', show, { once: true });
  }
  function reason(error) {
    const name = error && error.name ? error.name : '';
    if (name === 'QuotaExceededError') return 'its storage is full (QuotaExceededError)';
    return 'its storage refused them (' + (name ? name + ': ' : '') + (error && error.message ? error.message : String(error)) + ')';
  }

  // --- The database --------------------------------------------------------------------------
  function openDatabase() {
    return new Promise((resolve, reject) => {
      let request;
      try {
        request = indexedDB.open(dbName, dbVersion);
      } catch (error) {
        reject(error);
        return;
      }
      request.onupgradeneeded = () => {
        const database = request.result;
        const store = database.objectStoreNames.contains(storeName)
          ? request.transaction.objectStore(storeName) : database.createObjectStore(storeName);
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = (event) => {
        event.preventDefault();
        reject(request.error || new Error('IndexedDB cannot be opened'));
      };
    });
  }
  const opened = openDatabase().then((database) => {
    db = database;
  }, (error) => {
    problem('its storage cannot be opened (' + (error && error.name ? error.name : String(error)) +
            '; a private window keeps nothing)');
  });

  // One transaction: resolves to what body returned once it has completed, rejects with the
  // storage's error (or what body threw) when it was aborted.
  function transaction(mode, body) {
    return new Promise((resolve, reject) => {
      let tx;
      try {
        tx = db.transaction(storeName, mode);
      } catch (error) {
        reject(error);
        return;
      }
      let thrown = null;
      const guard = (step) => (...args) => {
        try {
          step(...args);
        } catch (error) {
          thrown = thrown || error;
          tx.abort();
        }
      };
      let result;
      guard(() => { result = body(tx.objectStore(storeName), guard); })();
      tx.oncomplete = () => resolve(result);
      tx.onerror = (event) => event.preventDefault();
      tx.onabort = () => reject(thrown || tx.error || new Error('the save was aborted'));
    });
  }

  // --- The tab's files -----------------------------------------------------------------------
  function readLocal(path) {
    try {
      return FS.readFile(path);
    } catch (error) {
      return null;
    }
  }
  function same(a, b) {
    if (!a || !b) return a === b;
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }
  // Every regular file under the home folder: [path, mode].
  function localFiles() {
    const found = [];
    const walk = (folder) => {
      for (const name of FS.readdir(folder)) {
        if (name === '.' || name === '..') continue;
        const path = folder + '/' + name;
        const mode = FS.stat(path).mode;
        if (FS.isDir(mode)) walk(path);
        else if (FS.isFile(mode) && !isTemporary(path)) found.push([path, mode]);
      }
    };
    walk(home);
    return found;
  }
  function writeLocal(path, bytes) {
    FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
    FS.writeFile(path, bytes);
  }

  // Fills the home folder from the storage, before the program starts.
  async function fill(fileSystem, folder) {
    FS = fileSystem;
    home = folder;
    await opened;
    if (db) {
      try {
        const entries = await transaction('readonly', (store) => {
          const found = [];
          store.openCursor(IDBKeyRange.bound(home + '/', home + '/\uffff')).onsuccess = (event) => {
            const cursor = event.target.result;
            if (!cursor) return;
            found.push([cursor.primaryKey, cursor.value]);
            cursor.continue();
          };
          return found;
        });
        for (const [path, entry] of entries.sort((a, b) => (a[0] < b[0] ? -1 : 1))) {
          // An entry that cannot be put in place (a file where a folder should be) is left in
          // the storage, untouched, and the others still come.
          try {
            if (FS.isDir(entry.mode)) FS.mkdirTree(path);
            else if (entry.contents) {
              const bytes = new Uint8Array(entry.contents);
              writeLocal(path, bytes);
              base.set(path, bytes);
            }
          } catch (error) {
            console.warn('tornelle: ' + path + ' cannot be read from the storage:', error);
          }
        }
      } catch (error) {
        problem(reason(error));
      }
    }
    filled = true;
  }

  // --- Saving --------------------------------------------------------------------------------
  // The file to store at path: the program's merge of the stored copy, this tab's base and its
  // copy now (each put in mergeFolder, a missing one left out).
  function merged(path, stored, local) {
    if (!stored || !Module.ccall) return local;
    FS.mkdirTree(mergeFolder);
    for (const [name, bytes] of [['stored', stored], ['base', base.get(path)], ['local', local]]) {
      try {
        FS.unlink(mergeFolder + name);
      } catch (error) {
        // not there
      }
      if (bytes) FS.writeFile(mergeFolder + name, bytes);
    }
    if (!Module.ccall('tornelle_merge_stored', 'number', ['string'], [path])) return local;
    return FS.readFile(mergeFolder + 'merged');
  }

  // Stores the files this tab changed, each merged with the stored copy in the same transaction,
  // the folders above them added as IDBFS keeps them. Resolves to [path, what was stored, this
  // tab's copy it was merged from] triples.
  function storeChanged(changed) {
    return transaction('readwrite', (store, guard) => {
      const done = [];
      const folders = new Set();
      for (const [path] of changed)
        for (let at = path.indexOf('/', home.length + 1); at > 0; at = path.indexOf('/', at + 1)) folders.add(path.slice(0, at));
      for (const folder of folders) {
        const request = store.get(folder);
        request.onsuccess = guard(() => {
          if (!request.result) store.put({ timestamp: new Date(), mode: FS.stat(folder).mode }, folder);
        });
      }
      for (const [path, mode, local] of changed) {
        const request = store.get(path);
        request.onsuccess = guard(() => {
          const kept = request.result && request.result.contents ? new Uint8Array(request.result.contents) : null;
          const contents = merged(path, kept, local);
          store.put({ timestamp: new Date(), mode, contents }, path);
          done.push([path, contents, local]);
        });
      }
      return done;
    });
  }

  async function save() {
    if (!db || !FS) return;
    const changed = localFiles().map(([path, mode]) => [path, mode, readLocal(path)])
      .filter(([path, , bytes]) => bytes && !same(bytes, base.get(path)));
    if (changed.length) {
      const run = () => storeChanged(changed);
      const done = await (navigator.locks ? navigator.locks.request(lockName, run) : run());
      for (const [path, contents, pushed] of done) {
        // The program's copy becomes the stored one where it reads it again, unless it wrote
        // the file once more meanwhile (the next save merges that).
        if (!isSettings(path) && same(readLocal(path), pushed)) {
          if (!same(contents, pushed)) {
            writeLocal(path, contents);
            // Another tab's scores came in with the merge: the title shows them.
            if (isScores(path) && Module._tornelle_page_scores_stored) Module._tornelle_page_scores_stored();
          }
          base.set(path, contents);
        } else {
          base.set(path, pushed);
        }
      }
      if (channel) channel.postMessage({ stored: done.map(([path]) => path) });
    }
    storage.saves += 1;
  }

  // Another tab stored these files: this tab takes them in where it has not changed them itself,
  // and the game shows the stored high scores at its next title.
  async function takeIn(paths) {
    if (!db || !filled) return;
    const entries = await transaction('readonly', (store, guard) => {
      const found = [];
      for (const path of paths) {
        const request = store.get(path);
        request.onsuccess = guard(() => {
          if (request.result && request.result.contents) found.push([path, new Uint8Array(request.result.contents)]);
        });
      }
      return found;
    });
    for (const [path, bytes] of entries) {
      if (isSettings(path) || isTemporary(path)) continue;
      const local = readLocal(path);
      if (local && !same(local, base.get(path))) continue;
      writeLocal(path, bytes);
      base.set(path, bytes);
      if (isScores(path) && Module._tornelle_page_scores_stored) Module._tornelle_page_scores_stored();
    }
  }

  // Saves and takings-in run one at a time, in order; a save asked for while another waits to
  // run is that one.
  let queue = Promise.resolve();
  let saveWaiting = false;
  function enqueue(task) {
    queue = queue.then(task).catch((error) => {
      storage.failures += 1;
      console.error('tornelle: cannot keep the player\'s files:', error);
      problem(reason(error));
    });
  }
  storage.fill = fill;
  storage.save = () => {
    if (saveWaiting) return;
    saveWaiting = true;
    enqueue(() => {
      saveWaiting = false;
      return save();
    });
  };
  if (channel) {
    channel.onmessage = (event) => {
      if (event.data && Array.isArray(event.data.stored)) enqueue(() => takeIn(event.data.stored.map(String)));
    };
  }
  tornelle.storage = storage;
})(self.tornelle = self.tornelle || {});
