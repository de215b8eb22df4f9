// The browser build as a phone plays it: headless Chromium on a page served from 127.0.0.1,
// 390x844 at pixel ratio 3 with touch. Consent by a tap, a minute of play by touches, a reload
// that keeps the save, a second start with the network gone, and a damaged save that gives the
// message and a fresh game. Any console error fails the run.
//   node browser-test.mjs <site folder> <picture folder>
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from './server.mjs';
import { PHONE, SAVE_ITEM, launch, firstFrame, framesAfter, pixel, readSave, sleep, tap } from './page.mjs';

const site = resolve(process.argv[2] ?? 'build/web');
const pictures = resolve(process.argv[3] ?? 'build/web-test');
await mkdir(pictures, { recursive: true });
const gameData = JSON.parse(await readFile(join(resolve(site, '..', '..'), 'data', 'game.json'), 'utf8'));
const privacyUrl = gameData.GameSettings.privacyPolicyUrl;
// What a pop-up's dim (black, partly see-through) leaves of the colour beneath it.
const DIM_SHOWS = 1 - gameData.screens.palette.dim[3];

// Where the game's widgets are on this phone's screen, in CSS pixels.
const AT = {
  consentYes: [280, 588],
  privacyPolicy: [195, 501],
  twoTimes: [347, 38],
  offerYes: [276, 528],
  tutorialNext: [195, 493],
  firstCutter: [81, 572],
  collect: [319, 556],
  speedUpgrade: [332, 585],
  popUpClaim: [195, 560],
  topBarBackground: [60, 20],
};

