#!/usr/bin/env python3
"""The ./gaugebench launcher's wine session, met as a script meets it: each
call's standard streams, read through one pipe, are free once the call ends,
for the first call of a session and for calls that draw (whose desktop
process wine would start with the caller's streams); the session stays after
the calls, and --stop-wine ends every process of the prefix.

  launcher_test.py LAUNCHER TEST_PREFIX MODULE SCRATCH
The launcher's calls use a copy of TEST_PREFIX, the test run's made prefix,
in SCRATCH."""
import os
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
    """The processes that run in the prefix, as (pid, command line)."""
    found = []
    for pid in filter(str.isdigit, os.listdir('/proc')):
        try:
            with open(f'/proc/{pid}/environ', 'rb') as f:
                environ = f.read().split(b'\0')
            with open(f'/proc/{pid}/cmdline', 'rb') as f:
                line = f.read().replace(b'\0', b' ').decode(errors='replace').strip()
        except OSError:
            continue
        if ('WINEPREFIX=' + prefix).encode() in environ:
            found.append((pid, line))
    return found


def pipe_holders(inode):
    """Command lines of the other processes that hold the pipe open."""
    holders = []
    for pid in filter(str.isdigit, os.listdir('/proc')):
        if int(pid) == os.getpid():
            continue
        try:
            for fd in os.listdir(f'/proc/{pid}/fd'):
                if os.readlink(f'/proc/{pid}/fd/{fd}') == f'pipe:[{inode}]':
                    with open(f'/proc/{pid}/cmdline', 'rb') as f:
                        holders.append(f.read().replace(b'\0', b' ').decode(errors='replace').strip())
                    break
        except OSError:
            continue
    return holders


def call(launcher, env, *args):
    """Runs the launcher with both streams into one pipe. Once it has ended:
    its exit code, what it wrote, and whoever else still holds the pipe."""
    read, write = os.pipe()
    inode = os.fstat(read).st_ino
    run = subprocess.Popen([launcher, *args], stdin=subprocess.DEVNULL, stdout=write, stderr=write,
                           env=env)
    os.close(write)
    try:
        code = run.wait(timeout=120)
    except subprocess.TimeoutExpired:
        run.kill()
        code = run.wait()
    holders = pipe_holders(inode)
    os.set_blocking(read, False)
    text = b''
    try:
        while chunk := os.read(read, 65536):
            text += chunk
    except BlockingIOError:
        pass
    os.close(read)
    return code, text.decode(errors='replace'), holders


def main():
    launcher, test_prefix, module, scratch = sys.argv[1:5]
    os.makedirs(scratch, exist_ok=True)
    prefix = os.path.join(scratch, 'wine')
    copy = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support', 'wine_prefix.sh')
    if not check(subprocess.run([copy, 'copy', test_prefix, prefix]).returncode == 0,
                 f'cannot copy {test_prefix}'):
        return 1
    # Made as the launcher makes its own prefix, but for the crash dialog
    # setting, which these calls do not meet: the launcher takes it as made.
    open(os.path.join(prefix, '.gaugebench-ready'), 'w').close()
    env = dict(os.environ, GAUGEBENCH_WINEPREFIX=prefix)
    env.pop('DISPLAY', None)
    picture = os.path.join(scratch, 'launcher_draw.png')
    try:
        call(launcher, env, '--stop-wine')
        cases = [
            ('first call of a session: check', ['check', module], 0, f'{module}: ok'),
            ('first drawing call: draw', ['draw', module, '-o', picture], 0, f'{picture}: '),
            ('second drawing call: draw', ['draw', module, '-o', picture], 0, f'{picture}: '),
            ('the rules', ['rules'], 0, 'area-outside-parent     warning  '),
            ('a warning fails with --strict', ['check', '--strict', module], 1,
             f'{module}: warning: area-outside-parent: '),
        ]
        for name, args, expected, said in cases:
            code, text, holders = call(launcher, env, *args)
            check(code == expected and said in text,
                  f'{name}: exit code {code} (expected {expected}), expected "{said}" in {text!r}')
            check(not holders, f'{name}: once the call ended, its streams are still held by: '
                  + '; '.join(holders))
        keepers = [line for _, line in prefix_processes(prefix) if 'session_keeper' in line]
        check(len(keepers) == 1, f'after the calls one session keeper runs, found {keepers}')
    finally:
        code, text, _ = call(launcher, env, '--stop-wine')
    check(code == 0, f'--stop-wine: exit code {code}, {text!r}')
    deadline = time.time() + 10
    while prefix_processes(prefix) and time.time() < deadline:
        time.sleep(0.2)
    left = prefix_processes(prefix)
    check(not left, 'processes left after --stop-wine: ' + '; '.join(line for _, line in left))
    print(f'launcher_test: {len(failures)} failed checks')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
