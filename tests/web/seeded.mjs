// What the save tests share: a phone page started on a given save, and reading that save.
import { PHONE, SAVE_ITEM, firstFrame } from './page.mjs';

// Where the six-cutter save's widgets are on the phone, in CSS pixels.
export const SIX_CUTTERS_AT = {
  claim: [113, 529],
  bottomSpeed: [333, 584],
  bottomMaxBalance: [333, 609],
};

// A page of the browser (or browser context) that puts text in as the save before the game
// first starts there; later loads find the save the game has written since.
export async function openOnSave(context, url, text, { prepare } = {}) {
  const page = await context.newPage();
  await page.emulate(PHONE);
  if (prepare) await prepare(page);
  if (text !== undefined) {
    await page.evaluateOnNewDocument((item, save) => {
      if (!location.protocol.startsWith('http')) return;
      if (localStorage.getItem('slicefall.test.seeded') === null) {
        localStorage.setItem('slicefall.test.seeded', '1');
        localStorage.setItem(item, save);
      }
    }, SAVE_ITEM, text);
  }
  await page.goto(url);
  return page;
}

export async function openGame(context, url, text, options) {
  const page = await openOnSave(context, url, text, options);
  await firstFrame(page);
  return page;
}

// The save as the page's storage holds it, key -> [kind, value]; {} when there is none.
export async function storedSave(page) {
  const text = await page.evaluate((item) => localStorage.getItem(item), SAVE_ITEM);
  return text === null ? {} : JSON.parse(text).prefs;
}

// The coins waiting in each cutter, by key.
export function cutterBalances(prefs) {
  return Object.fromEntries(Object.entries(prefs).filter(([key]) => key.startsWith('CutterBalance_'))
                                                 .map(([key, [, value]]) => [key, value]));
}

// The keys whose stored value differs between two saves.
export function changedKeys(before, after) {
  const keys = new Set([...Object.keys(before), ...Object.keys(after)]);
  return [...keys].filter((key) => JSON.stringify(before[key]) !== JSON.stringify(after[key]));
}

// The upgrade records (one per cutter, and the game's own), by key.
export function upgrades(prefs) {
  return Object.fromEntries(Object.entries(prefs).filter(([key]) => key.endsWith('Properties'))
                                                 .map(([key, [, value]]) => [key, JSON.parse(value)]));
}

// How many upgrade levels were bought in all.
export function levelsBought(prefs) {
  let levels = 0;
  for (const record of Object.values(upgrades(prefs))) {
    for (const property of record.properties ?? []) levels += property.index;
  }
  return levels;
}

export const frames = (page) => page.evaluate(() => Number(Module.ccall('slicefall_frames', 'number', [], [])));
