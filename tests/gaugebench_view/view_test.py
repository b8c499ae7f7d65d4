"""gaugebench view met as a person meets it, under Xvfb: the window found by
its title, its screenshots compared pixel for pixel with what gaugebench draw
makes of the same state, synthetic clicks, held buttons and keys, the exit
code, a module's fault and the box that reports it, and no process left
behind.

  view_test.py single EXE DIST SCRATCH [SCREENSHOT.png] [--blinking MODULE.gau]
  view_test.py panel EXE DIST SCRATCH
  view_test.py unicode EXE DIST SCRATCH
  view_test.py faults EXE DIST SCRATCH FAULTY_MODULES_DIR
  view_test.py fault_beside EXE DIST SCRATCH FAULTY_MODULES_DIR
  view_test.py loop EXE DIST SCRATCH FAULTY_MODULES_DIR [SCREENSHOT.png]
  view_test.py record EXE DIST SCRATCH
  view_test.py simulation EXE DIST SCRATCH
--blinking adds the bench's test module whose lamp blinks by its callback alone, --ticking
the one whose readout ticks, --unread the one with elements of unread kinds.
Run it under xvfb-run with WINEPREFIX set."""
import os
import sys

from view_harness import failures, check, windows_path
from view_single import single
from view_animation import ticking, blinking, unread_outlined
from view_panel import panel
from view_unicode import unicode_folders
from view_faults import fault_beside, printed_log, FAULT_CASES, HANG_CASES, faults
from view_resources import resources
from view_loop import loop
from view_record import record, panel_session, recorded_table
from view_simulation import simulation, table_problems
from view_panel_loop import panel_loop, one_gauge_two_windows, shared_simulation


def main():
    args = sys.argv[1:]
    blinking_module = ticking_module = unread_module = None
    if '--unread' in args:
        at = args.index('--unread')
        unread_module = windows_path(args[at + 1])
        del args[at:at + 2]
    if '--blinking' in args:
        at = args.index('--blinking')
        blinking_module = windows_path(args[at + 1])
        del args[at:at + 2]
    if '--ticking' in args:
        at = args.index('--ticking')
        ticking_module = windows_path(args[at + 1])
        del args[at:at + 2]
    kind, exe, dist, scratch = args[:4]
    os.makedirs(scratch, exist_ok=True)
    if kind == 'single':
        single(exe, dist, scratch, args[4] if len(args) > 4 else None)
    elif kind == 'animation':
        if not check(blinking_module and ticking_module, 'animation: --blinking and --ticking are needed'):
            return 1
        blinking(exe, blinking_module, scratch)
        ticking(exe, ticking_module, scratch)
        if check(unread_module, 'animation: --unread is needed'):
            unread_outlined(exe, unread_module, scratch)
    elif kind == 'faults':
        faults(exe, args[4], scratch, FAULT_CASES)
    elif kind == 'hangs':
        faults(exe, args[4], scratch, HANG_CASES)
    elif kind == 'fault_beside':
        fault_beside(exe, dist, args[4], scratch)
        printed_log(exe, args[4], scratch)
    elif kind == 'loop':
        loop(exe, dist, args[4], scratch, args[5] if len(args) > 5 else None)
    elif kind == 'record':
        record(exe, dist, scratch)
        panel_session(exe, dist, scratch)
        recorded_table(exe, dist, scratch)
    elif kind == 'simulation':
        simulation(exe, dist, scratch)
        table_problems(exe, dist, scratch)
    elif kind == 'panel_loop':
        panel_loop(exe, dist, scratch)
        one_gauge_two_windows(exe, dist, scratch)
        shared_simulation(exe, dist, scratch)
    elif kind == 'resources':
        resources(exe, args[4], scratch)
    elif kind == 'unicode':
        unicode_folders(exe, dist, scratch)
    else:
        panel(exe, dist, scratch)
    print(f'view_test {kind}: {len(failures)} failed checks')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
