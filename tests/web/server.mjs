// A static server for the built page on 127.0.0.1, as a host would serve it: each file that the
// build compressed goes out as its brotli or gzip twin (`name.br`, `name.gz`) when the browser
// takes that encoding. The tests can stop it to take the network away; `make serve-web` runs it
// as a program:
//   node server.mjs <site folder> <port>
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.svg': 'image/svg+xml', '.json': 'application/json',
};
// Best first: what the server prefers when the browser takes both.
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];

// The codings an Accept-Encoding header takes ("gzip, deflate, br;q=0.5"); q=0 refuses one.
export function acceptedEncodings(header) {
  const accepted = new Set();
  for (const part of (header ?? '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';').map((s) => s.trim());
    const q = params.find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) accepted.add(name);
  }
  return accepted;
}

// The file and its tag (which changes with its contents' size or time), or null.
async function readOrNull(file) {
  try {
    const [body, info] = await Promise.all([readFile(file), stat(file)]);
    return { body, tag: `${info.size.toString(36)}-${info.mtimeMs.toString(36)}` };
  } catch {
    return null;
  }
}

export async function serve(root, port = 0) {
  root = resolve(root);
  // Bytes of bodies sent, and each response's encoding by path, for the tests.
  const sent = { bytes: 0, encodings: new Map() };
  const server = createServer(async (request, response) => {
    let path;
    try {
      path = normalize(decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname));
    } catch {
      response.writeHead(400).end();
      return;
    }
    const file = join(root, path.endsWith('/') ? path + 'index.html' : path);
    if (!file.startsWith(root)) {
      response.writeHead(403).end();
      return;
    }
    const headers = { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream',
                      'Cache-Control': 'no-cache' };
    const accepted = acceptedEncodings(request.headers['accept-encoding']);
    let found = null;
    let encoding = 'identity';
    let compressed = false;
    for (const [name, suffix] of ENCODINGS) {
      const twin = await readOrNull(file + suffix);
      if (twin === null) continue;
      compressed = true;
      if (found === null && accepted.has(name)) {
        found = twin;
        encoding = name;
      }
    }
    found ??= await readOrNull(file);
    if (found === null) {
      response.writeHead(404).end();
      return;
    }
    // Caches must keep each encoding apart once there is more than one.
    if (compressed) headers.Vary = 'Accept-Encoding';
    if (encoding !== 'identity') headers['Content-Encoding'] = encoding;
    // The browser asks again each time (no-cache); an unchanged file is not sent twice.
    headers.ETag = `"${found.tag}-${encoding}"`;
    const known = (request.headers['if-none-match'] ?? '').split(',').map((tag) => tag.trim().replace(/^W\//, ''));
    if (known.includes(headers.ETag)) {
      response.writeHead(304, headers).end();
      sent.encodings.set(path, encoding);
      return;
    }
    const body = found.body;
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    sent.bytes += request.method === 'HEAD' ? 0 : body.length;
    sent.encodings.set(path, encoding);
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  const sockets = new Set();
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', done);
  });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    sent,
    // Nothing answers on the port afterwards.
    stop: () => new Promise((done) => {
      server.close(done);
      for (const socket of sockets) socket.destroy();
    }),
  };
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [site, port] = process.argv.slice(2);
  const server = await serve(site ?? 'build/web', Number(port ?? 8080));
  console.log(`Slicefall on ${server.url} (Ctrl-C stops)`);
}
