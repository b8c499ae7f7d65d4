#!/usr/bin/env python3
"""The ./gaugebench launcher's wine session, met as a script meets it: each
call's standard streams, read through one pipe, are free once the call ends,
for the first call of a session and for calls that draw (whose desktop
process wine would start with the caller's streams); the keeper says it is
ready; the session stays after the calls, one for calls of the same display,
as long as GAUGEBENCH_SESSION_MINUTES says; --stop-wine ends every process of
the prefix. The program's exit codes come through the launcher, and a path
in any script reaches it whole from a caller in the C locale. A Unix program
that a module starts (wine runs it outside the tool's job) ends with the
call, and holds none of its streams, also when the launcher or the tool's
witness is killed; the notes of how the call's processes ended go with the
call. A module that ends the tool's own process (in the tool's process, with
--in-process) gets the launcher's word for it, and exit code 1.

  launcher_test.py LAUNCHER TEST_PREFIX MODULE SCRATCH UNIX_PROCESS_MODULE ENDING_MODULE UNIX_SESSION_MODULE
The launcher's calls use a copy of TEST_PREFIX, the test run's made prefix,
in SCRATCH."""
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
from tool_harness import check, command_line, verdict  # noqa: E402


def prefix_processes(prefix):
    """The processes that run in the prefix or in one of its displays' copies,
    as (pid, command line)."""
    found = []
    for pid in filter(str.isdigit, os.listdir('/proc')):
        try:
            with open(f'/proc/{pid}/environ', 'rb') as f:
                environ = f.read().split(b'\0')
            with open(f'/proc/{pid}/cmdline', 'rb') as f:
                line = f.read().replace(b'\0', b' ').decode(errors='replace').strip()
        except OSError:
            continue
        if any(entry == ('WINEPREFIX=' + prefix).encode()
               or entry.startswith(('WINEPREFIX=' + prefix + '-display').encode()) for entry in environ):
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


def sleeping(prefix):
    """The fixtures' /bin/sleep 61 and 62, where they still run."""
    return [(pid, line) for pid, line in prefix_processes(prefix) if line in ('/bin/sleep 61', '/bin/sleep 62')]


def call(launcher, env, *args, cwd=None):
    """Runs the launcher with both streams into one pipe. Once it has ended:
    its exit code, what it wrote, and whoever else still holds the pipe."""
    read, write = os.pipe()
    inode = os.fstat(read).st_ino
    run = subprocess.Popen([launcher, *args], stdin=subprocess.DEVNULL, stdout=write, stderr=write,
                           env=env, cwd=cwd)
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


def keeper_pid(prefix):
    """The process id of the session's keeper as the launcher wrote it, if it runs."""
    try:
        with open(os.path.join(prefix, '.gaugebench-session')) as f:
            pid = f.readline().strip()
        with open(f'/proc/{pid}/cmdline', 'rb') as f:
            return pid if b'session_keeper' in f.read() else None
    except OSError:
        return None


def wait_until_gone(prefix, seconds):
    deadline = time.time() + seconds
    while prefix_processes(prefix) and time.time() < deadline:
        time.sleep(0.2)
    return prefix_processes(prefix)


