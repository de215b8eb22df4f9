// A save the player can carry: the settings panel's export gives the stored save as a file and as
// text; another browser refuses every damaged or foreign text and a file too large, keeps its own
// game meanwhile, asks before taking a good one, then plays the imported game after a reload;
// pasted text comes in the same way.
//   node save-transfer-test.mjs <site folder> <picture folder>   (six-cutters.json beside the pictures)
import assert from 'node:assert/strict';
import { mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from './server.mjs';
import { PHONE, SAVE_ITEM, launch, firstFrame, framesAfter, sleep, tap } from './page.mjs';

const site = resolve(process.argv[2] ?? 'build/web');
const pictures = resolve(process.argv[3] ?? 'build/web-test');
const sixCutters = await readFile(join(pictures, 'six-cutters.json'), 'utf8');
// A player past the lessons with a little money and one cutter.
const small = JSON.stringify({ format: 1, prefs: {
  ConsentActive: [0, 1], FirstTime: [0, 0], HasBasicTutorialCompleted: [0, 1],
  HasCollectButtonTutorialCompleted: [0, 1], Money: [0, 4321] } });

const AT = { welcomeBackClaim: [113, 529], gear: [28, 110], saveFile: [195, 472] };

const server = await serve(site);
const scratch = await mkdtemp(join(tmpdir(), 'slicefall-carry-'));
const errors = [];
let failed = false;

// A phone whose page starts on `save` (once: a reload keeps what the page wrote since).
async function phone(name, save) {
  const browser = await launch(puppeteer, join(scratch, name));
  const page = await browser.newPage();
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(e.message));
  await page.emulate(PHONE);
  await page.evaluateOnNewDocument((item, text) => {
    if (!sessionStorage.getItem('slicefall.test')) {
      sessionStorage.setItem('slicefall.test', '1');
      localStorage.setItem(item, text);
    }
  }, SAVE_ITEM, save);
  await page.goto(server.url);
  await firstFrame(page);
  await framesAfter(page, 10);
  return { browser, page };
}

const stored = (page) => page.evaluate((item) => JSON.parse(localStorage.getItem(item)).prefs, SAVE_ITEM);
const status = (page) => page.$eval('#save-status', (s) => s.textContent);
const confirming = (page) => page.$eval('#save-confirm', (c) => !c.hidden);

// The gear, then the panel's save row: the page's dialog. Pop-ups open with an animation, so
// each tap waits for the last to have done its work.
async function openDialog(page, welcomeBack) {
  const open = () => page.evaluate(() => document.getElementById('save-dialog').open);
  for (let attempt = 0; attempt < 3 && !(await open()); ++attempt) {
    if (welcomeBack) {
      await sleep(1500);
      await tap(page, AT.welcomeBackClaim);
    }
    await sleep(1000);
    await tap(page, AT.gear);
    await sleep(1000);
    await tap(page, AT.saveFile);
    await sleep(500);
  }
  if (!(await open())) await page.screenshot({ path: join(pictures, 'carry-no-dialog.png') });
  assert.ok(await open(), 'the settings panel\'s save row opens the dialog');
}

// The keys that are the game's progress, which no frame of play changes by itself.
function progress(prefs) {
  return Object.fromEntries(Object.entries(prefs).filter(([key]) =>
    key.endsWith('Properties') || ['ActiveCutterCount', 'CompletedLevel', 'ConsentActive',
                                   'HasBasicTutorialCompleted', 'HasCollectButtonTutorialCompleted'].includes(key)));
}

