// Where a frame of the page goes, with six cutters in headless Chromium: the game's step (which
// includes its drawing calls), the WebGL calls among them, the animation frame as a whole, and
// what the browser's GPU process and compositor spend a frame, from a Chrome trace.
//   node profile.mjs <site folder> <browser save text with six cutters> [trace file]
import { readFile, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from './server.mjs';
import { PHONE, SAVE_ITEM, launch, firstFrame, sleep } from './page.mjs';

const site = resolve(process.argv[2] ?? 'build/web');
const sixCutters = await readFile(process.argv[3], 'utf8');
const traceFile = process.argv[4];
const SECONDS = 5;
const server = await serve(site);

async function withPage(prepare, measure) {
  const profile = await mkdtemp(join(tmpdir(), 'slicefall-profile-'));
  const browser = await launch(puppeteer, profile);
  try {
    const page = await browser.newPage();
    await page.emulate(PHONE);
    await page.evaluateOnNewDocument((item, text) => localStorage.setItem(item, text), SAVE_ITEM, sixCutters);
    await prepare(page);
    await page.goto(server.url);
    await firstFrame(page);
    await sleep(3000);
    return await measure(page);
  } finally {
    await browser.close();
    await rm(profile, { recursive: true, force: true });
  }
}

const counters = `[Number(Module.ccall('slicefall_frames', 'number', [], [])), performance.now(),
                   Module.ccall('slicefall_step_milliseconds', 'number', [], []), window.__frameMs ?? 0,
                   window.__glMs ?? 0, window.__glCalls ?? 0]`;
async function sample(page) {
  const a = await page.evaluate(counters);
  await sleep(SECONDS * 1000);
  const b = await page.evaluate(counters);
  const frames = b[0] - a[0];
  const byName = await page.evaluate(() => window.__glByName ?? {});
  return { byName, frames0: b[0], frames, fps: (frames * 1000) / (b[1] - a[1]), stepMs: (b[2] - a[2]) / frames,
           frameMs: (b[3] - a[3]) / frames, glMs: (b[4] - a[4]) / frames, glCalls: (b[5] - a[5]) / frames };
}

// Times every animation frame callback and, in a second run, every WebGL call (which slows the
// page a little, so the frame rate of the first run is the one to read).
const timeFrames = () => {
  const raf = window.requestAnimationFrame.bind(window);
  window.__frameMs = 0;
  window.requestAnimationFrame = (callback) => raf((t) => {
    const start = performance.now();
    callback(t);
    window.__frameMs += performance.now() - start;
  });
};
const timeGl = () => {
  window.__glMs = 0;
  window.__glCalls = 0;
  window.__glByName = {};
  for (const name of Object.getOwnPropertyNames(WebGLRenderingContext.prototype)) {
    const d = Object.getOwnPropertyDescriptor(WebGLRenderingContext.prototype, name);
    if (typeof d.value !== 'function') continue;
    const f = d.value;
    WebGLRenderingContext.prototype[name] = function (...args) {
      const start = performance.now();
      try { return f.apply(this, args); } finally {
        const ms = performance.now() - start;
        window.__glMs += ms;
        ++window.__glCalls;
        window.__glByName[name] = (window.__glByName[name] ?? 0) + ms;
      }
    };
  }
};

const plain = await withPage((page) => page.evaluateOnNewDocument(timeFrames), async (page) => {
  const attributes = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const gl = c.getContext('webgl') ?? c.getContext('experimental-webgl');
    return { size: [c.width, c.height], attributes: gl?.getContextAttributes() };
  });
  let trace = null;
  {
    await page.tracing.start({ categories: ['devtools.timeline', 'gpu', 'viz', 'cc', 'toplevel', 'disabled-by-default-devtools.timeline.frame'] });
    await sleep(2000);
    trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString("utf8"));
  }
  return { ...(await sample(page)), ...attributes, trace };
});
// The floor the browser sets: a page that only clears a canvas of the same size each frame.
async function blankCanvas() {
  const profile = await mkdtemp(join(tmpdir(), 'slicefall-profile-'));
  const browser = await launch(puppeteer, profile);
  try {
    const page = await browser.newPage();
    await page.emulate(PHONE);
    await page.setContent(`<meta name="viewport" content="width=device-width, initial-scale=1">
      <body style="margin:0"><canvas style="display:block;width:100vw;height:100vh"></canvas><script>
      const c = document.querySelector('canvas');
      c.width = innerWidth * devicePixelRatio;
      c.height = innerHeight * devicePixelRatio;
      const gl = c.getContext('webgl', { alpha: false, depth: false, antialias: false });
      window.frames_ = 0;
      (function frame() {
        gl.clearColor((window.frames_ % 60) / 60, 0.2, 0.3, 1);
        gl.clear(gl.COLOR_BUFFER_BIT);
        ++window.frames_;
        requestAnimationFrame(frame);
      })();</script>`);
    await sleep(2000);
    const a = await page.evaluate('[window.frames_, performance.now()]');
    await sleep(SECONDS * 1000);
    const b = await page.evaluate('[window.frames_, performance.now()]');
    return ((b[0] - a[0]) * 1000) / (b[1] - a[1]);
  } finally {
    await browser.close();
    await rm(profile, { recursive: true, force: true });
  }
}
const blankFps = await blankCanvas();
const gl = await withPage(async (page) => {
  await page.evaluateOnNewDocument(timeFrames);
  await page.evaluateOnNewDocument(timeGl);
}, sample);
await server.stop();

