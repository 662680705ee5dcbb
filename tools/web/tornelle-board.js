// The score board beside the page: found at the page's own origin (tornelle-scoreboard --web
// serves the page and answers GET /api/daily), then given to the game, shown by the Board
// control as tables of the won runs of all time and of today, each run watched in the page.
'use strict';
(function (tornelle) {
  const $ = (id) => document.getElementById(id);
  const probeMs = 5000;
  const shownRuns = 10;
  // Where the page puts a run fetched from the board for the program to watch (not kept).
  const runPath = '/tmp/tornelle-run.replay';
  // The address's options that name the game to play, left out when another run is watched.
  const gameKeys = ['seed', 'press', 'watch', 'run'];

  const addressOptions = () => new URLSearchParams(location.hash.slice(1));
  const askedRun = addressOptions().get('run');
  const runId = askedRun !== null && /^[1-9][0-9]{0,15}$/.test(askedRun) ? askedRun : null;

  // GET /api/daily of the page's own origin: a board answers JSON with the day's seed. Anything
  // else (another server's 404, no network, a page opened from a file) means no board, and the
  // page asks nothing more of its origin.
  async function probe() {
    if (location.protocol !== 'http:' && location.protocol !== 'https:') return null;
    const controller = new AbortController();
    const timer = setTimeout(() => controller.abort(), probeMs);
    try {
      const response = await fetch('/api/daily', { cache: 'no-store', signal: controller.signal });
      if (!response.ok) return null;
      const answer = await response.json();
      return answer && typeof answer.seed === 'string' ? location.origin : null;
    } catch (error) {
      return null;
    } finally {
      clearTimeout(timer);
    }
  }

  // The run the address asks to watch (#run=ID), its replay's bytes, or null (said in a notice).
  async function fetchRun(origin) {
    if (runId === null) return null;
    if (origin === null) {
      tornelle.notice('Run ' + runId + ' cannot be watched: this page has no board.');
      return null;
    }
    try {
      const response = await fetch('/api/runs/' + runId + '/replay', { cache: 'no-store' });
      if (!response.ok) throw new Error('the board answered ' + response.status);
      return new Uint8Array(await response.arrayBuffer());
    } catch (error) {
      tornelle.notice('Run ' + runId + ' could not be downloaded (' + error.message + ').');
      return null;
    }
  }

  const board = { origin: null, run: null, watching: false };
  // Settled (never failing) once the page knows whether it has a board and holds the run to watch.
  board.ready = probe().then(async (origin) => {
    board.origin = origin;
    board.run = await fetchRun(origin);
    board.watching = board.run !== null;
    $('board-show').hidden = origin === null;
    tornelle.layout.layOut();
  });
  // The program's options for the board: its address, and the run to watch.
  board.programArguments = () => {
    const args = board.origin ? ['--scoreboard', board.origin] : [];
    if (board.watching) args.push('--watch', runPath);
    return args;
  };
  // Puts the run to watch where the program reads it (before main).
  board.writeRun = (FS) => {
    if (board.watching) FS.writeFile(runPath, board.run);
  };
  // The watched run has ended: a reload of the page plays the game.
  board.forgetRun = () => {
    const options = addressOptions();
    options.delete('run');
    const rest = options.toString();
    history.replaceState(null, '', location.pathname + location.search + (rest ? '#' + rest : ''));
  };

  // --- The Board control ---------------------------------------------------------------------
  const panel = $('board');
  const showButton = $('board-show');
  const utcToday = () => new Date().toISOString().slice(0, 10);

  // Whether a game is being played now (not on the title or an end screen): watching would
  // leave it, so the player is asked first.
  const playing = () => {
    const game = tornelle.started ? window.Module : null;
    const now = game ? game._tornelle_state() : -1;
    return now >= 0 && ![30, 50, 60].includes(now) && !board.watching;  // game over, title, all clear
  };

  // Watching a run reloads the page with it in the address, the other options kept.
  function watch(id) {
    if (playing() && !window.confirm('Leave the game you are playing to watch this run?')) return;
    const options = addressOptions();
    for (const key of gameKeys) options.delete(key);
    options.set('run', String(id));
    history.replaceState(null, '', location.pathname + location.search + '#' + options.toString());
    location.reload();
  }

  function cell(row, kind, text, scope) {
    const element = document.createElement(kind);
    if (scope) element.scope = scope;
    element.textContent = text;
    row.appendChild(element);
    return element;
  }
  // Fills a table's body with the runs, or one row saying why there are none.
  function fill(table, runs, why) {
    const body = table.tBodies[0];
    body.replaceChildren();
    if (!runs || runs.length === 0) {
      const row = body.insertRow();
      const only = cell(row, 'td', why || 'No won runs yet.');
      only.colSpan = 4;
      return;
    }
    for (const run of runs) {
      const row = body.insertRow();
      const points = Number(run.score).toLocaleString('en-US');
      cell(row, 'td', String(run.rank));
      cell(row, 'th', String(run.name), 'row');
      cell(row, 'td', points);
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = 'Watch';
      button.setAttribute('aria-label', 'Watch ' + run.name + '\'s run, ' + points + ' points');
      button.addEventListener('click', () => watch(run.id));
      cell(row, 'td', '').appendChild(button);
    }
  }
  async function read(query) {
    const response = await fetch('/api/board?' + query, { cache: 'no-store' });
    const answer = await response.json().catch(() => ({}));
    if (!response.ok) throw new Error(answer.error || 'the board answered ' + response.status);
    return Array.isArray(answer.won) ? answer.won : [];
  }
  async function showTables() {
    const day = utcToday();
    $('board-daily-day').textContent = day;
    const tables = [[$('board-all'), 'board=all&limit=' + shownRuns],
                    [$('board-daily'), 'board=daily&day=' + day + '&limit=' + shownRuns]];
    for (const [table] of tables) fill(table, [], 'Loading…');
    $('board-status').textContent = 'Loading the board…';
    const results = await Promise.all(tables.map(([table, query]) => read(query).then(
      (runs) => fill(table, runs), (error) => {
        fill(table, [], 'The board could not be read (' + error.message + ').');
        return error;
      })));
    $('board-status').textContent = results.some((result) => result instanceof Error) ? 'The board could not be read.' : '';
    panel.dataset.loaded = String(Number(panel.dataset.loaded || 0) + 1);
  }
  function open(shown) {
    panel.hidden = !shown;
    showButton.setAttribute('aria-expanded', shown ? 'true' : 'false');
    if (shown) {
      $('board-close').focus();
      return showTables();
    }
    showButton.focus();
    return null;
  }
  tornelle.controls.control(showButton, () => open(panel.hidden), true);
  tornelle.controls.control($('board-close'), () => open(false), true);
  panel.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') open(false);
  });

  tornelle.board = board;
})(self.tornelle = self.tornelle || {});
