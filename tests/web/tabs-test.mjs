// Two tabs of the game in one browser, as a player switching between them: only one plays, the
// other says so and offers to play there, and moving the game over keeps what both tabs did.
// Run with Web Locks, then without them (over a BroadcastChannel), then without that too
// (over storage events). Any console error fails the run.
//   node tabs-test.mjs <site folder> <picture folder, which holds six-cutters.json from run.sh>
import assert from 'node:assert/strict';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from './server.mjs';
import { launch, firstFrame, sleep, tap } from './page.mjs';
import { SIX_CUTTERS_AT, changedKeys, cutterBalances, frames, levelsBought, openGame, openOnSave,
         storedSave } from './seeded.mjs';

const site = resolve(process.argv[2] ?? 'build/web');
const pictures = resolve(process.argv[3] ?? 'build/web-test');
const sixCutters = await readFile(join(pictures, 'six-cutters.json'), 'utf8');

const elsewhereShown = (page) => page.$eval('#elsewhere', (e) => !e.hidden);
const gameLoaded = (page) => page.evaluate(() => Module.slicefallStarted === true);

// The page puts the save aside in a growing list each time it is written, so the test sees every
// write, not only the last.
async function watchWrites(page) {
  await page.evaluateOnNewDocument(() => {
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      if (key === 'slicefall.save') {
        const balances = Object.entries(JSON.parse(value).prefs)
          .filter(([k]) => k.startsWith('CutterBalance_')).map(([k, [, v]]) => [k, v]);
        const seen = JSON.parse(sessionStorage.getItem('slicefall.test.balances') ?? '[]');
        seen.push({ at: Date.now(), balances: Object.fromEntries(balances) });
        sessionStorage.setItem('slicefall.test.balances', JSON.stringify(seen));
      }
      return setItem.call(this, key, value);
    };
  });
}
const writtenBalances = (page) => page.evaluate(() => JSON.parse(sessionStorage.getItem('slicefall.test.balances') ?? '[]'));

// A start after any time away offers the welcome-back reward, whose claim button comes after a
// moment; claimed, the playfield takes taps again.
async function claimWelcomeBack(page) {
  await sleep(3000);
  await tap(page, SIX_CUTTERS_AT.claim);
  await sleep(800);
}

async function moveTo(page) {
  await page.bringToFront();
  assert.ok(await elsewhereShown(page), 'the tab offers to play here');
  await page.tap('#elsewhere button');
  await page.waitForFunction(() => Module.slicefallStarted === true && document.getElementById('elsewhere').hidden,
                             { timeout: 20_000 });
  await firstFrame(page);
  await claimWelcomeBack(page);
}

async function twoTabs(browser, url, name, prepare) {
  const context = await browser.createBrowserContext();
  const errors = [];
  const watch = (page) => {
    page.on('console', (m) => { if (m.type() === 'error') errors.push(`${name}: ${m.text()}`); });
    page.on('pageerror', (e) => errors.push(`${name}: ${e.message}`));
  };
  const options = { prepare: async (page) => { watch(page); await watchWrites(page); if (prepare) await prepare(page); } };
  const a = await openGame(context, url, sixCutters, options);
  await claimWelcomeBack(a);
  const b = await openOnSave(context, url, sixCutters, options);
  await b.waitForFunction(() => !document.getElementById('elsewhere').hidden, { timeout: 10_000 });
  await b.screenshot({ path: join(pictures, `tabs-${name}-elsewhere.png`) });
  assert.equal(await gameLoaded(b), false, 'the second tab does not start the game');
  return { context, a, b, errors };
}

// The coins waiting in the cutters never go down in storage, through every write of every tab.
function neverDown(writes, what) {
  const highest = {};
  for (const { balances } of [...writes].sort((x, y) => x.at - y.at)) {
    for (const [key, value] of Object.entries(balances)) {
      assert.ok(value >= (highest[key] ?? 0), `${what}: ${key} went down in storage, ${highest[key]} -> ${value}`);
      highest[key] = value;
    }
  }
}

