#!/usr/bin/env python3
"""gaugebench on a console: run in a pseudo-terminal (script), the program
gets a wine console and writes through WriteConsoleW. What the terminal
shows, its control sequences undone, is byte for byte what the program
writes into a pipe, paths in Japanese included, with the same exit code;
also where a character's bytes straddle the end of a piece that the
program hands to the console.

  console_test.py PREFIX GAUGEBENCH.EXE MODULE WORK_DIR"""
import os
import re
import shlex
import shutil
import subprocess
import sys

FOLDER = '\u30d1\u30cd\u30eb'   # a folder named in Japanese


def shown(raw):
    """The text a terminal shows for conhost's output: cursor-forward moves
    as the spaces they skip, other control sequences and carriage returns
    left out."""
    raw = re.sub(rb'\x1b\[(\d*)C', lambda m: b' ' * int(m.group(1) or 1), raw)
    raw = re.sub(rb'\x1b\[[0-9;?]*[A-Za-z]|\x1b\][^\x07]*\x07', b'', raw)
    return raw.replace(b'\r', b'')


def main():
    prefix, exe, module, work = sys.argv[1:5]
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG='-all', LC_ALL='C.UTF-8',
               WINEDLLOVERRIDES='mscoree,mshtml=')
    os.makedirs(os.path.join(work, FOLDER), exist_ok=True)
    shutil.copy(module, os.path.join(work, FOLDER))
    cases = [  # the arguments, and the one stream that has something to say
        (['check', f'{FOLDER}/taviron.AP_B.gau'], 'stdout'),
        (['click', f'{FOLDER}/taviron.AP_B.gau', '20', '10'], 'stdout'),
        (['check', f'{FOLDER}/missing.gau'], 'stderr'),
        (['draw', f'{FOLDER}/taviron.AP_B.gau', '-o', f'{FOLDER}/nowhere/x.png'], 'stderr'),
    ]
    # The program gives the console 512 bytes at a time: a three-byte
    # character that starts 2 bytes or 1 byte before a piece's end.
    for before_end in (2, 1):
        head = f'{FOLDER}/' + 'd' * 200 + '/'
        path = head + 'f' * (512 - before_end - len(head.encode())) + f'{FOLDER}.gau'
        cases.append((['check', path], 'stderr'))
    failures = 0
    for args, stream in cases:
        piped = subprocess.run(['wine', exe, *args], cwd=work, env=env, capture_output=True,
                               stdin=subprocess.DEVNULL, timeout=120)
        said = piped.stdout if stream == 'stdout' else piped.stderr
        other = piped.stderr if stream == 'stdout' else piped.stdout
        command = 'stty cols 2000 rows 100; ' + shlex.join(['wine', exe, *args])
        console = subprocess.run(['script', '-qec', command, '/dev/null'], cwd=work, env=env,
                                 capture_output=True, stdin=subprocess.DEVNULL, timeout=120)
        seen = shown(console.stdout)
        ok = (FOLDER.encode('utf-8') in said and not other and seen == said and
              console.returncode == piped.returncode)
        if not ok:
            failures += 1
            print(f'check failed: gaugebench {" ".join(args)}: exit code {console.returncode} on '
                  f'the console, {piped.returncode} into a pipe\n  console {seen!r}\n'
                  f'  pipe    {said!r} (other stream {other!r})', file=sys.stderr)
    print(f'console_test: {len(cases)} cases, {failures} failed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
