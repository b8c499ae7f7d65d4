#!/usr/bin/env python3
"""Through the ./gaugebench launcher, as a script meets it: a module that
prints, closes or replaces its standard handles changes nothing of the
tool's output (run --json and click --json are JSON, draw's and a failing
expect's lines are there), and what it printed is on standard error behind
its name; a child process or the tool's own process killed from outside
(SIGKILL, SIGTERM) is said to be, with exit code 2, never put on the module,
while a module that wrecks its stack still ends the process itself. A module
that prints and then ends its own process has all it printed shown, even
with the child held to one processor, where the drain of its output is most
often cut off mid-way.

  launcher_streams_test.py LAUNCHER TEST_PREFIX FIXTURE_DIR SCRATCH
The launcher's calls use a copy of TEST_PREFIX in SCRATCH."""
import json
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
from tool_harness import Tool, check, command_line, copied_prefix, end_session, verdict  # noqa: E402


def descendants(pid):
    """The processes below pid, by /proc's lists of children."""
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        try:
            for task in os.listdir(f'/proc/{p}/task'):
                with open(f'/proc/{p}/task/{task}/children') as f:
                    kids = [int(k) for k in f.read().split()]
                found += kids
                todo += kids
        except OSError:
            pass
    return found


def cpu_ticks(pid):
    try:
        with open(f'/proc/{pid}/stat') as f:
            return int(f.read().rsplit(')', 1)[1].split()[11])
    except (OSError, IndexError, ValueError):
        return -1


def run(launcher, env, args, extra=None):
    done = subprocess.run([launcher, *args], stdin=subprocess.DEVNULL, capture_output=True,
                          env=dict(env, **(extra or {})), timeout=120)
    return done.returncode, done.stdout.decode(errors='replace'), done.stderr.decode(errors='replace')


def killed_run(launcher, env, args, target, sig):
    """Starts the launcher; once the module child spins in its endless
    callback, sends sig to the child (target 'child') or to the tool's own
    process ('tool'); the call's exit code and what it wrote."""
    call = subprocess.Popen([launcher, *args], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, env=env)
    deadline = time.time() + 60
    victim = None
    while victim is None and time.time() < deadline and call.poll() is None:
        for pid in descendants(call.pid):
            line = command_line(pid)
            if '--module-child' in line and cpu_ticks(pid) >= 30:  # 0.3 s in the loop
                if target == 'child':
                    victim = pid
                else:
                    victim = next((p for p in descendants(call.pid)
                                   if command_line(p).split(' ')[0].endswith('gaugebench.exe')), None)
        time.sleep(0.05)
    if check(victim is not None, f'{target} {sig.name}: no process to end'):
        os.kill(victim, sig)
    out, err = call.communicate(timeout=60)
    return call.returncode, (out + err).decode(errors='replace')


def main():
    launcher, test_prefix, fixtures, scratch = sys.argv[1:5]
    os.makedirs(scratch, exist_ok=True)
    prefix = copied_prefix(test_prefix, scratch)
    if prefix is None:
        return 1
    tool = Tool(launcher, None, test_prefix, prefix)
    env = tool.env
    module = os.path.join(fixtures, 'fault.prints_output.gau')
    script = os.path.join(scratch, 'failing.gbs')
    with open(script, 'w') as f:
        f.write('expect lamp 0x10 on\n')
    nowhere = os.path.join(scratch, 'nowhere', 'x.png')
    printed = module + ' printed: '
    try:
        for name, args, how, code, out_has, err_has, is_json in [
                ('run --json', ['run', module, script, '--json'], 'write', 1,
                 '"printed": "{\\"module line\\"', '', True),
                ('click --json', ['click', module, '1', '1', '--json'], 'printf', 0,
                 '"printed": "module line 42 through printf', '', True),
                ('draw to a missing folder', ['draw', module, '-o', nowhere], 'close', 2, '',
                 nowhere + ': cannot write the file', False),
                ('draw to a missing folder', ['draw', module, '-o', nowhere], 'write', 2, '',
                 printed + 'module line on standard error', False),
                ('a failing expect', ['run', module, script], 'replace', 1,
                 script + ':1: expected lamp 0x10 on, saw off', '', False)]:
            got, out, err = run(launcher, env, args, {'GAUGEBENCH_TEST_PRINT': how})
            check(got == code and out_has in out and err_has in err and (is_json or 'module line' not in out),
                  f'{name}, {how}: exit code {got} (expected {code}), out {out!r}, err {err!r}')
            if is_json:
                try:
                    json.loads(out)
                except ValueError:
                    check(False, f'{name}, {how}: standard output is not JSON: {out!r}')

        loops = os.path.join(fixtures, 'fault.readout_loops.gau')
        for target, sig in [('child', signal.SIGKILL), ('child', signal.SIGTERM), ('tool', signal.SIGKILL)]:
            got, err = killed_run(launcher, env, ['check', '--time-limit', '30', loops], target, sig)
            said = (f'killed from outside the tool by signal {int(sig)} ({sig.name})' if target == 'child'
                    else f'killed from outside by signal {int(sig)} ({sig.name})')
            check(got == 2 and said in err and 'process-ended' not in err,
                  f'{target} killed by {sig.name}: exit code {got}, err {err!r}')
        ending = os.path.join(fixtures, 'fault.ends_process.gau')
        line = 'a line, then the process ends'
        calls = [subprocess.Popen(['taskset', '-c', '0', launcher, 'check', ending], stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  env=dict(env, GAUGEBENCH_TEST_LINE=line, GAUGEBENCH_TEST_EXIT='3'))
                 for _ in range(8)]
        for call in calls:
            out, err = call.communicate(timeout=120)
            err = err.decode(errors='replace')
            shown = [l for l in err.splitlines() if ' printed: ' in l]
            check(call.returncode == 1 and shown == [f'{ending} printed: {line}'] * 2,
                  f'a module that prints and ends its process, on one processor: exit code {call.returncode}, '
                  f'printed lines {shown}')
        wrecked = os.path.join(fixtures, 'fault.stack_wrecked.gau')
        got, out, err = run(launcher, env, ['check', wrecked])
        check(got == 1 and ' ended the process with exit code 0 (0x0), given 0 [process-ended]' in out,
              f'a wrecked stack: exit code {got}, out {out!r}, err {err!r}')
    finally:
        end_session(tool, prefix)
    return verdict('launcher_streams_test')


if __name__ == '__main__':
    sys.exit(main())