const server = await serve(site);
const profile = await mkdtemp(join(tmpdir(), 'slicefall-web-'));
const browser = await launch(puppeteer, profile);
const errors = [];
let failed = false;
try {
  const page = await browser.newPage();
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(e.message));
  await page.emulate(PHONE);
  await page.goto(server.url);
  await firstFrame(page);

  // The canvas covers the viewport at the device's pixels.
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { width: c.width, height: c.height, css: c.getBoundingClientRect().toJSON() };
  });
  assert.deepEqual([canvas.width, canvas.height], [390 * 3, 844 * 3], 'canvas at pixel ratio 3');
  assert.deepEqual([canvas.css.width, canvas.css.height], [390, 844], 'canvas fills the viewport');

  // It follows a turn of the phone and back.
  const canvasSize = () => page.evaluate(() => [document.getElementById('canvas').width,
                                                document.getElementById('canvas').height]);
  await page.setViewport({ ...PHONE.viewport, width: 844, height: 390 });
  await page.waitForFunction(() => document.getElementById('canvas').width === 844 * 3, { timeout: 5000 })
    .catch(() => {});
  assert.deepEqual(await canvasSize(), [844 * 3, 390 * 3], 'canvas follows the turn');
  await page.setViewport(PHONE.viewport);
  await page.waitForFunction(() => document.getElementById('canvas').width === 390 * 3, { timeout: 5000 })
    .catch(() => {});
  assert.deepEqual(await canvasSize(), [390 * 3, 844 * 3], 'and turns back');
  await framesAfter(page, 5);
  await page.screenshot({ path: join(pictures, '1-consent.png') });
  await tap(page, AT.consentYes);
  await sleep(1500);
  assert.equal((await readSave(page)).ConsentActive?.[1], 1, 'consent answered by a tap');

  // A minute of touches: the tutorial's next, the first cutter, its collect button, its speed
  // upgrade, and whatever pop-up a finished level brings.
  const start = Date.now();
  let shot = 2;
  while (Date.now() - start < 60_000) {
    for (const where of [AT.tutorialNext, AT.firstCutter, AT.firstCutter, AT.collect,
                         AT.speedUpgrade, AT.popUpClaim]) {
      await tap(page, where);
      await sleep(250);
    }
    if (Date.now() - start > (shot - 1) * 15_000 && shot <= 5) {
      await page.screenshot({ path: join(pictures, `${shot++}-play.png`) });
    }
  }
  await page.screenshot({ path: join(pictures, '6-after-a-minute.png') });

  // Hidden, the page steps no frame; shown again, it goes on.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const frameCount = () => page.evaluate(() => Number(Module.ccall('slicefall_frames', 'number', [], [])));
  await setHidden(true);
  const hiddenAt = await frameCount();
  await sleep(1500);
  assert.equal(await frameCount(), hiddenAt, 'no frames while hidden');
  await setHidden(false);
  await framesAfter(page, 10);

  // The 2x button plays a simulated network's video over the game; once it has played, the
  // boost runs and is saved. Its offer dims the screen behind it with a plain fill: the top
  // bar shows through at what the dim leaves of its colour.
  const barBefore = await pixel(page, AT.topBarBackground);
  await tap(page, AT.twoTimes);
  await sleep(1000);
  const barDimmed = await pixel(page, AT.topBarBackground);
  await page.screenshot({ path: join(pictures, '6a-offer.png') });
  assert.ok(barBefore.some((c) => c >= 20), `the bar has a colour to dim (${barBefore})`);
  for (let c = 0; c < 3; ++c) {
    assert.ok(Math.abs(barDimmed[c] - DIM_SHOWS * barBefore[c]) <= 4,
              `the pop-up dims the bar: ${barBefore} -> ${barDimmed}, not ${barBefore.map((v) => Math.round(DIM_SHOWS * v))}`);
  }
  await tap(page, AT.offerYes);
  await sleep(1500);
  await page.screenshot({ path: join(pictures, '6b-video.png') });
  let boost = 0;
  for (let waited = 0; boost <= 0 && waited < 60_000; waited += 1000) {
    await sleep(1000);
    boost = (await readSave(page)).EarningsBoostTimeLeft?.[1] ?? 0;
  }
  assert.ok(boost > 0, 'the video paid its 2x boost');
  const played = await readSave(page);
  const speed = JSON.parse(played['0_Properties'][1]).properties.find((p) => p.id === 'Speed');
  assert.ok(speed.index > 0, `the speed upgrade was bought (index ${speed.index})`);
  assert.equal(played.HasBasicTutorialCompleted?.[1], 1, 'the first lesson was finished');
  assert.notEqual(played.Money[1], 1000, 'money moved');

  // Reload: the game goes on from the save it left.
  await page.reload();
  await firstFrame(page);
  await framesAfter(page, 30);
  const reloaded = await readSave(page);
  for (const key of Object.keys(played).filter((k) => k.endsWith('Properties'))) {
    assert.deepEqual(reloaded[key], played[key], `${key} kept across the reload`);
  }
  assert.deepEqual(reloaded.CompletedLevel, played.CompletedLevel, 'level kept');
  assert.ok(reloaded.Money[1] >= played.Money[1], `money kept (${played.Money[1]} -> ${reloaded.Money[1]})`);
  assert.equal(reloaded.FirstTime[1], 0, 'not a first run again');
  await page.screenshot({ path: join(pictures, '7-reloaded.png') });

  // A storage that fills up mid-game: told on the page at once, the game plays on.
  await page.evaluate(() => {
    Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };
  });
  await framesAfter(page, 10);
  const full = await page.$eval('#message', (m) => ({ hidden: m.hidden, text: m.textContent }));
  assert.equal(full.hidden, false, 'a refused write is told on the page');
  assert.match(full.text, /cannot save just now \(the browser's storage for this site is full\)/);

  // The service worker has the build: with the server gone the page still starts.
  await page.evaluate(() => navigator.serviceWorker.ready);
  assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'worker controls the page');
  await server.stop();
  await page.reload();
  await firstFrame(page);
  await framesAfter(page, 30);
  assert.equal((await readSave(page)).FirstTime[1], 0, 'offline start plays the same save');
  await page.screenshot({ path: join(pictures, '8-offline.png') });

  // A spoilt save: the message on the page, the spoilt text kept aside, a fresh game that plays.
  // Spoilt before the game starts, which would otherwise write its save over it at a frame's end.
  const spoil = await page.evaluateOnNewDocument(
    (item) => localStorage.setItem(item, '{"format":1,"prefs":{"Money":[0,'), SAVE_ITEM);
  await page.reload();
  await page.removeScriptToEvaluateOnNewDocument(spoil.identifier);
  await firstFrame(page);
  const message = await page.$eval('#message', (m) => ({ hidden: m.hidden, text: m.textContent }));
  assert.equal(message.hidden, false, 'the damaged save is told on the page');
  assert.match(message.text, /could not be read/);
  assert.equal(await page.evaluate(() => localStorage.getItem('slicefall.save.damaged')),
               '{"format":1,"prefs":{"Money":[0,', 'the damaged text is kept aside');
  await page.screenshot({ path: join(pictures, '9-damaged-save.png') });
  // The privacy link opens a new tab (which reaches nothing: every host but 127.0.0.1 is unknown).
  const newTab = new Promise((found) => browser.once('targetcreated', found));
  await tap(page, AT.privacyPolicy);
  const tab = await Promise.race([newTab, sleep(5000).then(() => null)]);
  assert.ok(tab, 'the privacy link opened a tab');
  // A tab opened without a hold on its opener starts blank, then navigates.
  for (let waited = 0; (tab.url() === '' || tab.url() === 'about:blank') && waited < 5000; waited += 100) {
    await sleep(100);
  }
  assert.equal(tab.url(), privacyUrl, 'the tab shows the privacy policy');
  assert.notEqual(tab, page.target(), 'in a new tab');
  assert.ok(page.url().startsWith(server.url), 'the game stays in its own tab');
  await page.bringToFront();
  // A mouse plays as well as a finger.
  await page.mouse.click(...AT.consentYes);
  await framesAfter(page, 60);
  const fresh = await readSave(page);
  assert.equal(fresh.ConsentActive?.[1], 1, 'the fresh game takes the consent click');
  assert.equal(fresh.CompletedLevel, undefined, 'the fresh game starts at the first level');

  // Storage the browser refuses (blocked site data throws on every use): the message, and a
  // game that plays in memory.
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(window, 'localStorage', {
      get() { throw new DOMException('The operation is insecure.', 'SecurityError'); },
    });
  });
  await page.reload();
  await firstFrame(page);
  const blocked = await page.$eval('#message', (m) => ({ hidden: m.hidden, text: m.textContent }));
  assert.equal(blocked.hidden, false, 'blocked storage is told on the page');
  assert.match(blocked.text, /does not let the game keep its save/);
  await tap(page, AT.consentYes);
  await framesAfter(page, 60);
  await page.screenshot({ path: join(pictures, '10-blocked-storage.png') });
} catch (e) {
  failed = true;
  console.error(e);
} finally {
  await browser.close();
  await server.stop().catch(() => {});
  await rm(profile, { recursive: true, force: true });
}
if (errors.length > 0) {
  failed = true;
  console.error('console errors:\n  ' + errors.join('\n  '));
}
console.log(failed ? 'browser test FAILED' : `browser test passed; pictures in ${pictures}`);
process.exit(failed ? 1 : 0);