def session_cases(launcher, env, prefix, module, scratch):
    """Exit codes, the C locale, the session's length and the one session per display."""
    failing = os.path.join(scratch, 'failing.gbs')
    with open(failing, 'w') as f:
        f.write('expect text 0x6B "123"\n')
    for name, args, expected in [
            ('a check that passes', ['check', module], 0),
            ('a script with a failing expect', ['run', module, failing], 1),
            ('a file that is not there', ['check', os.path.join(scratch, 'none.gau')], 2),
            ('bad usage', ['click', module], 2)]:
        code, text, _ = call(launcher, env, *args)
        check(code == expected, f'{name}: exit code {code} through the launcher, expected {expected}: {text!r}')

    # A caller in the C locale, a folder name outside ASCII: the path comes
    # back as typed, whether the locale is said by LC_ALL or by LANG alone.
    folder = os.path.join(scratch, 'Cockpit_é パネル')
    os.makedirs(folder, exist_ok=True)
    copied = os.path.join(folder, 'taviron.AP_B.gau')
    shutil.copyfile(module, copied)
    no_locale = {name: value for name, value in env.items() if not name.startswith('LC_') and name != 'LANG'}
    for said_by, c_env in [('LC_ALL=C', dict(no_locale, LC_ALL='C', LANG='C')),
                           ('LANG=C, LC_ALL unset', dict(no_locale, LANG='C'))]:
        code, text, _ = call(launcher, c_env, 'check', copied)
        check(code == 0 and f'{copied}: ok' in text, f'{said_by}, {copied!r}: exit code {code}, {text!r}')

    # A path the program makes itself, the table in its folder, in the Linux
    # form: relative to the caller's folder, or whole outside it.
    mine = os.path.join(scratch, 'mine.gau')
    shutil.copyfile(module, mine)
    script = os.path.join(scratch, 'click.gbs')
    with open(script, 'w') as f:
        f.write('click 5 5\n')
    root = os.path.dirname(os.path.abspath(launcher))
    for where, table in [(root, 'dist/simulations/mine.sim'),
                         (os.path.join(root, 'dist'), 'simulations/mine.sim'),
                         (scratch, os.path.join(root, 'dist', 'simulations', 'mine.sim'))]:
        code, text, _ = call(launcher, env, 'run', mine, script, cwd=where)
        said = f'note: no simulation table {table}; clicks change nothing\n'
        check(code == 0 and text.startswith(said), f'run in {where}: exit code {code}, {text!r}, expected {said!r} first')

    # One session for calls of the same display; each call writes the length it asks for.
    stamp = os.path.join(prefix, '.gaugebench-last-call')
    first = keeper_pid(prefix)
    call(launcher, env, 'check', module)
    check(first is not None and keeper_pid(prefix) == first,
          f'a second call of the same display keeps the session: keeper {first}, then {keeper_pid(prefix)}')
    for minutes, seconds in [(None, '900'), ('2', '120'), ('1440', '86400')]:
        call_env = dict(env) if minutes is None else dict(env, GAUGEBENCH_SESSION_MINUTES=minutes)
        call(launcher, call_env, 'check', module)
        with open(stamp) as f:
            held = f.read().strip()
        check(held == seconds, f'GAUGEBENCH_SESSION_MINUTES={minutes}: the session lasts {held} s, expected {seconds}')
    for bad in ['x', '-1', '1441', '1.5']:
        code, text, _ = call(launcher, dict(env, GAUGEBENCH_SESSION_MINUTES=bad), 'check', module)
        check(code == 2 and 'GAUGEBENCH_SESSION_MINUTES takes a whole number' in text,
              f'GAUGEBENCH_SESSION_MINUTES={bad}: exit code {code}, {text!r}')
    # 6 s after a call of the default length the session still runs; after
    # a call with 0 it ends by itself.
    call(launcher, env, 'check', module)
    time.sleep(6)
    check(keeper_pid(prefix) == first, 'the session ended within 6 s of a call of the default length')
    code, text, _ = call(launcher, dict(env, GAUGEBENCH_SESSION_MINUTES='0'), 'check', module)
    left = wait_until_gone(prefix, 30)
    check(code == 0 and not left, 'GAUGEBENCH_SESSION_MINUTES=0: 30 s after the call still running: '
          + '; '.join(line for _, line in left))


def tool_processes(prefix):
    return [(pid, line) for pid, line in prefix_processes(prefix) if 'gaugebench.exe' in line]


def children(pid):
    """The processes whose parent is pid."""
    found = []
    try:
        for task in os.listdir(f'/proc/{pid}/task'):
            with open(f'/proc/{pid}/task/{task}/children') as f:
                found += f.read().split()
    except OSError:
        pass
    return found


def started_fuzz(launcher, env, module, prefix, name, stderr=subprocess.DEVNULL):
    """The launcher, started without a terminal, in the middle of a fuzz of
    the module, which has started its Unix program."""
    run = subprocess.Popen([launcher, 'fuzz', module, '--seconds', '30'], env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=stderr, start_new_session=True)
    deadline = time.time() + 30
    while not sleeping(prefix) and time.time() < deadline:
        time.sleep(0.1)
    check(sleeping(prefix), f'{name}: the fuzz started no Unix program within 30 s')
    return run


