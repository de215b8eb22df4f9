// The save in the browser as a phone keeps it: writes paced like the desktop's and made at once as
// the page is hidden or left; a storage that refuses writes for a while loses nothing once it
// takes them again; the clock past 2038; spoilt values read by the desktop's rule; a junk key
// set aside once. Any console error fails the run.
//   node store-test.mjs <site folder> <picture folder, which holds six-cutters.json from run.sh>
import assert from 'node:assert/strict';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from './server.mjs';
import { SAVE_ITEM, launch, firstFrame, sleep, tap } from './page.mjs';
import { SIX_CUTTERS_AT, levelsBought, openGame, storedSave } from './seeded.mjs';

const site = resolve(process.argv[2] ?? 'build/web');
const pictures = resolve(process.argv[3] ?? 'build/web-test');
const sixCutters = await readFile(join(pictures, 'six-cutters.json'), 'utf8');
const seedLevels = levelsBought(JSON.parse(sixCutters).prefs);

// Every write of the save, with the event the page was handling; and a switch that makes the
// storage refuse them as a full one does.
function watchWrites() {
  if (!location.protocol.startsWith('http')) return;
  const setItem = Storage.prototype.setItem;
  window.slicefallWrites = [];
  window.slicefallRefuse = false;
  Storage.prototype.setItem = function (key, value) {
    if (key === 'slicefall.save') {
      if (window.slicefallRefuse) {
        window.slicefallWrites.push({ at: performance.now(), refused: true });
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      }
      const during = window.event ? window.event.type : '';
      const game = Boolean(window.Module && window.Module.slicefallStarted);
      window.slicefallWrites.push({ at: performance.now(), during, game, chars: String(value).length });
      // Kept where a later page of this tab can read it.
      if (during === 'pagehide') setItem.call(this, 'slicefall.test.pagehideWrite', '1');
    }
    return setItem.call(this, key, value);
  };
}

// Just after a paced write, with a few frames' changes not yet written.
async function betweenWrites(page) {
  const count = (await writes(page)).length;
  await page.waitForFunction((n) => window.slicefallWrites.length > n, { timeout: 5000 }, count);
  await sleep(60);
}

const message = (page) => page.$eval('#message', (m) => ({ shown: !m.hidden, text: m.textContent }));
const writes = (page) => page.evaluate(() => window.slicefallWrites);

const server = await serve(site);
const profile = await mkdtemp(join(tmpdir(), 'slicefall-store-'));
const browser = await launch(puppeteer, profile);
const errors = [];
const clocks = [];
let failed = false;
const warnings = [];
async function fresh(text, prepare) {
  const context = await browser.createBrowserContext();
  const page = await openGame(context, server.url, text, {
    prepare: async (p) => {
      p.on('console', (m) => {
        if (m.type() === 'error') errors.push(m.text());
        if (m.type() === 'warn') warnings.push(m.text());
      });
      p.on('pageerror', (e) => errors.push(e.message));
      await p.evaluateOnNewDocument(watchWrites);
      if (prepare) await prepare(p);
    },
  });
  return { context, page };
}

