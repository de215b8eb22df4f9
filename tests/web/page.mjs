// What the browser tests share: the phone, the browser, and reading the game off its page.
import { inflateSync } from 'node:zlib';
export const PHONE = {
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36',
  viewport: { width: 390, height: 844, deviceScaleFactor: Number(process.env.SLICEFALL_DPR ?? 3), isMobile: true, hasTouch: true },
};
export const SAVE_ITEM = 'slicefall.save';

// Headless unless asked: a headed browser (under Xvfb) keeps the autoplay rule a phone has.
export function launch(puppeteer, profile, { headless = true } = {}) {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless,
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

// The colour [r, g, b] the page shows at a point, in CSS pixels, read off a screenshot of it.
export async function pixel(page, [x, y]) {
  const png = Buffer.from(await page.screenshot({ clip: { x, y, width: 1, height: 1 }, type: 'png' }));
  return decodePng(png).at(0, 0);
}

// Just enough PNG for a screenshot: 8 bits a channel, RGB or RGBA, not interlaced.
export function decodePng(png) {
  let at = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colour, , , interlace] = body.subarray(8, 13);
      channels = { 2: 3, 6: 4 }[colour];
      if (depth !== 8 || !channels || interlace !== 0) throw new Error(`unexpected PNG (depth ${depth}, colour ${colour})`);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let row = 0; row < height; ++row) {
    const filter = raw[row * (stride + 1)];
    const line = raw.subarray(row * (stride + 1) + 1, (row + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? pixels[row * stride + i - channels] : 0;
      const up = row > 0 ? pixels[(row - 1) * stride + i] : 0;
      const upLeft = row > 0 && i >= channels ? pixels[(row - 1) * stride + i - channels] : 0;
      let value = line[i];
      if (filter === 1) value += left;
      else if (filter === 2) value += up;
      else if (filter === 3) value += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        value += pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      pixels[row * stride + i] = value & 0xff;
    }
  }
  return { width, height, at: (x, y) => [...pixels.subarray((y * width + x) * channels, (y * width + x) * channels + 3)] };
}
