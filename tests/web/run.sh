#!/usr/bin/env bash
# The browser tests on build/web: `run.sh` plays the page as a phone, `run.sh bench` measures
# its budgets (with npm's lighthouse, installed into tests/web/lighthouse the first time),
# `run.sh profile` says where a frame of six cutters goes, `run.sh sizes` leaves pictures of the
# six-cutter game at the four window sizes and at pixel ratios 1 to 3. Installs puppeteer-core
# from npm into tests/web/node_modules the first time; it drives the system's Chromium.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
if [[ ! -d "$here/node_modules/puppeteer-core" ]]; then
  (cd "$here" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
mkdir -p "$root/build/web-test"
if [[ "${1:-}" == "bench" && ! -d "$here/lighthouse/node_modules/lighthouse" ]]; then
  # Only the bench audits with Lighthouse, so only it installs it.
  (cd "$here/lighthouse" && npm ci --no-audit --no-fund --loglevel=error)
fi
# The desktop's six-cutter save, as the browser keeps it: the bench measures on it, and tests
# start from it.
python3 "$here/save-from-db.py" "${SIX_CUTTER_SAVE:-$root/tests/data/level12-six-cutters.db}" \
  > "$root/build/web-test/six-cutters.json"
if [[ "${1:-}" == "profile" ]]; then
  exec node "$here/profile.mjs" "$root/build/web" "$root/build/web-test/six-cutters.json" \
    "$root/build/web-test/six-cutters-trace.json"
fi
if [[ "${1:-}" == "bench" ]]; then
  exec node "$here/bench.mjs" "$root/build/web" "$root/build/web-test/six-cutters.json"
fi
if [[ "${1:-}" == "sizes" ]]; then
  exec node "$here/sizes.mjs" "$root/build/web" "$root/build/web-test/six-cutters.json" \
    "$root/build/web-test"
fi
# Every *-test.mjs in turn; any that fails fails the run.
status=0
for test in "$here"/*-test.mjs; do
  echo "== $(basename "$test")"
  node "$test" "$root/build/web" "$root/build/web-test" || status=1
done
exit $status
