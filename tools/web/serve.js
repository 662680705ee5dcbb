// A small static server for the browser build on 127.0.0.1 (make serve-web, and the page's tests
// and benchmarks): the right type for .wasm, gzip for what it shrinks, and conditional requests
// (ETag, Last-Modified: 304 for what the browser has already), as a web server would.
// Files are streamed. A malformed address gets 400, a file it may not read or a link leading out
// of the folder 403, what is not a file there 404, a failure to read 500; it goes on serving.
//   node tools/web/serve.js FOLDER [PORT]      (PORT 0 picks a free one)
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const { pipeline } = require('stream');
const zlib = require('zlib');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.dat': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};
// Sent gzipped when the browser accepts it: what compresses (the archive is already compressed).
const compressed = new Set(['.html', '.js', '.wasm']);

// Opening never waits (a FIFO would hold one of node's few file threads until a writer came) and
// never follows a link put in place after the path was resolved.
const openFlags = fs.constants.O_RDONLY | fs.constants.O_NONBLOCK | fs.constants.O_NOFOLLOW;

const reasons = { 400: 'bad address', 403: 'forbidden', 404: 'not found', 500: 'cannot be read' };

function answer(response, status) {
  response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-cache' });
  response.end(reasons[status] + '\n');
}

// The status for a file system error: 403 for what may not be read, 404 for what is not there.
function statusOf(error) {
  if (error.code === 'EACCES' || error.code === 'EPERM') return 403;
  if (['ENOENT', 'ENOTDIR', 'ELOOP', 'ENAMETOOLONG'].includes(error.code)) return 404;
  return 500;
}

// The decoded path of a request's address; null when it is malformed (a broken %-escape, a NUL).
function pathOf(url) {
  let name;
  try {
    name = decodeURIComponent(new URL(url, 'http://localhost').pathname);
  } catch (error) {
    return null;
  }
  return name.includes('\0') ? null : name;
}

function closeQuietly(fd) {
  fs.close(fd, () => {});
}

// The most bytes of gzipped files kept for later responses; the least recently sent go first.
const kGzipCacheBytes = 64 * 1024 * 1024;