// The trace: busy time a frame of each process's main threads.
const events = plain.trace.traceEvents;
if (traceFile) await writeFile(traceFile, JSON.stringify(plain.trace));
const names = new Map();
for (const e of events) {
  if (e.ph === 'M' && e.name === 'thread_name') names.set(`${e.pid}:${e.tid}`, e.args.name);
}
const busy = new Map();
const gpu = new Map();
let first = Infinity;
let last = 0;
for (const e of events) {
  if (e.ph !== 'X' || !e.dur) continue;
  first = Math.min(first, e.ts);
  last = Math.max(last, e.ts + e.dur);
  const thread = names.get(`${e.pid}:${e.tid}`) ?? `${e.pid}:${e.tid}`;
  if (thread === 'CrGpuMain' && ['WebGL', 'SkiaOutputSurfaceImplOnGpu::SwapBuffers'].includes(e.name)) {
    gpu.set(e.name, (gpu.get(e.name) ?? 0) + e.dur / 1000);
  }
  if (e.name !== 'ThreadControllerImpl::RunTask' && e.name !== 'RunTask') continue;
  busy.set(thread, (busy.get(thread) ?? 0) + e.dur / 1000);
}
const traceSeconds = (last - first) / 1e6;
const traceFrames = plain.fps * traceSeconds;
console.log(`canvas ${plain.size.join('x')}, context ${JSON.stringify(plain.attributes)}`);
console.log(`${plain.fps.toFixed(1)} fps; a frame: ${plain.frameMs.toFixed(1)} ms in the animation frame callback, ` +
            `${plain.stepMs.toFixed(1)} ms of it the game's step`);
console.log(`with WebGL timed: ${gl.fps.toFixed(1)} fps, ${gl.stepMs.toFixed(1)} ms step, ` +
            `${gl.glMs.toFixed(1)} ms in ${gl.glCalls.toFixed(0)} WebGL calls a frame`);
const slowest = Object.entries(gl.byName).sort((x, y) => y[1] - x[1]).slice(0, 6);
console.log('  slowest WebGL calls, whole run, ms a frame: ' +
            slowest.map(([n, ms]) => `${n} ${(ms / gl.frames0).toFixed(2)}`).join(', '));
console.log(`busy time a frame, by thread (trace of ${traceSeconds.toFixed(1)} s):`);
for (const [thread, ms] of [...busy].sort((a, b) => b[1] - a[1]).slice(0, 6)) {
  console.log(`  ${thread.padEnd(28)} ${(ms / traceFrames).toFixed(1)} ms`);
}
console.log(`  of the GPU process's: ${((gpu.get('WebGL') ?? 0) / traceFrames).toFixed(1)} ms running the page's ` +
            `WebGL commands, ${((gpu.get('SkiaOutputSurfaceImplOnGpu::SwapBuffers') ?? 0) / traceFrames).toFixed(1)} ms ` +
            'in the compositor\'s swap, where software GL does the deferred drawing');
console.log(`a blank page that only clears a canvas of ${plain.size.join('x')} each frame: ${blankFps.toFixed(1)} fps`);
