// The page's budgets: the whole build's size as the build's compressed twins, the first frame
// after navigation, the frame rate with six cutters and how often that play writes its save, in
// headless Chromium; then Lighthouse's mobile audit of the page as served.
//   node bench.mjs <site folder> <browser save text with six cutters>
import { execFile } from 'node:child_process';
import { readdir, readFile, mkdtemp, rm, stat } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import puppeteer from 'puppeteer-core';
import { serve } from './server.mjs';
import { PHONE, SAVE_ITEM, launch, firstFrame, sleep } from './page.mjs';

// Save writes: at most one a quarter second, as on the desktop.
const BUDGET = { compressedBytes: 4 * 1024 * 1024, firstFrameMs: 1500, framesPerSecond: 60, saveWritesPerSecond: 4 };
// Lighthouse's scores, out of 100. Accessibility loses its viewport audit, which wants pinch
// zoom: it stays off because it would fight the playfield's drag. Performance is not a budget:
// the page is one canvas and the audit's paints say little about it.
const LIGHTHOUSE = { accessibility: 80, 'best-practices': 100, seo: 100 };
// A frame rate within this of 60 counts as 60: the browser's frames are paced to the display.
const FPS_TOLERANCE = 1.5;

const site = resolve(process.argv[2] ?? 'build/web');
const sixCutters = await readFile(process.argv[3], 'utf8');

// Each file as a host sends it: its compressed twin, or itself where the build made none.
let gzip = 0;
let brotli = 0;
let raw = 0;
const names = await readdir(site);
const size = async (name) => (await stat(join(site, name))).size;
for (const name of names.filter((n) => !/\.(br|gz)$/.test(n))) {
  const own = await size(name);
  raw += own;
  gzip += names.includes(name + '.gz') ? await size(name + '.gz') : own;
  brotli += names.includes(name + '.br') ? await size(name + '.br') : own;
}

const server = await serve(site);
async function withPage(prepare, measure) {
  const profile = await mkdtemp(join(tmpdir(), 'slicefall-bench-'));
  const browser = await launch(puppeteer, profile);
  try {
    const page = await browser.newPage();
    await page.emulate(PHONE);
    await prepare(page);
    await page.goto(server.url);
    await firstFrame(page);
    return await measure(page);
  } finally {
    await browser.close();
    await rm(profile, { recursive: true, force: true });
  }
}

// A fresh profile each time: nothing cached, no service worker yet.
const firstFrames = [];
for (let run = 0; run < 3; ++run) {
  firstFrames.push(await withPage(async () => {}, (page) => page.evaluate(() => window.slicefallFirstFrameMs)));
}
firstFrames.sort((a, b) => a - b);
const firstFrameMs = firstFrames[1];

const frames = () => `Number(Module.ccall('slicefall_frames', 'number', [], []))`;
const stepMs = () => `Module.ccall('slicefall_step_milliseconds', 'number', [], [])`;
let msPerStep = 0;
// The save's writes as the page makes them: how many, and how much text.
const saveWrites = () => `[window.slicefallSaveWrites.count, window.slicefallSaveWrites.chars]`;
let writesPerSecond = 0;
let writtenPerSecond = 0;
const fps = await withPage(
  (page) => page.evaluateOnNewDocument((item, text) => {
    if (!sessionStorage.getItem('slicefall.bench')) {
      sessionStorage.setItem('slicefall.bench', '1');
      localStorage.setItem(item, text);
    }
    const writes = { count: 0, chars: 0 };
    window.slicefallSaveWrites = writes;
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      if (key === item) {
        ++writes.count;
        writes.chars += String(value).length;
      }
      return setItem.call(this, key, value);
    };
  }, SAVE_ITEM, sixCutters),
  async (page) => {
    const cutters = await page.evaluate((item) => JSON.parse(localStorage.getItem(item)).prefs.ActiveCutterCount[1], SAVE_ITEM);
    if (cutters !== 6) throw new Error(`the bench save has ${cutters} cutters, not 6`);
    await sleep(3000);
    const [f0, t0, s0, w0] = await page.evaluate(`[${frames()}, performance.now(), ${stepMs()}, ${saveWrites()}]`);
    await sleep(10_000);
    const [f1, t1, s1, w1] = await page.evaluate(`[${frames()}, performance.now(), ${stepMs()}, ${saveWrites()}]`);
    msPerStep = (s1 - s0) / (f1 - f0);
    writesPerSecond = ((w1[0] - w0[0]) * 1000) / (t1 - t0);
    writtenPerSecond = ((w1[1] - w0[1]) * 1000) / (t1 - t0);
    await page.screenshot({ path: join(site, '..', 'web-test', 'bench-six-cutters.png') });
    return ((f1 - f0) * 1000) / (t1 - t0);
  });

// In a process of its own: this one serves the page meanwhile.
const audit = JSON.parse((await promisify(execFile)(
  process.execPath, [join(dirname(fileURLToPath(import.meta.url)), 'lighthouse', 'audit.mjs'), server.url,
                     join(site, '..', 'web-test', 'lighthouse.json')])).stdout);
await server.stop();

const mb = (bytes) => (bytes / 1024 / 1024).toFixed(2) + ' MB';
const ok = {
  size: gzip <= BUDGET.compressedBytes,
  firstFrame: firstFrameMs <= BUDGET.firstFrameMs,
  fps: fps >= BUDGET.framesPerSecond - FPS_TOLERANCE,
  writes: writesPerSecond <= BUDGET.saveWritesPerSecond + 0.2,
  lighthouse: Object.entries(LIGHTHOUSE).every(([id, least]) => audit.scores[id] >= least),
};
console.log(`size: ${mb(raw)} raw, ${mb(gzip)} gzip, ${mb(brotli)} brotli (budget 4 MB compressed) ${ok.size ? 'ok' : 'OVER'}`);
console.log(`first frame: ${firstFrameMs.toFixed(0)} ms after navigation, median of ${firstFrames.map((t) => t.toFixed(0)).join(', ')} (budget 1500 ms) ${ok.firstFrame ? 'ok' : 'OVER'}`);
console.log(`save writes while playing 6 cutters: ${writesPerSecond.toFixed(1)} a second, ${(writtenPerSecond / 1024).toFixed(0)} KB of text a second (budget ${BUDGET.saveWritesPerSecond}) ${ok.writes ? 'ok' : 'OVER'}`);
console.log(`frame rate with 6 cutters: ${fps.toFixed(1)} fps over 10 s, ${msPerStep.toFixed(1)} ms of game step (simulation and drawing calls) a frame (budget 60) ${ok.fps ? 'ok' : 'UNDER'}`);
const scores = Object.entries(audit.scores).map(([id, score]) => `${id} ${score ?? 'none'}`).join(', ');
const budgets = Object.entries(LIGHTHOUSE).map(([id, least]) => `${id} ${least}`).join(', ');
console.log(`Lighthouse, mobile: ${scores} (budget ${budgets}) ${ok.lighthouse ? 'ok' : 'UNDER'}; ` +
            `${mb(audit.bytes)} sent to the phone; audits missed: ${audit.failing.join(', ') || 'none'}`);
process.exit(Object.values(ok).every(Boolean) ? 0 : 1);