try {
  // Export: the six-cutter game, as a file and as text, both the stored save.
  const downloads = join(scratch, 'downloads');
  let exported;
  let file;
  {
    const { browser, page } = await phone('a', sixCutters);
    await openDialog(page, true);
    exported = await page.$eval('#save-text', (t) => t.value);
    const inStore = await stored(page);
    assert.deepEqual(Object.keys(JSON.parse(exported).prefs).sort(), Object.keys(inStore).sort(), 'the export holds every stored key');
    assert.deepEqual(progress(JSON.parse(exported).prefs), progress(inStore), 'and the stored progress');
    assert.equal(JSON.parse(exported).prefs.ActiveCutterCount[1], 6);
    await page.screenshot({ path: join(pictures, 'carry-1-export.png') });

    const cdp = await browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.tap('#save-download');
    for (let waited = 0; waited < 10_000; waited += 100) {
      const done = (await readdir(downloads).catch(() => [])).filter((n) => n.endsWith('.json'));
      if (done.length > 0) {
        file = join(downloads, done[0]);
        break;
      }
      await sleep(100);
    }
    assert.ok(file, 'the save file was downloaded');
    assert.match(file, /slicefall-save-\d{4}-\d\d-\d\d\.json$/);
    assert.equal(await readFile(file, 'utf8'), exported, 'the file is the text shown');

    await browser.defaultBrowserContext().overridePermissions(server.url.slice(0, -1), ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    await page.tap('#save-copy');
    await page.waitForFunction(() => /[Cc]op/.test(document.getElementById('save-status').textContent), { timeout: 5000 });
    assert.match(await status(page), /The save is copied/);
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), exported, 'the clipboard holds the save');
    await browser.close();
  }

  // Import on another phone with a game of its own.
  const { browser, page } = await phone('b', small);
  await openDialog(page, true);
  const own = await stored(page);
  assert.ok(own.Money[1] >= 4321, 'its own money');
  const spoilt = exported.replace(/"Money":\[0,(\d+)\]/, '"Money":[0,$1');
  assert.notEqual(spoilt, exported);
  const refused = [
    ['cut short', exported.slice(0, -40)],
    ['a bracket lost in the middle', spoilt],
    ['a later format', '{"format":2,"prefs":{"Money":[0,5]}}'],
    ['another game\'s JSON', '{"name":"Other game","score":12,"levels":[1,2]}'],
    ['an empty save', '{"format":1,"prefs":{}}'],
    ['another game\'s save in the same shape', '{"format":1,"prefs":{"Score":[0,5],"Player":[2,"x"]}}'],
    // Near the most a box may bring: larger than the game's stack.
    ['three megabytes of junk', 'x'.repeat(3 * 1024 * 1024)],
  ];
  for (const [what, text] of refused) {
    await page.$eval('#save-paste', (box, t) => { box.value = t; }, text);
    await page.tap('#save-import');
    assert.match(await status(page), /is not a save this game can use: .+\. Your game is unchanged\./, what);
    assert.equal(await confirming(page), false, `${what}: nothing to confirm`);
  }
  // Keys typed into the box reach it, not the game.
  await page.$eval('#save-paste', (box) => { box.value = ''; });
  await page.type('#save-paste', 'my save');
  assert.equal(await page.$eval('#save-paste', (box) => box.value), 'my save');
  await page.tap('#save-import');
  assert.match(await status(page), /not the JSON the game writes/);
  await page.screenshot({ path: join(pictures, 'carry-2-refused.png') });
  const large = join(scratch, 'large.json');
  await writeFile(large, 'x'.repeat(5 * 1024 * 1024));
  await (await page.$('#save-file')).uploadFile(large);
  await page.waitForFunction(() => /too large/.test(document.getElementById('save-status').textContent), { timeout: 5000 });
  await framesAfter(page, 10);
  const kept = await stored(page);
  assert.equal(kept.Money[1], own.Money[1], 'the game here is kept');
  assert.deepEqual(progress(kept), progress(own), 'with its progress');
  assert.equal(kept['5_Properties'], undefined, 'and nothing of the refused saves');

  // The file from the first phone: asked first; kept on "keep", taken on "replace".
  await (await page.$('#save-file')).uploadFile(file);
  await page.waitForFunction(() => !document.getElementById('save-confirm').hidden, { timeout: 5000 });
  await page.screenshot({ path: join(pictures, 'carry-3-confirm.png') });
  await page.tap('#save-cancel');
  assert.equal(await confirming(page), false);
  assert.match(await status(page), /unchanged/);
  await framesAfter(page, 10);
  assert.equal((await stored(page)).Money[1], own.Money[1], 'keeping the game keeps it');
  await (await page.$('#save-file')).uploadFile(file);
  await page.waitForFunction(() => !document.getElementById('save-confirm').hidden, { timeout: 5000 });
  const replaced = Date.now();
  await Promise.all([page.waitForNavigation(), page.tap('#save-replace')]);
  await firstFrame(page);
  const seconds = (Date.now() - replaced) / 1000;
  await framesAfter(page, 60);
  const imported = await stored(page);
  assert.deepEqual(progress(imported), progress(JSON.parse(exported).prefs), 'the imported game is the exported one');
  assert.ok(imported.Money[1] >= JSON.parse(exported).prefs.Money[1], 'with its money');
  assert.equal(imported.ActiveCutterCount[1], 6);
  await page.screenshot({ path: join(pictures, 'carry-4-imported.png') });

  // Pasted text: the first game back, the same way.
  await openDialog(page, true);
  await page.$eval('#save-paste', (box, t) => { box.value = t; }, JSON.stringify({ format: 1, prefs: own }));
  await page.tap('#save-import');
  assert.equal(await confirming(page), true, 'a pasted save is asked about');
  await Promise.all([page.waitForNavigation(), page.tap('#save-replace')]);
  await firstFrame(page);
  await framesAfter(page, 30);
  const back = await stored(page);
  assert.equal(back.Money[1], own.Money[1], 'the pasted game plays');
  assert.equal(back.ActiveCutterCount?.[1] ?? 1, 1);
  await browser.close();

  console.log(`round trip: a ${exported.length}-byte save of ${Object.keys(JSON.parse(exported).prefs).length} keys ` +
              `(six cutters, level ${JSON.parse(exported).prefs.CompletedLevel[1] + 1}) exported as a file and as text, ` +
              `imported on another profile and playing ${seconds.toFixed(1)} s after "Replace my game"`);
} catch (e) {
  failed = true;
  console.error(e);
} finally {
  await server.stop();
  await rm(scratch, { recursive: true, force: true });
}
if (errors.length > 0) {
  failed = true;
  console.error('console errors:\n  ' + errors.join('\n  '));
}
console.log(failed ? 'save transfer test FAILED' : 'save transfer test passed');
process.exit(failed ? 1 : 0);
