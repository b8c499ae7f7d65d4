"""What the Python tests of gaugebench share: the check that notes a failure,
the tool run through the ./gaugebench launcher or as dist/gaugebench.exe under
wine, paths as the program takes them, the launcher's prefix copied from the
test run's, the end of its session with no process left, and the frame of a
test's main()."""
import os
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


def command_line(pid):
    """The process's command line, its arguments joined by spaces; empty once it is gone."""
    try:
        with open(f'/proc/{pid}/cmdline', 'rb') as f:
            return f.read().replace(b'\0', b' ').decode(errors='replace')
    except OSError:
        return ''


def prefix_processes(prefix):
    """The processes that run in the prefix."""
    found = []
    for pid in filter(str.isdigit, os.listdir('/proc')):
        try:
            with open(f'/proc/{pid}/environ', 'rb') as f:
                if ('WINEPREFIX=' + prefix).encode() in f.read().split(b'\0'):
                    found.append(pid)
        except OSError:
            continue
    return found


class Tool:
    """The launcher in a prefix of its own, or the program under the test
    run's prefix (direct=True)."""

    def __init__(self, launcher, exe, test_prefix, launcher_prefix, timeout=120):
        self.launcher, self.exe, self.timeout = launcher, exe, timeout
        self.launcher_prefix = launcher_prefix
        self.cwd = None  # the folder the calls run in unless one is given
        self.env = dict(os.environ, GAUGEBENCH_WINEPREFIX=launcher_prefix)
        self.env.pop('DISPLAY', None)
        self.wine_env = dict(self.env, WINEPREFIX=test_prefix, WINEDEBUG='-all', LC_ALL='C.UTF-8',
                             WINEDLLOVERRIDES='mscoree,mshtml=')

    def run(self, *args, direct=False, cwd=None, extra=None):
        command = ['wine', self.exe, *args] if direct else [self.launcher, *args]
        env = dict(self.wine_env if direct else self.env, **(extra or {}))
        done = subprocess.run(command, cwd=cwd or self.cwd, env=env, capture_output=True, stdin=subprocess.DEVNULL,
                              timeout=self.timeout)
        return done.returncode, done.stdout.decode(), done.stderr.decode()


def host_path(path, direct):
    """The path as the program under wine takes it: the launcher hands Linux paths over."""
    return 'Z:' + path.replace('/', '\\') if direct else path


def copied_prefix(test_prefix, scratch):
    """A copy of the test run's made prefix in SCRATCH/wine, for the launcher; None if it cannot be made."""
    prefix = os.path.join(scratch, 'wine')
    copy = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'wine_prefix.sh')
    if not check(subprocess.run([copy, 'copy', test_prefix, prefix]).returncode == 0, f'cannot copy {test_prefix}'):
        return None
    open(os.path.join(prefix, '.gaugebench-ready'), 'w').close()
    return prefix


def end_session(tool, prefix):
    """Ends the launcher's session and sees that nothing of it is left."""
    tool.run('--stop-wine')
    deadline = time.time() + 10
    while prefix_processes(prefix) and time.time() < deadline:
        time.sleep(0.2)
    check(not prefix_processes(prefix), 'processes left in the prefix')



def verdict(name):
    """The test's exit code, after the line that counts its failed checks."""
    print(f'{name}: {len(failures)} failed checks')
    return 1 if failures else 0


def session_test(name, launcher, exe, scratch, test_prefix, body, timeout=120, direct_in_copy=False):
    """A test's main(): SCRATCH made empty, the launcher's prefix copied into
    it, body(tool) run, the launcher's session ended with nothing of it left
    (also when body fails); the exit code. With direct_in_copy the program's
    own calls run in that copy too, not in TEST_PREFIX."""
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    prefix = copied_prefix(test_prefix, scratch)
    if prefix is None:
        return 1
    tool = Tool(launcher, exe, prefix if direct_in_copy else test_prefix, prefix, timeout=timeout)
    try:
        body(tool)
    finally:
        end_session(tool, prefix)
    return verdict(name)