try {
  // Paced writes: a few a second while play changes something every frame.
  {
    const { context, page } = await fresh(sixCutters);
    // Claimed, so the last-played time moves every frame (not while the offer is open).
    await sleep(3000);
    await tap(page, SIX_CUTTERS_AT.claim);
    await sleep(800);
    const before = (await writes(page)).length;
    await sleep(3000);
    const made = (await writes(page)).length - before;
    assert.ok(made >= 6 && made <= 13, `about 4 writes a second, not one a frame (${made} in 3 s)`);

    // Hidden: the last frame is written at once, in the page's visibilitychange.
    await betweenWrites(page);
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    assert.equal((await writes(page)).at(-1).during, 'visibilitychange', 'written as the page is hidden');
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'visible' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    // Left: written in pagehide, read back by the next page of the tab.
    await betweenWrites(page);
    await page.goto('about:blank');
    await page.goto(server.url);
    assert.equal(await page.evaluate(() => localStorage.getItem('slicefall.test.pagehideWrite')), '1',
                 'written as the page is left');
    await context.close();
  }

  // Refused for 3 s (storage full), then allowed: the play in between is kept across a reload.
  {
    const { context, page } = await fresh(sixCutters);
    await sleep(3000);
    await tap(page, SIX_CUTTERS_AT.claim);
    await sleep(800);
    await page.evaluate(() => { window.slicefallRefuse = true; });
    await tap(page, SIX_CUTTERS_AT.bottomSpeed);
    await sleep(3000);
    const refused = await message(page);
    assert.ok(refused.shown, 'a refused write is told on the page');
    assert.match(refused.text, /cannot save just now \(the browser's storage for this site is full\)/);
    await page.screenshot({ path: join(pictures, 'store-refused.png') });
    const during = await writes(page);
    assert.ok(during.filter((w) => w.refused).length >= 8, 'tried again and again while refused');
    assert.equal(levelsBought(await storedSave(page)), seedLevels, 'the purchase is not in storage yet');
    await page.evaluate(() => { window.slicefallRefuse = false; });
    await page.waitForFunction(() => document.getElementById('message').hidden, { timeout: 5000 });
    assert.equal(levelsBought(await storedSave(page)), seedLevels + 1, 'the purchase is written once storage takes it');
    await page.reload();
    await firstFrame(page);
    await sleep(1000);
    assert.equal(levelsBought(await storedSave(page)), seedLevels + 1, 'and kept across a reload');
    await context.close();
  }

  // The page's clock at 2038-01-20 and at 2100, in a zone 5:30 ahead: the stored last-played time
  // is that local time in ticks, not one wrapped back to 1901 or 1963 by 32-bit seconds.
  for (const date of ['2038-01-20T12:00:00Z', '2100-03-01T08:00:00Z']) {
    const { context, page } = await fresh(sixCutters, async (p) => {
      await p.emulateTimezone('Asia/Kolkata');
      await p.evaluateOnNewDocument((startsAt) => {
        const Real = Date;
        const offset = startsAt - Real.now();
        const now = () => Real.now() + offset;
        window.Date = class extends Real {
          constructor(...given) { if (given.length === 0) super(now()); else super(...given); }
          static now() { return now(); }
        };
      }, Date.parse(date));
    });
    await sleep(1000);
    const pageNow = await page.evaluate(() => Date.now());
    const ticks = BigInt((await storedSave(page)).LastPlayedTime[1]);
    const expected = 621_355_968_000_000_000n + (BigInt(pageNow) + 330n * 60_000n) * 10_000n;
    const off = Number(ticks - expected) / 1e7;
    assert.ok(Math.abs(off) < 5, `${date}: LastPlayedTime ${ticks} is ${off} s from the page's local time`);
    clocks.push(`${date}: LastPlayedTime ${ticks}, ${off.toFixed(1)} s from the page's local time`);
    await context.close();
  }

  // A spoilt save: a whole number past 32 bits, a value of no kind, a small key of no use to the
  // game and a 4 MB one. Each spoilt value costs only itself, the rest plays on, and the keys of
  // no use leave the save once, in one warning: the big one is not written again and again.
  {
    const plainStart = await fresh(sixCutters);
    const plainMs = await plainStart.page.evaluate(() => window.slicefallFirstFrameMs);
    await plainStart.context.close();
    const spoilt = JSON.parse(sixCutters);
    spoilt.prefs.Money = [0, 2147483648];
    spoilt.prefs.HasBasicTutorialCompleted = [0, { spoilt: true }];
    spoilt.prefs.OldFeature = [0, 5];
    spoilt.prefs.Junk = [2, 'j'.repeat(4 * 1024 * 1024)];
    warnings.length = 0;
    const { context, page } = await fresh(JSON.stringify(spoilt));
    const junkMs = await page.evaluate(() => window.slicefallFirstFrameMs);
    await sleep(1500);
    const shown = await message(page);
    assert.ok(!shown.shown, `no message: the save was read (${shown.text})`);
    const saved = await storedSave(page);
    assert.equal(saved.Junk, undefined, 'the junk key left the save');
    assert.equal(saved.OldFeature, undefined, 'so did the small unused key');
    assert.deepEqual(saved.CompletedLevel, [0, 12], 'the level is kept');
    assert.equal(levelsBought(saved), seedLevels, 'every upgrade is kept');
    assert.deepEqual(saved.HasBasicTutorialCompleted, [0, { spoilt: true }], 'an unreadable value stays as it was');
    const aside = await page.evaluate(() => JSON.parse(localStorage.getItem('slicefall.save.unused')).prefs);
    assert.deepEqual(aside, { OldFeature: [0, 5] }, 'the small one is kept aside');
    const sizes = (await writes(page)).filter((w) => w.game && !w.refused).map((w) => w.chars);
    assert.ok(sizes.length > 2 && Math.max(...sizes) < 100_000, `no write carries the junk (${Math.max(...sizes)} chars)`);
    const naming = (key) => warnings.filter((w) => w.includes(`"${key}"`));
    assert.equal(naming('Junk').length, 1, `one warning for the keys of no use: ${warnings.join(' | ')}`);
    assert.ok(naming('Junk')[0].includes('"OldFeature"'), 'the same warning names both');
    assert.equal(naming('Money').length, 1, 'one warning for the money past 32 bits');
    assert.match(naming('Money')[0], /2147483648 is outside 0..2147483647; using 2147483647/);
    assert.equal(naming('HasBasicTutorialCompleted').length, 1, 'one for the value of no kind');
    await page.screenshot({ path: join(pictures, 'store-spoilt-save.png') });
    clocks.push(`a 4 MB junk key: first frame ${junkMs.toFixed(0)} ms (the same save without it ${plainMs.toFixed(0)} ms); ` +
                `writes of at most ${Math.max(...sizes)} characters`);
    assert.ok(junkMs < plainMs + 1000, `the junk key slows the start by ${(junkMs - plainMs).toFixed(0)} ms`);
    await context.close();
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
for (const line of clocks) console.log(line);
console.log(failed ? 'store test FAILED' : 'store test passed');
process.exit(failed ? 1 : 0);
