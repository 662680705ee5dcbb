// The development server (tools/web/serve.js) run as its own process over a scratch folder: files
// served whole, gzipped and streamed, conditional requests answered with 304; malformed addresses, unreadable files, FIFOs, folders and
// links out of the folder answered with their status, the server answering after each.
//   node tests/web/serve_test.js     (ctest runs it where node is installed)
// Run as root, the server runs as "nobody", so that a file without read permission is one it
// really cannot read.
'use strict';
const assert = require('assert');
const { spawn, execFileSync } = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const serveScript = path.join(__dirname, '..', '..', 'tools', 'web', 'serve.js');
const { serve: serveFolder } = require(serveScript);

// The user the server runs as: "nobody" when this runs as root, else this user; null for root
// on a system without "nobody" (the unreadable-file cases are then skipped).
function serverUser() {
  if (process.getuid() !== 0) return {};
  const line = fs.readFileSync('/etc/passwd', 'utf8').split('\n').find((entry) => entry.startsWith('nobody:'));
  if (!line) return null;
  const [, , uid, gid] = line.split(':');
  return { uid: Number(uid), gid: Number(gid) };
}

// Lays out the scratch folder: site/ is served, outside/ lies beside it.
function makeSite(scratch) {
  const site = path.join(scratch, 'site');
  const put = (name, bytes, mode = 0o644) => {
    const file = path.join(site, name);
    fs.mkdirSync(path.dirname(file), { recursive: true, mode: 0o755 });
    fs.writeFileSync(file, bytes);
    fs.chmodSync(file, mode);
  };
  fs.mkdirSync(site, { mode: 0o755 });
  put('index.html', '<p>home</p>\n');
  put('sub/index.html', '<p>sub</p>\n');
  put('app.js', 'const frames = [];\n'.repeat(3000));
  put('empty.dat', '');
  // A few megabytes of bytes that do not repeat, to compare after streaming.
  const big = Buffer.alloc(5 << 20);
  for (let i = 0, x = 12345; i < big.length; ++i) {
    x = (x * 1103515245 + 12345) >>> 0;
    big[i] = x >>> 24;
  }
  put('big.dat', big);
  // Large and sparse (no disc space), for the memory of slow clients.
  put('huge.dat', '');
  fs.truncateSync(path.join(site, 'huge.dat'), 48 << 20);
  put('secret.html', 'not for you\n', 0o000);
  put('locked/inner.html', 'not for you either\n');
  fs.chmodSync(path.join(site, 'locked'), 0o000);
  execFileSync('mkfifo', [path.join(site, 'fifo')]);
  fs.mkdirSync(path.join(scratch, 'outside'), { mode: 0o755 });
  fs.writeFileSync(path.join(scratch, 'outside', 'secret.txt'), 'outside the folder\n');
  fs.chmodSync(path.join(scratch, 'outside', 'secret.txt'), 0o644);
  fs.symlinkSync('index.html', path.join(site, 'inside.html'));
  fs.symlinkSync('../outside/secret.txt', path.join(site, 'outside.html'));
  fs.symlinkSync('../outside', path.join(site, 'outdir'));
  fs.symlinkSync('nowhere.html', path.join(site, 'dangling.html'));
  fs.symlinkSync('loop.html', path.join(site, 'loop.html'));
  return { site, big };
}

// Starts the server on a free port; resolves to { child, port } once it says where it listens.
function startServer(script, site, user) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [script, site, '0'], { stdio: ['ignore', 'pipe', 'pipe'], ...user });
    let said = '';
    child.stderr.on('data', (chunk) => process.stderr.write('server: ' + chunk));
    child.stdout.on('data', (chunk) => {
      said += chunk;
      const match = /at http:\/\/127\.0\.0\.1:(\d+)\//.exec(said);
      if (match) resolve({ child, port: Number(match[1]) });
    });
    child.once('exit', (code) => reject(new Error('the server ended before listening (' + code + '): ' + said)));
  });
}

// One request with its address sent as written; resolves to { status, headers, body }.
function request(port, address, { method = 'GET', headers = {} } = {}) {
  return new Promise((resolve, reject) => {
    const sent = http.request({ host: '127.0.0.1', port, path: address, method, headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
      response.on('error', reject);
    });
    sent.setTimeout(10000, () => sent.destroy(new Error('no answer within 10 s')));
    sent.on('error', (error) => reject(new Error(method + ' ' + address + ': ' + error.message)));
    sent.end();
  });
}

