#!/usr/bin/env python3
"""The tests' wine prefix is made as the launcher's is: "Courier New" maps to
the fixed-pitch Liberation Mono, and wine's crash dialog is off, so that a
program that crashes under a test is reported by the test and never waits in
a dialog; and wine's bus drivers for game controllers and USB, which wake
many times a second while the server runs, are not loaded. Read back from the
prefix's registry with wine's own reg.

  in_wine_prefix.sh PREFIX wine_prefix_settings_test.py"""
import subprocess
import sys

SETTINGS = [  # key, value, the type and data reg prints
    (r'HKCU\Software\Wine\Fonts\Replacements', 'Courier New', 'REG_SZ', 'Liberation Mono'),
    (r'HKCU\Software\Wine\WineDbg', 'ShowCrashDialog', 'REG_DWORD', '0x0'),
    # an empty override: the library is never loaded
    (r'HKCU\Software\Wine\DllOverrides', 'winebus.sys', 'REG_SZ', ''),
    (r'HKCU\Software\Wine\DllOverrides', 'wineusb.sys', 'REG_SZ', ''),
]


def main():
    failures = 0
    for key, value, kind, data in SETTINGS:
        run = subprocess.run(['wine', 'reg', 'query', key, '/v', value], capture_output=True,
                             stdin=subprocess.DEVNULL, timeout=60)
        said = run.stdout.decode(errors='replace')
        lines = {' '.join(line.split()) for line in said.splitlines()}
        if run.returncode != 0 or f'{value} {kind} {data}'.strip() not in lines:
            failures += 1
            print(f'check failed: {key} {value}: expected {kind} {data}, reg said (exit {run.returncode}) '
                  f'{said!r}', file=sys.stderr)
    print(f'wine_prefix_settings_test: {len(SETTINGS)} settings, {failures} failed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
