// The page served as a host would serve it: every file the build compressed goes out as its
// brotli twin (or gzip, for a browser that takes only that) with Content-Encoding and Vary, and
// a phone's first visit moves a fraction of the build's bytes. The page describes itself and
// keeps pinch zoom off.
//   node served-test.mjs <site folder> <picture folder>
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtemp, readdir, readFile, rm, stat } from 'node:fs/promises';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { acceptedEncodings, serve } from './server.mjs';
import { PHONE, launch, firstFrame } from './page.mjs';

const site = resolve(process.argv[2] ?? 'build/web');
const here = dirname(fileURLToPath(import.meta.url));

// One request with the given Accept-Encoding (none: no header), body as sent.
function get(url, acceptEncoding, more = {}) {
  return new Promise((done, fail) => {
    const headers = acceptEncoding === undefined ? { ...more } : { 'Accept-Encoding': acceptEncoding, ...more };
    request(url, { headers }, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => done({ status: response.statusCode, headers: response.headers,
                                      body: Buffer.concat(chunks) }));
    }).on('error', fail).end();
  });
}

let failed = false;
const check = async (name, body) => {
  try {
    await body();
    console.log(`ok: ${name}`);
  } catch (e) {
    failed = true;
    console.error(`FAILED: ${name}\n`, e);
  }
};

const files = (await readdir(site)).filter((f) => !/\.(br|gz)$/.test(f)).sort();
const twins = new Set(await readdir(site));

await check('Accept-Encoding is read with its q values', () => {
  const table = [
    [undefined, []], ['', []], ['gzip', ['gzip']], ['gzip, deflate, br, zstd', ['gzip', 'deflate', 'br', 'zstd']],
    ['br;q=0, gzip;q=0.5', ['gzip']], ['BR ; Q=1', ['br']], ['gzip;q=0.000, br', ['br']],
  ];
  for (const [header, expected] of table) {
    assert.deepEqual([...acceptedEncodings(header)].sort(), [...expected].sort(), `header ${header}`);
  }
});

