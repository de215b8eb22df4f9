#!/usr/bin/env bash
# The browser tests on build/web: `run.sh` plays the page as a phone, `run.sh bench` measures
# its budgets. Installs puppeteer-core from npm into tests/web/node_modules the first time; it
# drives the system's Chromium.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
if [[ ! -d "$here/node_modules/puppeteer-core" ]]; then
  (cd "$here" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
if [[ "${1:-}" == "bench" ]]; then
  exec node "$here/bench.mjs" "$root/build/web"
fi
exec node "$here/browser-test.mjs" "$root/build/web" "$root/build/web-test"
