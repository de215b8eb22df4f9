// What the browser tests share: the phone, the browser, and reading the game off its page.
export const PHONE = {
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36',
  viewport: { width: 390, height: 844, deviceScaleFactor: Number(process.env.SLICEFALL_DPR ?? 3), isMobile: true, hasTouch: true },
};
export const SAVE_ITEM = 'slicefall.save';

export function launch(puppeteer, profile) {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    // Nothing but 127.0.0.1 resolves, so no page of the game's reaches further.
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1'],
  });
}

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

export async function tap(page, [x, y]) {
  await page.touchscreen.tap(x, y);
}

// The page has drawn its first frame.
export async function firstFrame(page) {
  await page.waitForFunction(() => window.slicefallFirstFrameMs !== undefined, { timeout: 20_000 });
}

// Waits until the game has stepped count more frames.
export async function framesAfter(page, count) {
  const frames = () => page.evaluate(() => Number(Module.ccall('slicefall_frames', 'number', [], [])));
  const target = (await frames()) + count;
  await page.waitForFunction((n) => Number(Module.ccall('slicefall_frames', 'number', [], [])) >= n,
                             { timeout: 20_000 }, target);
}

// The save as the page keeps it: key -> [kind, value].
export async function readSave(page) {
  const text = await page.evaluate((item) => localStorage.getItem(item), SAVE_ITEM);
  return text === null ? {} : JSON.parse(text).prefs;
}
