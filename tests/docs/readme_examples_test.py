#!/usr/bin/env python3
"""Every command example of the README's gaugebench sections runs as written
and ends as a user expects: each line of their ```sh blocks is run from a
folder that holds the repository's gaugebench, dist/ and examples/ and a
build/ of its own, through the ./gaugebench launcher; a line that starts a
window (view) is left out. Each must exit 0, but for fuzz (1 is a finding)
and check --strict (1 is a warning under --strict).

  readme_examples_test.py REPOSITORY TEST_PREFIX SCRATCH"""
import os
import re
import shlex
import shutil
import subprocess
import sys
import time

failures = []


def check(ok, message):
    if not ok:
        failures.append(message)
        print('check failed: ' + message, file=sys.stderr)
    return ok


def prefix_processes(prefix):
    found = []
    for pid in filter(str.isdigit, os.listdir('/proc')):
        try:
            with open(f'/proc/{pid}/environ', 'rb') as f:
                if ('WINEPREFIX=' + prefix).encode() in f.read().split(b'\0'):
                    found.append(pid)
        except OSError:
            continue
    return found


def examples(readme):
    """The command lines of the ```sh blocks after the '## gaugebench' heading."""
    with open(readme) as f:
        text = f.read()
    text = text[text.index('\n## gaugebench'):]
    lines = []
    for block in re.findall(r'```sh\n(.*?)```', text, re.S):
        for line in block.splitlines():
            line = line.split('#')[0].strip() if ' #' in line or line.startswith('#') else line.strip()
            if line:
                lines.append(line)
    return lines


def main():
    root, test_prefix, scratch = sys.argv[1:4]
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(os.path.join(scratch, 'build'))
    prefix = os.path.join(scratch, 'wine')
    copy = os.path.join(root, 'tests', 'support', 'wine_prefix.sh')
    if not check(subprocess.run([copy, 'copy', test_prefix, prefix]).returncode == 0, f'cannot copy {test_prefix}'):
        return 1
    open(os.path.join(prefix, '.gaugebench-ready'), 'w').close()
    for name in ('dist', 'examples'):
        os.symlink(os.path.join(root, name), os.path.join(scratch, name))
    with open(os.path.join(scratch, 'gaugebench'), 'w') as f:
        f.write(f'#!/bin/sh\nexec {shlex.quote(os.path.join(root, "gaugebench"))} "$@"\n')
    os.chmod(os.path.join(scratch, 'gaugebench'), 0o755)
    env = dict(os.environ, GAUGEBENCH_WINEPREFIX=prefix)
    env.pop('DISPLAY', None)
    lines = examples(os.path.join(root, 'README.md'))
    check(len(lines) >= 10, f'the README has {len(lines)} example lines')
    try:
        for line in lines:
            words = shlex.split(line)
            if 'view' in words[1:2]:
                continue
            done = subprocess.run(line, shell=True, cwd=scratch, env=env, capture_output=True, text=True,
                                  stdin=subprocess.DEVNULL, timeout=180)
            allowed = {0, 1} if words[1:2] == ['fuzz'] or '--strict' in words else {0}
            check(done.returncode in allowed,
                  f'README example "{line}": exit code {done.returncode}:\n{done.stdout}{done.stderr}')
    finally:
        subprocess.run([os.path.join(root, 'gaugebench'), '--stop-wine'], env=env, capture_output=True)
        deadline = time.time() + 10
        while prefix_processes(prefix) and time.time() < deadline:
            time.sleep(0.2)
    check(not prefix_processes(prefix), 'processes left in the prefix')
    print(f'readme_examples_test: {len(lines)} lines, {len(failures)} failed checks')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