def ended_cases(launcher, env, prefix, unix_session_module):
    """A Unix program a module starts in a session of its own, without the
    module's handles, ends with the call, a launcher started without a
    terminal, or killed, alike."""
    for name, args, new_session in [
            ('check', ['check', unix_session_module], False),
            ('check started by setsid', ['check', unix_session_module], True)]:
        read, write = os.pipe()
        run = subprocess.Popen([launcher, *args], stdin=subprocess.DEVNULL, stdout=write, stderr=write, env=env,
                               start_new_session=new_session)
        os.close(write)
        started = time.time()
        text = b''
        while chunk := os.read(read, 65536):  # returns at the end of the stream: once no process holds it
            text += chunk
        os.close(read)
        freed = time.time() - started
        code = run.wait()
        said = text.decode(errors='replace')
        check(code == 0 and f'{unix_session_module}: ok' in said, f'{name}: exit code {code}, {said!r}')
        check(freed < 10, f'{name}: the caller\'s pipe was held for {freed:.1f} s')
        sleepers = sleeping(prefix)
        check(not sleepers, f'{name}: the Unix program in a session of its own outlives the call: {sleepers}')
    # The launcher killed in the middle of a fuzz: by signal 15 it ends the
    # call's processes and then itself, by signal 9 its witness does.
    for signal_number in [9, 15]:
        run = started_fuzz(launcher, env, unix_session_module, prefix, f'signal {signal_number}')
        os.kill(run.pid, signal_number)
        try:
            run.wait(timeout=10)
        except subprocess.TimeoutExpired:
            check(False, f'the launcher killed by signal {signal_number} still runs 10 s later')
            run.kill()
            run.wait()
        deadline = time.time() + 10
        while (sleeping(prefix) or tool_processes(prefix)) and time.time() < deadline:
            time.sleep(0.1)
        left = sleeping(prefix) + tool_processes(prefix)
        check(not left, f'the launcher killed by signal {signal_number}: 10 s later still running: {left}')
    # The launcher's witness of the tool itself killed: the launcher ends
    # what it left by the call's mark, before it returns, and says the tool
    # was killed from outside.
    run = started_fuzz(launcher, env, unix_session_module, prefix, 'the witness killed', subprocess.PIPE)
    witnesses = [pid for pid in children(run.pid) if 'call_witness' in command_line(pid)]
    if check(len(witnesses) == 1, f'the launcher runs no one witness: {witnesses}'):
        os.kill(int(witnesses[0]), 9)
    try:
        run.wait(timeout=20)
    except subprocess.TimeoutExpired:
        run.kill()
        run.wait()
    left = sleeping(prefix) + tool_processes(prefix)
    # What the launcher said is in the pipe as it ends; a process left
    # behind may hold the pipe still.
    os.set_blocking(run.stderr.fileno(), False)
    said = (run.stderr.read() or b'').decode(errors='replace')
    run.stderr.close()
    check(run.returncode == 2 and 'killed from outside by signal 9 (SIGKILL)' in said and ' Killed ' not in said
          and not left,
          f'the witness killed: exit code {run.returncode}, {said!r}, still running once the launcher ended: {left}')


def endings_cases(launcher, env, prefix, module):
    """The notes of how each process of a call ended go with the call, a
    killed launcher's and a killed witness's too; a folder of them that a
    witness which was itself killed leaves goes with a later call once it is
    an hour old and its launcher has ended, and stays while its launcher
    runs (a long fuzz)."""
    folder = os.path.join(prefix, '.gaugebench-endings')
    ended = subprocess.Popen(['true'])
    ended.wait()
    hours_ago = time.time() - 2 * 3600
    planted = [(f'call.{ended.pid}.1', hours_ago, False), (f'call.{os.getpid()}.2', hours_ago, True),
               (f'call.{ended.pid}.3', time.time(), True)]
    for name, when, _ in planted:
        os.makedirs(os.path.join(folder, name), exist_ok=True)
        with open(os.path.join(folder, name, '1234'), 'w') as f:
            f.write('exit 0\n')
        os.utime(os.path.join(folder, name), (when, when))
    code, text, _ = call(launcher, env, 'check', module)
    left = sorted(os.listdir(folder))
    kept = sorted(name for name, _, stays in planted if stays)
    check(code == 0 and left == kept, f'the folders of notes after the calls: {left}, expected {kept} (exit code {code})')
    for name in kept:
        shutil.rmtree(os.path.join(folder, name))


