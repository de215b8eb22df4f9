#!/usr/bin/env bash
# The browser tests on build/web: `run.sh` plays the page as a phone, `run.sh bench` measures
# its budgets, `run.sh profile` says where a frame of six cutters goes. Installs puppeteer-core
# from npm into tests/web/node_modules the first time; it drives the system's Chromium.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
if [[ ! -d "$here/node_modules/puppeteer-core" ]]; then
  (cd "$here" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
mkdir -p "$root/build/web-test"
if [[ "${1:-}" == "bench" || "${1:-}" == "profile" ]]; then
  # Measured on the desktop's six-cutter save, as the browser keeps it.
  python3 "$here/save-from-db.py" "${SIX_CUTTER_SAVE:-$root/tests/data/level12-six-cutters.db}" \
    > "$root/build/web-test/six-cutters.json"
  if [[ "$1" == "profile" ]]; then
    exec node "$here/profile.mjs" "$root/build/web" "$root/build/web-test/six-cutters.json" \
      "$root/build/web-test/six-cutters-trace.json"
  fi
  exec node "$here/bench.mjs" "$root/build/web" "$root/build/web-test/six-cutters.json"
fi
exec node "$here/browser-test.mjs" "$root/build/web" "$root/build/web-test"