await check('every file that compresses has both twins, each decoding to the file as built', async () => {
  for (const name of ['index.html', 'slicefall.js', 'slicefall.wasm', 'slicefall.data', 'sw.js',
                      'manifest.webmanifest', 'icon.svg']) {
    assert.ok(files.includes(name), `${name} is in the build`);
    assert.ok(twins.has(name + '.br') && twins.has(name + '.gz'), `${name} has its twins`);
  }
  for (const name of files) {
    if (!twins.has(name + '.br')) continue;
    const raw = await readFile(join(site, name));
    assert.ok(brotliDecompressSync(await readFile(join(site, name + '.br'))).equals(raw), `${name}.br is ${name}`);
    assert.ok(gunzipSync(await readFile(join(site, name + '.gz'))).equals(raw), `${name}.gz is ${name}`);
  }
  const sw = await readFile(join(site, 'sw.js'), 'utf8');
  assert.doesNotMatch(sw, /\.(br|gz)'/, 'the service worker keeps the files, not their twins');
});

const server = await serve(site);
await check('each file goes out in the best encoding the browser takes, with Vary', async () => {
  const cases = [
    ['gzip, deflate, br, zstd', 'br'], ['gzip, deflate', 'gzip'], ['br;q=0, gzip', 'gzip'],
    ['identity', undefined], [undefined, undefined],
  ];
  for (const name of ['', 'slicefall.wasm', 'slicefall.data', 'slicefall.js', 'sw.js']) {
    const file = join(site, name || 'index.html');
    const raw = await readFile(file);
    for (const [accept, encoding] of cases) {
      const { status, headers, body } = await get(server.url + name, accept);
      assert.equal(status, 200, `${name} (${accept})`);
      assert.equal(headers['content-encoding'], encoding, `${name} for "${accept}"`);
      assert.equal(headers.vary, 'Accept-Encoding', `${name} says it varies`);
      assert.equal(Number(headers['content-length']), body.length, `${name} length`);
      const decoded = encoding === 'br' ? brotliDecompressSync(body) : encoding === 'gzip' ? gunzipSync(body) : body;
      assert.ok(decoded.equals(raw), `${name} for "${accept}" is the file`);
    }
  }
  const wasm = await get(server.url + 'slicefall.wasm', 'br');
  assert.equal(wasm.headers['content-type'], 'application/wasm');
  // Asked again with its tag, an unchanged file is not sent again; another encoding's tag is no match.
  const again = await get(server.url + 'slicefall.wasm', 'br', { 'If-None-Match': `"x", ${wasm.headers.etag}` });
  assert.deepEqual([again.status, again.body.length], [304, 0], 'revalidated');
  const gzipTag = (await get(server.url + 'slicefall.wasm', 'gzip')).headers.etag;
  assert.notEqual(gzipTag, wasm.headers.etag, 'each encoding has its own tag');
  assert.equal((await get(server.url + 'slicefall.wasm', 'br', { 'If-None-Match': gzipTag })).status, 200);
  // A picture has no twin: sent as it is, with no Vary to split caches for nothing.
  const icon = await get(server.url + 'icon-192.png', 'br, gzip');
  assert.equal(icon.headers['content-encoding'], undefined);
  assert.equal(icon.headers.vary, undefined);
  assert.equal((await get(server.url + 'none.js', 'br')).status, 404, 'a missing file is missing');
  assert.equal((await get(server.url + '%E0%A4%A', 'br')).status, 400, 'a broken address is refused');
});

let figures = '';
await check('a phone\'s first visit: compressed files, a description, no pinch zoom', async () => {
  const profile = await mkdtemp(join(tmpdir(), 'slicefall-served-'));
  const browser = await launch(puppeteer, profile);
  try {
    const page = await browser.newPage();
    await page.emulate(PHONE);
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    const encodings = new Map();
    const urls = new Map();
    let wire = 0;
    cdp.on('Network.responseReceived', ({ requestId, response }) => {
      urls.set(requestId, response.url);
      encodings.set(response.url.slice(server.url.length), response.headers['content-encoding'] ?? response.headers['Content-Encoding']);
    });
    cdp.on('Network.loadingFinished', ({ requestId, encodedDataLength }) => {
      if (urls.has(requestId)) wire += encodedDataLength;
    });
    const sentBefore = server.sent.bytes;
    await page.goto(server.url);
    await firstFrame(page);
    for (const name of ['', 'slicefall.js', 'slicefall.wasm', 'slicefall.data']) {
      assert.equal(encodings.get(name), 'br', `the phone got ${name || 'the page'} as brotli`);
    }
    let raw = 0;
    for (const name of ['index.html', 'slicefall.js', 'slicefall.wasm', 'slicefall.data']) {
      raw += (await stat(join(site, name))).size;
    }
    assert.ok(wire < 0.6 * raw, `the page's files took ${wire} bytes on the wire of ${raw}`);
    // The service worker's own copy of the build comes compressed too.
    await page.evaluate(() => navigator.serviceWorker.ready);
    const sent = server.sent.bytes - sentBefore;
    figures = `first visit: ${(wire / 1e6).toFixed(2)} MB to the page for ${(raw / 1e6).toFixed(2)} MB of files; ` +
              `${(sent / 1e6).toFixed(2)} MB sent in all with the service worker's copy`;
    const meta = await page.evaluate(() => ({
      description: document.querySelector('meta[name="description"]')?.content ?? '',
      viewport: document.querySelector('meta[name="viewport"]')?.content ?? '',
    }));
    assert.ok(meta.description.length >= 50 && meta.description.length <= 160,
              `a description of search-result length: "${meta.description}"`);
    // Pinch zoom would fight the playfield's drag.
    assert.match(meta.viewport, /user-scalable=no/);
  } finally {
    await browser.close();
    await rm(profile, { recursive: true, force: true });
  }
});
await server.stop();

await check('make serve-web\'s server runs as a program on the port it is given', async () => {
  const child = spawn(process.execPath, [join(here, 'server.mjs'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  try {
    const line = await new Promise((done, fail) => {
      child.stdout.once('data', (d) => done(String(d)));
      child.once('exit', (code) => fail(new Error(`the server left with ${code}`)));
    });
    const url = line.match(/http:\/\/127\.0\.0\.1:\d+\//)?.[0];
    assert.ok(url, `it says where: ${line}`);
    const { headers } = await get(url, 'gzip, br');
    assert.equal(headers['content-encoding'], 'br');
  } finally {
    child.kill();
  }
});

if (figures) console.log(figures);
console.log(failed ? 'served test FAILED' : 'served test passed');
process.exit(failed ? 1 : 0);
