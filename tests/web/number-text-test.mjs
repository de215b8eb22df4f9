// NumberText under the browser's C++ library: the desktop unit test's cases, built by the web
// build (tests/web/NumberTextCheck.cpp) and run here under Node.
//   node number-text-test.mjs <site folder, build/web> (the check is in build/web-cmake)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { dirname, join, resolve } from 'node:path';

const site = resolve(process.argv[2] ?? 'build/web');
const check = join(dirname(site), 'web-cmake', 'tests', 'web', 'number_text_check.js');
const output = execFileSync(process.execPath, [check], { encoding: 'utf8' });
assert.match(output, /^number text: \d+ cases, 0 wrong$/m, output);
console.log(output.trim());
console.log('number text test passed');