// The server's resident memory in bytes, from /proc; null where there is none.
function residentBytes(pid) {
  try {
    const kilobytes = /VmRSS:\s+(\d+) kB/.exec(fs.readFileSync('/proc/' + pid + '/status', 'utf8'));
    return kilobytes ? Number(kilobytes[1]) * 1024 : null;
  } catch (error) {
    return null;
  }
}

// Opens clients of a file that read nothing of its body; resolves to them once every one has
// its response's headers.
function slowClients(port, address, count) {
  return Promise.all(Array.from({ length: count }, () => new Promise((resolve, reject) => {
    const sent = http.request({ host: '127.0.0.1', port, path: address }, (response) => {
      response.pause();
      resolve(sent);
    });
    sent.on('error', reject);
    sent.end();
  })));
}

// The gzipped files the server keeps stay within their bound, the least recently sent dropped
// first and one larger than the bound never kept, every response still whole: served in this
// process, with a bound of 200 000 bytes.
async function gzipCacheStaysBounded(scratch) {
  const folder = path.join(scratch, 'many');
  fs.mkdirSync(folder);
  // Text gzip shrinks to about three quarters: 80 000 letters of it keep some 60 000 bytes.
  const texts = [0, 1, 2, 3, 4].map(() => crypto.randomBytes(60000).toString('base64'));
  texts.forEach((text, i) => fs.writeFileSync(path.join(folder, 'f' + i + '.js'), text));
  fs.writeFileSync(path.join(folder, 'huge.js'), crypto.randomBytes(300000).toString('base64'));
  const bound = 200000;
  const { server, url, gzipCacheBytes } = await serveFolder(folder, 0, { gzipCacheBytes: bound });
  const port = Number(new URL(url).port);
  try {
    for (const name of ['f0.js', 'f1.js', 'f2.js', 'f3.js', 'f4.js', 'f0.js', 'huge.js']) {
      const answer = await request(port, '/' + name, { headers: { 'Accept-Encoding': 'gzip' } });
      assert.strictEqual(answer.headers['content-encoding'], 'gzip', name);
      const text = fs.readFileSync(path.join(folder, name), 'utf8');
      assert.strictEqual(zlib.gunzipSync(answer.body).toString(), text, name);
      assert.ok(gzipCacheBytes() <= bound, 'kept ' + gzipCacheBytes() + ' bytes after ' + name);
    }
    assert.ok(gzipCacheBytes() > 0, 'the latest files are kept');
  } finally {
    server.close();
  }
}

