#!/usr/bin/env python3
# Prints a desktop save file as the browser's save text (same keys, same kind numbers), so the
# browser can be measured on a save made on the desktop.
import json
import math
import sqlite3
import sys


def value(kind, raw):
    if kind == 1 and isinstance(raw, float) and not math.isfinite(raw):
        return "nan" if math.isnan(raw) else ("inf" if raw > 0 else "-inf")
    return raw


rows = sqlite3.connect(f"file:{sys.argv[1]}?mode=ro", uri=True).execute(
    "SELECT key, kind, value FROM prefs ORDER BY key")
prefs = {key: [kind, value(kind, raw)] for key, kind, raw in rows}
print(json.dumps({"format": 1, "prefs": prefs}, separators=(",", ":")))
