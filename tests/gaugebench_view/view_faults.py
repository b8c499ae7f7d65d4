"""Faulty modules: the report where the picture was, a faulty module beside
a sound one, what a module prints, calls that hang."""
import os
import shutil
import subprocess
import time

from view_harness import (check, windows_path, draw, find_window, wait_for_picture, differing, click,
                          end_with_key, processes_left, report_shown, still_shown)


def fault_beside(exe, dist, fixtures, scratch):
    """Two modules in one view, one of which faults: the other's window
    still runs its gauge, and the view ends with exit code 1."""
    sound = windows_path(os.path.join(dist, 'taviron.AP_B.gau'))
    faulty = windows_path(os.path.join(fixtures, 'fault.late_fault.gau'))
    _, err, lit = draw(exe, scratch, 'beside_lit.png', sound, '0x6A=1', '--scale', '2')
    view = subprocess.Popen(['wine', exe, 'view', sound, faulty], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)
    window = find_window('taviron AP_B', view)
    broken = find_window('fault.late_fault.gau', view)
    if not check(window is not None and broken is not None and lit, f'no windows for the two modules ({err})'):
        return
    check(report_shown(broken, scratch, (0, 0, 16, 12)), 'the faulting module shows no report')
    click(window, 2 * 20, 2 * 10)
    shot = wait_for_picture(window, lit, scratch, 'beside')
    check(differing(lit, shot) == 0, 'beside a module in fault, HDG does not light its lamp')
    end_with_key(window, view, 'Escape', expected=1)
    left = processes_left(exe)
    check(not left, 'processes left behind: ' + '; '.join(left))


def printed_log(exe, fixtures, scratch):
    """A module that prints as it loads: view keeps what it printed in a log
    beside the module file and names the log on standard error; nothing of
    it reaches view's standard output."""
    module = os.path.join(scratch, 'fault.prints_output.gau')
    shutil.copyfile(os.path.join(fixtures, 'fault.prints_output.gau'), module)
    log = module + '.printed.log'
    if os.path.exists(log):
        os.remove(log)
    view = subprocess.Popen(['wine', exe, 'view', windows_path(module)], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True,
                            env=dict(os.environ, GAUGEBENCH_TEST_PRINT='write'))
    window = find_window('fault.prints_output.gau', view)
    if not check(window is not None, 'no window for the module that prints'):
        view.kill()
        view.communicate()
        return
    end_with_key(window, view, 'Escape')
    out, err = view.communicate()
    try:
        with open(log, encoding='utf-8', errors='replace') as f:
            kept = f.read()
    except OSError:
        kept = ''
    check('"module line": "on standard output"' in kept and 'module line on standard error' in kept,
          f'the log {log} holds {kept!r}')
    check('printed; what it prints is kept in ' in err and err.rstrip().endswith('.printed.log')
          and 'module line' not in out, f'view says {err!r} on standard error, {out!r} on standard output')


# A module that breaks a rule or faults: its file, then what the report says.
FAULT_CASES = [
    ('fault.forbidden_in_draw.gau',
     ': GaugeHeader.draw at 0x', ' called PanelServices entry 30, which no module may call'),
    ('fault.forbidden_in_late_update.gau',
     ': GaugeHeader.update at 0x', ' called PanelServices entry 30, which no module may call'),
    ('fault.late_fault.gau',
     ': element 1 (child 1 of the root): the 40th call of its callback at 0x',
     ' faulted: access violation reading 0x00000000'),
    ('fault.ends_process.gau', ': ', ' ended the process with exit code'),
]
# A call that hangs, ended by the child's watchdog, and one that stops the
# watchdog too, ended by the tool; and a thread the lamp started, which
# faults 200 ms later, whatever the view runs then.
HANG_CASES = [
    ('fault.readout_loops.gau', ': element 2 (child 2 of the root): its callback at 0x', ' did not return within 1 s'),
    ('fault.watchdog_blocked.gau', ': element 1 (child 1 of the root): its callback at 0x', ' did not return within 1 s'),
    ('fault.thread_faults_later.gau',
     ': a thread that element 1 (child 1 of the root): its callback at 0x',
     ' faulted: access violation writing 0x00000000'),
]


def faults(exe, fixtures, scratch, cases):
    """A module that breaks a rule or faults in the middle of a live view:
    its report where its picture was and on standard error, the window
    stays and shows no box; once it is closed, exit code 1 and nothing left
    running."""
    for name, call, happened in cases:
        module = windows_path(os.path.join(fixtures, name))
        errors = open(os.path.join(scratch, name + '.err'), 'w+')
        view = subprocess.Popen(['wine', exe, 'view', module, '--scale', '8', '--time-limit', '1'],
                                stdout=subprocess.PIPE, stderr=errors, text=True)
        window = find_window(name, view)
        if not check(window is not None, f'{name}: no window appeared'):
            continue
        check(report_shown(window, scratch, (0, 0, 64, 48)),
              f'{name}: the window does not show the report where the picture was')
        time.sleep(1)
        boxes = subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', '^gaugebench$'],
                               capture_output=True, text=True).stdout.split()
        check(not boxes, f'{name}: a message box shows')
        check(view.poll() is None and still_shown(window), f'{name}: the window went with the fault')
        end_with_key(window, view, 'Escape', expected=1)
        view.communicate()
        errors.seek(0)
        err = errors.read()
        check(module + call in err and happened in err, f'{name}: the report is not on standard error: {err!r}')
        left = processes_left(exe)
        check(not left, f'{name}: processes left behind: ' + '; '.join(left))
        for line in left:
            subprocess.run(['kill', '-9', line.split()[0]])
