// The page with the six-cutter save at the four window sizes at pixel ratio 1, and the phone at
// 2 and 3, each picture left in the picture folder for a person to look at (sizes-<w>x<h>@<r>.png),
// taken once the Welcome Back pop-up has been claimed. Not a test: `run.sh sizes` runs it.
//   node sizes.mjs <site folder> <browser save text with six cutters> <picture folder>
import { readFile, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from './server.mjs';
import { SAVE_ITEM, launch, firstFrame, framesAfter, sleep } from './page.mjs';

const site = resolve(process.argv[2] ?? 'build/web');
const save = await readFile(process.argv[3], 'utf8');
const pictures = resolve(process.argv[4] ?? 'build/web-test');
const sizes = [
  [360, 640, 1], [540, 960, 1], [1280, 720, 1], [1080, 1920, 1], [390, 844, 2], [390, 844, 3],
];

const server = await serve(site);
const profile = await mkdtemp(join(tmpdir(), 'slicefall-sizes-'));
const browser = await launch(puppeteer, profile);
try {
  for (const [width, height, ratio] of sizes) {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument((item, text) => localStorage.setItem(item, text), SAVE_ITEM, save);
    await page.setViewport({ width, height, deviceScaleFactor: ratio });
    await page.goto(server.url);
    await firstFrame(page);
    await framesAfter(page, 30);
    const name = `sizes-${width}x${height}@${ratio}`;
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const css = c.getBoundingClientRect();
      return `${c.width}x${c.height} for ${css.width}x${css.height} CSS pixels`;
    });
    console.log(`${name}: canvas ${canvas}`);
    await page.screenshot({ path: join(pictures, `${name}-welcome-back.png`) });
    // The claim comes 2.5 s after the pop-up; it sits left of the window's middle, low down.
    await sleep(3000);
    await page.mouse.click(width / 2 - Math.min(width, height * 9 / 16) * 0.2,
                           height / 2 + Math.min(height, width * 16 / 9) * 0.175);
    await sleep(1500);
    await page.screenshot({ path: join(pictures, `${name}-play.png`) });
    await page.close();
  }
} finally {
  await browser.close();
  await server.stop();
  await rm(profile, { recursive: true, force: true });
}
console.log(`pictures in ${pictures}`);