async function main() {
  const user = serverUser();
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tornelle-serve-test-'));
  let child = null;
  try {
    fs.chmodSync(scratch, 0o755);
    const { site, big } = makeSite(scratch);
    // The server's own copy of the script, where "nobody" can read it.
    const script = path.join(scratch, 'serve.js');
    fs.copyFileSync(serveScript, script);
    fs.chmodSync(script, 0o644);
    const server = await startServer(script, site, user || {});
    child = server.child;
    const port = server.port;
    const home = '<p>home</p>\n';

    // Each bad request in turn, then the home page: the server still answers.
    const cases = [
      ['/', 200, home],
      ['/inside.html', 200, home],
      ['/sub/', 200, '<p>sub</p>\n'],
      ['/index.html%00', 400],
      ['/%00/index.html', 400],
      ['/index%E0%A4%A.html', 400],
      ['/index%zz.html', 400],
      ['/missing.html', 404],
      ['/sub', 404],
      ['/fifo', 404],
      ['/dangling.html', 404],
      ['/loop.html', 404],
      ['/outside.html', 403],
      ['/outdir/secret.txt', 403],
      ['/..%2Foutside%2Fsecret.txt', 403],
    ];
    if (user) cases.push(['/secret.html', 403], ['/locked/inner.html', 403]);
    else console.log('skipped: unreadable files (root, and no user "nobody" to run the server as)');
    for (const [address, status, body] of cases) {
      const answer = await request(port, address);
      assert.strictEqual(answer.status, status, address);
      if (body !== undefined) assert.strictEqual(answer.body.toString(), body, address);
      const after = await request(port, '/index.html');
      assert.strictEqual(after.status, 200, 'the home page after ' + address);
      assert.strictEqual(after.body.toString(), home, 'the home page after ' + address);
    }

    // A file of a few megabytes, streamed: every byte, as long as it says.
    const whole = await request(port, '/big.dat', { headers: { 'Accept-Encoding': 'gzip' } });
    assert.strictEqual(whole.status, 200);
    assert.strictEqual(whole.headers['content-encoding'], undefined, 'the archive is sent as it is');
    assert.strictEqual(Number(whole.headers['content-length']), big.length);
    assert.ok(whole.body.equals(big), 'big.dat comes back byte for byte');
    const head = await request(port, '/big.dat', { method: 'HEAD' });
    assert.strictEqual(Number(head.headers['content-length']), big.length);
    assert.strictEqual(head.body.length, 0);
    const empty = await request(port, '/empty.dat');
    assert.strictEqual(empty.status, 200);
    assert.strictEqual(empty.body.length, 0);

    // Gzip for those that take it, the plain file for others; a changed file is gzipped anew.
    for (const text of ['const frames = [];\n'.repeat(3000), 'const changed = true;\n'.repeat(2000)]) {
      fs.writeFileSync(path.join(site, 'app.js'), text);
      const packed = await request(port, '/app.js', { headers: { 'Accept-Encoding': 'gzip, deflate' } });
      assert.strictEqual(packed.headers['content-encoding'], 'gzip');
      assert.strictEqual(packed.headers['vary'], 'Accept-Encoding');
      assert.strictEqual(Number(packed.headers['content-length']), packed.body.length);
      assert.ok(packed.body.length < text.length / 10, 'gzip shrinks the script');
      assert.strictEqual(zlib.gunzipSync(packed.body).toString(), text);
      const plain = await request(port, '/app.js');
      assert.strictEqual(plain.headers['content-encoding'], undefined);
      assert.strictEqual(plain.body.toString(), text);
    }

    // Conditional requests: the version the browser holds gets 304 and no body, gzipped or not;
    // a changed file, a stale tag or an older date gets the file.
    const first = await request(port, '/app.js', { headers: { 'Accept-Encoding': 'gzip' } });
    const { etag } = first.headers;
    assert.ok(etag && first.headers['last-modified'], 'a version to ask with');
    const conditions = [
      [{ 'If-None-Match': etag }, 304],
      [{ 'If-None-Match': '"stale", ' + etag }, 304],
      [{ 'If-None-Match': 'W/' + etag, 'Accept-Encoding': 'gzip' }, 304],
      [{ 'If-None-Match': '"stale"' }, 200],
      [{ 'If-Modified-Since': first.headers['last-modified'] }, 304],
      [{ 'If-Modified-Since': 'Thu, 01 Jan 1970 00:00:00 GMT' }, 200],
      [{ 'If-None-Match': '"stale"', 'If-Modified-Since': first.headers['last-modified'] }, 200],
      [{ 'If-Modified-Since': 'not a date' }, 200],
    ];
    for (const [headers, status] of conditions) {
      const answer = await request(port, '/app.js', { headers });
      assert.strictEqual(answer.status, status, JSON.stringify(headers));
      if (status === 304) assert.strictEqual(answer.body.length, 0, JSON.stringify(headers));
    }
    fs.writeFileSync(path.join(site, 'app.js'), 'const changedAgain = 1;\n');
    const changed = await request(port, '/app.js', { headers: { 'If-None-Match': etag } });
    assert.strictEqual(changed.status, 200, 'a changed file is sent again');
    assert.notStrictEqual(changed.headers.etag, etag);

    // Clients that take nothing of a 48 MB file: the server keeps a few buffers for each, not a
    // copy of the file (eight copies would be 384 MB).
    const before = residentBytes(child.pid);
    if (before === null) {
      console.log('skipped: the memory of slow clients (no /proc)');
    } else {
      const clients = await slowClients(port, '/huge.dat', 8);
      const grown = residentBytes(child.pid) - before;
      console.log('server memory grew by ' + (grown / 1048576).toFixed(1) + ' MB for 8 slow clients of a 48 MB file');
      assert.ok(grown < 48 << 20, 'slow clients cost ' + grown + ' bytes of the server\'s memory');
      for (const client of clients) client.destroy();
      assert.strictEqual((await request(port, '/index.html')).status, 200, 'the home page after the slow clients');
    }
    assert.strictEqual(child.exitCode, null, 'the server is still running');
    await gzipCacheStaysBounded(scratch);
    console.log('serve.js: every check passed');
  } finally {
    if (child) child.kill();
    if (fs.existsSync(path.join(scratch, 'site', 'locked'))) fs.chmodSync(path.join(scratch, 'site', 'locked'), 0o755);
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error('FAILED: ' + (error.stack || error));
  process.exit(1);
});
