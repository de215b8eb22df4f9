// The game's sound starts on the player's first touch, click or key, as a phone's browser allows
// it: in a headed Chromium (run under Xvfb) with its default autoplay rule, which headless
// Chromium does not apply. Everything before and around the input is read through the DevTools
// protocol with userGesture false: puppeteer's own evaluate counts as a user gesture and would
// start the sound by itself.
//   node audio-test.mjs <site folder>   (starts itself again under xvfb-run without a display)
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from './server.mjs';
import { PHONE, launch, sleep } from './page.mjs';

if (!process.env.DISPLAY) {
  const run = spawnSync('xvfb-run', ['-a', process.execPath, ...process.argv.slice(1)], { stdio: 'inherit' });
  process.exit(run.status ?? 1);
}

const site = resolve(process.argv[2] ?? 'build/web');
const CONSENT_YES = [280, 588];

// Every audio context the page makes, kept so the test can read its state.
function keepContexts() {
  const Real = window.AudioContext;
  window.slicefallContexts = [];
  window.AudioContext = class extends Real {
    constructor(...options) {
      super(...options);
      window.slicefallContexts.push(this);
    }
  };
}

// Reads the page without giving it user activation.
async function quietly(cdp, expression) {
  const { result, exceptionDetails } = await cdp.send('Runtime.evaluate',
    { expression, userGesture: false, returnByValue: true, awaitPromise: true });
  if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.text}`);
  return result.value;
}
const states = (cdp) => quietly(cdp, 'JSON.stringify((window.slicefallContexts || []).map((c) => c.state))').then(JSON.parse);

async function until(cdp, expected, what, ms = 5000) {
  let seen = [];
  for (let waited = 0; waited < ms; waited += 100) {
    seen = await states(cdp);
    if (seen.length > 0 && seen.every((s) => s === expected)) return;
    await sleep(100);
  }
  assert.fail(`${what}: audio ${JSON.stringify(seen)}, not ${expected}`);
}

async function gamePage(context, url) {
  const page = await context.newPage();
  await page.emulate(PHONE);
  await page.evaluateOnNewDocument(keepContexts);
  const cdp = await page.createCDPSession();
  await page.goto(url);
  for (let waited = 0; !(await quietly(cdp, 'window.slicefallFirstFrameMs !== undefined')); waited += 100) {
    if (waited > 20_000) throw new Error('no first frame');
    await sleep(100);
  }
  await sleep(500);
  return { page, cdp };
}

const server = await serve(site);
const profile = await mkdtemp(join(tmpdir(), 'slicefall-audio-'));
const browser = await launch(puppeteer, profile, { headless: false });
const errors = [];
let failed = false;
try {
  let level = 0;
  for (const [input, act] of [
    ['a touch', (page) => page.touchscreen.tap(...CONSENT_YES)],
    ['a mouse click', (page) => page.mouse.click(...CONSENT_YES)],
    ['a key', (page) => page.keyboard.press('Enter')],
  ]) {
    // A context of its own: no activation, no engagement carried over.
    const context = await browser.createBrowserContext();
    const { page, cdp } = await gamePage(context, server.url);
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    page.on('pageerror', (e) => errors.push(e.message));
    const before = await states(cdp);
    assert.equal(before.length, 1, `one audio context (${JSON.stringify(before)})`);
    assert.equal(before[0], 'suspended', 'the autoplay rule holds the sound before any input (is this browser headed?)');
    await act(page);
    await until(cdp, 'running', `after ${input}`);
    // And it is heard: the game's mixer reaches the speakers with more than silence.
    level = await quietly(cdp, `new Promise((done) => {
      const ctx = window.slicefallContexts[0];
      const analyser = ctx.createAnalyser();
      Module.SDL2.audio.scriptProcessorNode.connect(analyser);
      const samples = new Float32Array(analyser.fftSize);
      let loudest = 0;
      const timer = setInterval(() => {
        analyser.getFloatTimeDomainData(samples);
        for (const s of samples) loudest = Math.max(loudest, Math.abs(s));
      }, 50);
      setTimeout(() => { clearInterval(timer); done(loudest); }, 1500);
    })`);
    assert.ok(level > 0.01, `the game is heard after ${input} (peak ${level})`);

    if (input === 'a touch') {
      // Hidden behind another tab: silent; shown again: the sound comes back with no input.
      const other = await context.newPage();
      await other.bringToFront();
      await until(cdp, 'suspended', 'while hidden');
      await page.bringToFront();
      await until(cdp, 'running', 'shown again');
      await other.close();
      // Suspended by the browser meanwhile (a phone call, another app's sound): the next
      // touch brings it back, as often as it happens.
      for (let time = 0; time < 2; ++time) {
        await quietly(cdp, 'window.slicefallContexts[0].suspend()');
        await until(cdp, 'suspended', 'suspended from outside');
        await page.touchscreen.tap(195, 700);
        await until(cdp, 'running', `touched after a suspension (${time + 1})`);
      }
    }
    await context.close();
    console.log(`sound starts on ${input} (peak ${level.toFixed(3)} in its first 1.5 s)`);
  }
} catch (e) {
  failed = true;
  console.error(e);
} finally {
  await browser.close();
  await server.stop();
  await rm(profile, { recursive: true, force: true });
}
if (errors.length > 0) {
  failed = true;
  console.error('console errors:\n  ' + errors.join('\n  '));
}
console.log(failed ? 'audio test FAILED' : 'audio test passed');
process.exit(failed ? 1 : 0);
