// Lighthouse's mobile audit of a page on the system's Chromium, which reaches nothing but
// 127.0.0.1. Writes the whole report as JSON and prints the category scores and the first
// visit's bytes as one JSON line.
//   node audit.mjs <url> <report.json>
import { writeFile } from 'node:fs/promises';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';

const [url, reportPath] = process.argv.slice(2);
const chrome = await chromeLauncher.launch({
  chromePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  chromeFlags: ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1'],
});
try {
  // The default settings are a phone's: its screen, a slow CPU and a slow network, simulated.
  const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error' });
  await writeFile(reportPath, result.report);
  const { categories, audits } = result.lhr;
  const failing = [];
  for (const category of Object.values(categories)) {
    for (const ref of category.auditRefs) {
      const audit = audits[ref.id];
      if (ref.weight > 0 && audit.score !== null && audit.score < 1) failing.push(`${category.id}: ${ref.id}`);
    }
  }
  console.log(JSON.stringify({
    scores: Object.fromEntries(Object.values(categories).map((c) => [c.id, c.score === null ? null : Math.round(c.score * 100)])),
    bytes: audits['total-byte-weight'].numericValue,
    failing,
    warnings: result.lhr.runWarnings,
  }));
} finally {
  await chrome.kill();
}
