#!/usr/bin/env python3
"""A second reader and writer of the game's property lists, for the data suites.

  plist_reader.py dump FILE...   prints {"FILE": contents, ...} as JSON (contents are what plistlib reads)
  plist_reader.py write FILE     reads a JSON value on stdin and writes it to FILE with plistlib
"""
import json
import plistlib
import sys


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "dump":
        result = {}
        for path in sys.argv[2:]:
            with open(path, "rb") as f:
                result[path] = plistlib.load(f)
        json.dump(result, sys.stdout, ensure_ascii=False)
        return 0
    if len(sys.argv) == 3 and sys.argv[1] == "write":
        value = json.load(sys.stdin)
        with open(sys.argv[2], "wb") as f:
            plistlib.dump(value, f)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