const server = await serve(site);
const profile = await mkdtemp(join(tmpdir(), 'slicefall-tabs-'));
const browser = await launch(puppeteer, profile);
const errors = [];
let failed = false;
const kept = [];
try {
  for (const { name, prepare } of [
    { name: 'locks' },
    { name: 'channel', prepare: (page) => page.evaluateOnNewDocument(() => { delete Navigator.prototype.locks; }) },
    { name: 'storage-events', prepare: (page) => page.evaluateOnNewDocument(() => {
      delete Navigator.prototype.locks;
      delete window.BroadcastChannel;
    }) },
  ]) {
    const tabs = await twoTabs(browser, server.url, name, prepare);
    const { a, b } = tabs;

    // A -> B -> A -> B with no tap: B never plays, so storage only ever holds A's game.
    for (const front of [b, a, b, a]) {
      await front.bringToFront();
      await sleep(1200);
    }
    assert.equal(await gameLoaded(b), false, `${name}: switching alone moves nothing`);
    const aWrites = await writtenBalances(a);
    assert.ok(aWrites.length > 4, `${name}: the game kept saving (${aWrites.length} writes)`);
    assert.ok(Object.keys(aWrites.at(-1).balances).length > 0, `${name}: the cutters hold coins`);
    neverDown(aWrites, name);

    // A buys, then the game moves to B: B starts from everything A did, A stops.
    await tap(a, SIX_CUTTERS_AT.bottomSpeed);
    await sleep(600);
    const bought = await storedSave(a);
    const boughtInA = levelsBought(bought);
    assert.equal(boughtInA, levelsBought(JSON.parse(sixCutters).prefs) + 1, `${name}: A bought a level`);
    await moveTo(b);
    await sleep(500);
    const inB = await storedSave(b);
    assert.equal(levelsBought(inB), boughtInA, `${name}: A's purchase is kept in B`);
    for (const [key, value] of Object.entries(cutterBalances(bought))) {
      assert.ok(cutterBalances(inB)[key] >= value, `${name}: ${key} kept in B (${value} -> ${cutterBalances(inB)[key]})`);
    }
    assert.ok(inB.Money[1] >= bought.Money[1], `${name}: money kept in B`);
    const aFrames = await frames(a);

    // B buys too; A, shown again, stays stopped and says the game is elsewhere.
    await b.screenshot({ path: join(pictures, `tabs-${name}-moved-here.png`) });
    await tap(b, SIX_CUTTERS_AT.bottomMaxBalance);
    await sleep(600);
    const boughtInB = levelsBought(await storedSave(b));
    assert.equal(boughtInB, boughtInA + 1, `${name}: B bought a level`);
    await a.bringToFront();
    await sleep(1000);
    assert.equal(await frames(a), aFrames, `${name}: A steps no frame once the game moved`);
    assert.ok(await elsewhereShown(a), `${name}: A says the game is elsewhere`);
    await a.screenshot({ path: join(pictures, `tabs-${name}-moved-away.png`) });

    // Back to A: it reloads and plays on from both tabs' play.
    const beforeBack = await storedSave(b);
    await moveTo(a);
    await sleep(500);
    const back = await storedSave(a);
    assert.equal(levelsBought(back), boughtInB, `${name}: both purchases kept after moving back`);
    assert.ok(back.Money[1] >= beforeBack.Money[1], `${name}: money kept moving back`);
    assert.ok(await elsewhereShown(b), `${name}: B now says the game is elsewhere`);
    neverDown([...(await writtenBalances(a)), ...(await writtenBalances(b))], `${name}, both tabs`);
    kept.push(`${name}: ${boughtInB - levelsBought(JSON.parse(sixCutters).prefs)} levels bought, one in each tab, kept; ` +
              `money in storage: A after its purchase ${bought.Money[1]}, B after the move ${inB.Money[1]}, ` +
              `B after its purchase ${beforeBack.Money[1]}, A after moving back ${back.Money[1]}; ` +
              `${aWrites.length} writes of A through the switches, no cutter's coins lower in any`);

    if (name === 'locks') {
      // The tab with the game closed: the other, shown, takes the game by itself.
      await a.close();
      await b.bringToFront();
      await b.waitForFunction(() => Module.slicefallStarted === true, { timeout: 20_000 });
      assert.equal(levelsBought(await storedSave(b)), boughtInB, 'the last tab plays on from the save');
    }
    errors.push(...tabs.errors);
    await tabs.context.close();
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
for (const line of kept) console.log(line);
console.log(failed ? 'tabs test FAILED' : 'tabs test passed');
process.exit(failed ? 1 : 0);
