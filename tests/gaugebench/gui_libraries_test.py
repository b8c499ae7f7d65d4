#!/usr/bin/env python3
"""The tool's own process loads no windowing or drawing library (USER32,
GDI32, GDI+) where it draws nothing: --help, and the parent of check and of
draw, whose module code and drawing run in a child. Wine's loader trace
(WINEDEBUG=+loaddll,+process) names each library a thread loads and each
process the tool starts; the parent is the thread that loads gaugebench.exe
first. The child that runs the module loads USER32 (the module imports it):
seen so, the trace is read right.

  in_wine_prefix.sh PREFIX gui_libraries_test.py GAUGEBENCH.EXE MODULE WORK_DIR"""
import os
import re
import subprocess
import sys

GUI = ('user32.dll', 'gdi32.dll', 'gdiplus.dll')


def loads(exe, args, work):
    """The libraries the parent's thread loaded, those the children's first
    threads loaded, and the exit code."""
    env = dict(os.environ, WINEDEBUG='+loaddll,+process')
    run = subprocess.run(['wine', exe, *args], cwd=work, env=env, capture_output=True,
                         stdin=subprocess.DEVNULL, timeout=120)
    parent, children = None, set()
    by_thread = {}
    for line in run.stderr.decode(errors='replace').splitlines():
        thread = line.split(':', 1)[0]
        started = re.search(r'started process pid \w+ tid (\w+)', line)
        if started:
            children.add(started.group(1).lower().zfill(4))
        loaded = re.search(r'loaddll:\w+ Loaded L"([^"]*)"', line)
        if loaded:
            name = loaded.group(1).replace('\\\\', '\\').rsplit('\\', 1)[-1].lower()
            if parent is None and name == 'gaugebench.exe':
                parent = thread
            by_thread.setdefault(thread.lower(), set()).add(name)
    parent_loads = by_thread.get((parent or '').lower(), set())
    child_loads = set().union(*(by_thread.get(t, set()) for t in children)) if children else set()
    return parent_loads, child_loads, run.returncode, parent is not None


def main():
    exe, module, work = (os.path.abspath(p) for p in sys.argv[1:4])
    os.makedirs(work, exist_ok=True)
    picture = os.path.join(work, 'drawn.png')
    cases = [  # arguments, whether a child runs the module
        (['--help'], False),
        (['check', module], True),
        (['draw', module, '0x6A=1', '-o', picture], True),
    ]
    failures = 0
    for args, has_child in cases:
        parent, children, code, traced = loads(exe, args, work)
        said = ' '.join(args)
        problems = []
        if code != 0:
            problems.append(f'exit code {code}')
        if not traced:
            problems.append('the trace names no load of gaugebench.exe')
        if set(GUI) & parent:
            problems.append(f'the tool\'s own process loaded {sorted(set(GUI) & parent)}')
        if has_child and 'user32.dll' not in children:
            problems.append(f'no child loaded user32.dll (children loaded {sorted(children)})')
        for problem in problems:
            failures += 1
            print(f'check failed: gaugebench {said}: {problem}', file=sys.stderr)
    print(f'gui_libraries_test: {len(cases)} cases, {failures} failed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
