// A small static server for the browser build on 127.0.0.1 (make serve-web, and the page's tests
// and benchmarks): the right type for .wasm, and gzip for what it shrinks, as a web server would.
//   node tools/web/serve.js FOLDER [PORT]      (PORT 0 picks a free one)
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.dat': 'application/octet-stream',
  '.png': 'image/png',
};
// Sent gzipped when the browser accepts it: what compresses (the archive is already compressed).
const compressed = new Set(['.html', '.js', '.wasm']);

// Serves a folder; resolves to { url, server } once listening.
function serve(folder, port = 0) {
  const root = path.resolve(folder);
  const gzipped = new Map(); // path -> { mtimeMs, bytes }
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch (error) {
      response.writeHead(400, { 'Content-Type': 'text/plain' }).end('bad address\n');  // a malformed %-escape
      return;
    }
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.stat(file, (error, stat) => {
      if (error || !stat.isFile()) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      const ext = path.extname(file);
      const headers = { 'Content-Type': types[ext] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
      let body;
      if (compressed.has(ext) && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
        let cached = gzipped.get(file);
        if (!cached || cached.mtimeMs !== stat.mtimeMs) {
          cached = { mtimeMs: stat.mtimeMs, bytes: zlib.gzipSync(fs.readFileSync(file), { level: 9 }) };
          gzipped.set(file, cached);
        }
        body = cached.bytes;
        headers['Content-Encoding'] = 'gzip';
        headers['Vary'] = 'Accept-Encoding';
      } else {
        body = fs.readFileSync(file);
      }
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({ url: 'http://127.0.0.1:' + server.address().port + '/', server });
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
