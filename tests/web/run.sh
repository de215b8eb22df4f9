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
# The desktop's six-cutter save, as the browser keeps it.
six_cutters="$root/build/web-test/six-cutters.json"
python3 "$here/save-from-db.py" "${SIX_CUTTER_SAVE:-$root/tests/data/level12-six-cutters.db}" \
  > "$six_cutters"
if [[ "${1:-}" == "profile" ]]; then
  exec node "$here/profile.mjs" "$root/build/web" "$six_cutters" \
    "$root/build/web-test/six-cutters-trace.json"
fi
if [[ "${1:-}" == "bench" ]]; then
  exec node "$here/bench.mjs" "$root/build/web" "$six_cutters"
fi
# Each file a part of the page; all run, and any that fails fails the whole.
failed=()
node "$here/browser-test.mjs" "$root/build/web" "$root/build/web-test" || failed+=(browser-test)
node "$here/tabs-test.mjs" "$root/build/web" "$six_cutters" "$root/build/web-test" || failed+=(tabs-test)
# The sound needs a headed browser, which needs a display.
xvfb-run -a node "$here/audio-test.mjs" "$root/build/web" || failed+=(audio-test)
if (( ${#failed[@]} > 0 )); then
  echo "browser tests failed: ${failed[*]}"
  exit 1
fi
