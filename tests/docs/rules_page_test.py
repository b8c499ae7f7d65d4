#!/usr/bin/env python3
"""docs/rules.md says what to do about every rule the program judges by:
each id that `gaugebench rules --json` lists has a row of its own there, and
the page names no rule the program does not have.

  rules_page_test.py GAUGEBENCH_EXE TEST_PREFIX RULES_PAGE"""
import json
import os
import re
import subprocess
import sys


def main():
    exe, prefix, page = sys.argv[1:4]
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG='-all', WINEDLLOVERRIDES='mscoree,mshtml=')
    env.pop('DISPLAY', None)
    done = subprocess.run(['wine', exe, 'rules', '--json'], env=env, capture_output=True, text=True,
                          stdin=subprocess.DEVNULL, timeout=120)
    ids = {rule['id'] for rule in json.loads(done.stdout)['rules']}
    with open(page) as f:
        text = f.read()
    # A row names its rules first: "| `id` |" or "| `id`, `id` |".
    named = set()
    for line in text.splitlines():
        cells = line.split('|')
        if len(cells) > 2:
            named.update(re.findall(r'`([a-z0-9-]+)`', cells[1]))
    missing, unknown = sorted(ids - named), sorted(named - ids)
    for rule in missing:
        print(f'check failed: docs/rules.md has no row for {rule}', file=sys.stderr)
    for rule in unknown:
        print(f'check failed: docs/rules.md names {rule}, which gaugebench rules does not list', file=sys.stderr)
    print(f'rules_page_test: {len(ids)} rules, {len(missing) + len(unknown)} failed checks')
    return 1 if missing or unknown or len(ids) < 40 else 0


if __name__ == '__main__':
    sys.exit(main())