// Serves a folder; resolves to { url, server, gzipCacheBytes() } once listening. gzipCacheBytes
// (the bound on the kept gzipped files, kGzipCacheBytes unless given) keeps the server's memory
// bounded whatever it serves.
function serve(folder, port = 0, { gzipCacheBytes = kGzipCacheBytes } = {}) {
  let root;
  try {
    root = fs.realpathSync(path.resolve(folder));
  } catch (error) {
    return Promise.reject(error);
  }
  // real path -> { mtimeMs, size, bytes: a promise of the gzipped file, length once made }, the
  // most recently sent last.
  const gzipped = new Map();
  let keptBytes = 0;

  function forget(file, entry) {
    if (gzipped.get(file) !== entry) return;
    gzipped.delete(file);
    keptBytes -= entry.length;
  }

  // The gzipped bytes of a file, made once for each version of it (its modification time and
  // size) and shared by every response while kept. Takes fd and closes it.
  function gzipOf(file, fd, stat) {
    const cached = gzipped.get(file);
    if (cached && cached.mtimeMs === stat.mtimeMs && cached.size === stat.size) {
      closeQuietly(fd);
      gzipped.delete(file);  // sent again: the most recent now
      gzipped.set(file, cached);
      return cached.bytes;
    }
    if (cached) forget(file, cached);
    const entry = { mtimeMs: stat.mtimeMs, size: stat.size, length: 0 };
    entry.bytes = new Promise((resolve, reject) => {
      fs.readFile(fd, (error, plain) => {
        closeQuietly(fd);
        if (error) reject(error);
        else zlib.gzip(plain, { level: 9 }, (failure, packed) => (failure ? reject(failure) : resolve(packed)));
      });
    });
    gzipped.set(file, entry);
    entry.bytes.then((packed) => {
      if (gzipped.get(file) !== entry) return;
      if (packed.length > gzipCacheBytes) return forget(file, entry);  // too large to keep at all
      entry.length = packed.length;
      keptBytes += packed.length;
      // The least recently sent go until the rest fit.
      for (const [oldest, kept] of gzipped) {
        if (keptBytes <= gzipCacheBytes) break;
        if (kept !== entry) forget(oldest, kept);
      }
    }, () => forget(file, entry));
    return entry.bytes;
  }

  // Answers with an opened regular file. Takes fd and closes it.
  function send(request, response, file, fd, stat) {
    const ext = path.extname(file);
    // The file's version: its size and modification time. A browser that holds this version
    // (If-None-Match, or else If-Modified-Since) gets 304 and no body.
    const etag = '"' + stat.size.toString(16) + '-' + Math.floor(stat.mtimeMs).toString(16) + '"';
    const modified = new Date(Math.floor(stat.mtimeMs / 1000) * 1000);
    const headers = { 'Content-Type': types[ext] || 'application/octet-stream', 'Cache-Control': 'no-cache',
                      'ETag': etag, 'Last-Modified': modified.toUTCString() };
    const tags = request.headers['if-none-match'];
    const since = Date.parse(request.headers['if-modified-since'] || '');
    const fresh = tags !== undefined ? tags.split(',').some((tag) => tag.trim().replace(/^W\//, '') === etag || tag.trim() === '*')
                                     : !Number.isNaN(since) && modified.getTime() <= since;
    if (fresh) {
      closeQuietly(fd);
      if (compressed.has(ext)) headers['Vary'] = 'Accept-Encoding';
      response.writeHead(304, headers);
      response.end();
      return;
    }
    if (compressed.has(ext) && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      gzipOf(file, fd, stat).then((bytes) => {
        headers['Content-Encoding'] = 'gzip';
        headers['Vary'] = 'Accept-Encoding';
        headers['Content-Length'] = bytes.length;
        response.writeHead(200, headers);
        response.end(request.method === 'HEAD' ? undefined : bytes);
      }, (error) => answer(response, statusOf(error)));
      return;
    }
    headers['Content-Length'] = stat.size;
    response.writeHead(200, headers);
    if (request.method === 'HEAD' || stat.size === 0) {
      closeQuietly(fd);
      response.end();
      return;
    }
    // Streamed as the client takes it: a response holds a few buffers of the file, never all of
    // it. A file that grows meanwhile is sent as long as it was; a read that fails cuts the
    // response off.
    const stream = fs.createReadStream('', { fd, start: 0, end: stat.size - 1 });
    pipeline(stream, response, (error) => {
      if (error) response.destroy();
    });
  }

  const server = http.createServer((request, response) => {
    const name = pathOf(request.url);
    if (name === null) return answer(response, 400);
    const wanted = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    if (!wanted.startsWith(root + path.sep)) return answer(response, 403);
    fs.realpath(wanted, (error, file) => {
      if (error) return answer(response, statusOf(error));
      // A link may lead anywhere: only what lies inside the folder is served.
      if (!file.startsWith(root + path.sep)) return answer(response, 403);
      fs.open(file, openFlags, (failure, fd) => {
        if (failure) return answer(response, statusOf(failure));
        fs.fstat(fd, (trouble, stat) => {
          if (!trouble && stat.isFile()) return send(request, response, file, fd, stat);
          closeQuietly(fd);
          answer(response, trouble ? statusOf(trouble) : 404);
        });
      });
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({ url: 'http://127.0.0.1:' + server.address().port + '/', server, gzipCacheBytes: () => keptBytes });
    });
  });
}

module.exports = { serve };

if (require.main === module) {
  const folder = process.argv[2];
  if (!folder || !fs.existsSync(path.join(folder, 'index.html'))) {
    console.error('usage: node tools/web/serve.js FOLDER [PORT]  (FOLDER holds the built page: make web)');
    process.exit(2);
  }
  serve(folder, Number(process.argv[3] || 8000)).then(({ url }) => {
    console.log('Serving ' + path.resolve(folder) + ' at ' + url + ' (Ctrl+C stops)');
  }, (error) => {
    console.error('serve: ' + error.message);
    process.exit(1);
  });
}