def x_server(scratch, name):
    """A virtual X server of its own: (process, DISPLAY)."""
    read, write = os.pipe()
    server = subprocess.Popen(['Xvfb', '-displayfd', str(write), '-screen', '0', '640x480x24', '-nolisten', 'tcp'],
                              pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b''
    while not number.endswith(b'\n') and (chunk := os.read(read, 16)):
        number += chunk
    os.close(read)
    return server, ':' + number.decode().strip()


def visible_window(display, title, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        found = subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', title], capture_output=True,
                               text=True, env=dict(os.environ, DISPLAY=display))
        if found.stdout.split():
            return found.stdout.split()[0]
        time.sleep(0.3)
    return None


def display_processes(prefix, display):
    """The processes of the session of the display's own prefix."""
    marked = ('WINEPREFIX=' + prefix + '-display' + re.sub('[^A-Za-z0-9._-]', '_', display)).encode()
    found = []
    for pid in filter(str.isdigit, os.listdir('/proc')):
        try:
            with open(f'/proc/{pid}/environ', 'rb') as f:
                if marked in f.read().split(b'\0'):
                    found.append(pid)
        except OSError:
            continue
    return found


def side_by_side_cases(launcher, env, prefix, module, scratch, servers):
    """Calls side by side: a session whose display is gone ends; while a fuzz
    without a display runs, a view on a second display opens its window there
    and ends with Escape, and a check on that display runs beside both."""
    first, first_display = x_server(scratch, 'first')
    servers.append(first)
    code, text, _ = call(launcher, dict(env, DISPLAY=first_display), 'check', module)
    check(code == 0, f'check on {first_display}: exit code {code}, {text!r}')
    check(display_processes(prefix, first_display), f'check on {first_display} ran in no session of that display')
    first.kill()
    first.wait()
    deadline = time.time() + 15
    while display_processes(prefix, first_display) and time.time() < deadline:
        time.sleep(0.2)
    check(not display_processes(prefix, first_display),
          f'the session of {first_display} still runs 15 s after its X server ended')
    fuzz = subprocess.Popen([launcher, 'fuzz', module, '--seconds', '8'], env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    second, second_display = x_server(scratch, 'second')
    servers.append(second)
    on_second = dict(env, DISPLAY=second_display)
    view = subprocess.Popen([launcher, 'view', module], env=on_second, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    window = visible_window(second_display, 'taviron AP_B', 30)
    if check(window is not None, f'while a fuzz runs, no window of view showed on {second_display}'):
        code, text, _ = call(launcher, on_second, 'check', module)
        check(code == 0, f'check on {second_display} beside view and fuzz: exit code {code}, {text!r}')
        check(fuzz.poll() is None, 'the fuzz ended before the view and the check beside it were done')
        subprocess.run(['xdotool', 'key', '--window', window, 'Escape'], env=dict(os.environ, DISPLAY=second_display),
                       timeout=20)
    try:
        view_code = view.wait(timeout=30)
    except subprocess.TimeoutExpired:
        view.kill()
        view_code = None
    said = view.communicate()[0].decode(errors='replace')
    check(view_code == 0, f'view on {second_display}: exit code {view_code}, {said!r}')
    said = fuzz.communicate(timeout=60)[0].decode(errors='replace')
    check(fuzz.returncode == 0 and 'no finding' in said, f'fuzz beside them: exit code {fuzz.returncode}, {said!r}')


def main():
    launcher, test_prefix, module, scratch, unix_process_module, ending_module, unix_session_module = sys.argv[1:8]
    os.makedirs(scratch, exist_ok=True)
    prefix = os.path.join(scratch, 'wine')
    copy = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support', 'wine_prefix.sh')
    if not check(subprocess.run([copy, 'copy', test_prefix, prefix]).returncode == 0,
                 f'cannot copy {test_prefix}'):
        return 1
    # Made as the launcher makes its own prefix (one recipe,
    # scripts/wine_prefix_recipe.sh): the launcher takes it as made. Made, as
    # it says, before the settings last changed, and without one of them: the
    # first call writes the settings into it again.
    made = os.path.join(prefix, '.gaugebench-ready')
    open(made, 'w').close()
    os.utime(made, (0, 0))
    user_registry = os.path.join(prefix, 'user.reg')
    override = '"winebus.sys"=""'
    with open(user_registry, encoding='latin-1') as f:
        kept = [line for line in f if line.strip() != override]
    with open(user_registry, 'w', encoding='latin-1') as f:
        f.writelines(kept)
    env = dict(os.environ, GAUGEBENCH_WINEPREFIX=prefix)
    env.pop('DISPLAY', None)
    picture = os.path.join(scratch, 'launcher_draw.png')
    ready = os.path.join(prefix, '.gaugebench-session-ready')
    servers = []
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
        with open(user_registry, encoding='latin-1') as f:
            check(any(line.strip() == override for line in f),
                  'a prefix made before the settings changed did not take them anew')
        check(os.path.getmtime(made) > 0, 'the prefix taken anew is not marked as made since')
        # The module starts /bin/sleep 61 and returns: the call ends when the
        # tool does, and the sleep with it.
        code, text, holders = call(launcher, env, 'check', unix_process_module)
        check(code == 0 and f'{unix_process_module}: ok' in text,
              f'module that starts a Unix process: exit code {code}, {text!r}')
        check(not holders, 'module that starts a Unix process: once the call ended, its streams are '
              'still held by: ' + '; '.join(holders))
        time.sleep(0.5)
        sleepers = sleeping(prefix)
        check(not sleepers, f'the Unix process the module started outlives the call: {sleepers}')
        # The module ends the tool's own process with exit code 7, or with
        # 137, which a kill by signal 9 would give too: both are the module's.
        for exit_code in [7, 137]:
            ending_env = dict(env, GAUGEBENCH_TEST_HOW='exit', GAUGEBENCH_TEST_EXIT=str(exit_code))
            run = subprocess.run([launcher, 'check', '--in-process', ending_module], env=ending_env,
                                 stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
            said = run.stderr.decode(errors='replace')
            check(run.returncode == 1 and f"gaugebench: the tool's own process ended with exit code {exit_code} "
                  'before it gave its verdict' in said,
                  f'module that ends the tool with {exit_code}: exit code {run.returncode}, {said!r}')
        keepers = [line for _, line in prefix_processes(prefix) if 'session_keeper' in line]
        check(len(keepers) == 1, f'after the calls one session keeper runs, found {keepers}')
        session = os.path.join(prefix, '.gaugebench-session')
        check(os.path.exists(ready) and os.path.getmtime(ready) >= os.path.getmtime(session),
              'the session keeper made no ready file once its session was up')
        session_cases(launcher, env, prefix, module, scratch)
        ended_cases(launcher, env, prefix, unix_session_module)
        endings_cases(launcher, env, prefix, module)
        side_by_side_cases(launcher, env, prefix, module, scratch, servers)
    finally:
        for server in servers:
            server.kill()
            server.wait()
        for pid, _ in sleeping(prefix):
            os.kill(int(pid), 9)
        code, text, _ = call(launcher, env, '--stop-wine')
    check(code == 0, f'--stop-wine: exit code {code}, {text!r}')
    deadline = time.time() + 10
    while prefix_processes(prefix) and time.time() < deadline:
        time.sleep(0.2)
    left = prefix_processes(prefix)
    check(not left, 'processes left after --stop-wine: ' + '; '.join(line for _, line in left))
    return verdict('launcher_test')


if __name__ == '__main__':
    sys.exit(main())
