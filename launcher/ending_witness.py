#!/usr/bin/env python3
"""Runs the tool as the parent of its own processes. Wine starts each
Windows process of the tool (the tool's child copies too) as a Unix process
of its own, whose parent then ends; as a subreaper this program becomes
their parent, and learns how each one ended. For each it writes a note,
ENDINGS/PID, "signal N" or "exit N" (and ENDINGS/tool for the tool's own
process), so that the tool can tell a process that was killed from outside
from one that a module's code ended.

  ending_witness.py ENDINGS COMMAND ARGS...
Its exit code is the command's, 128 + N for one that signal N ended."""
import ctypes
import os
import sys

PR_SET_CHILD_SUBREAPER = 36


def note(endings, name, status):
    """Written whole under a temporary name, then renamed: read whole or not at all."""
    ending = (f'signal {os.WTERMSIG(status)}' if os.WIFSIGNALED(status)
              else f'exit {os.WEXITSTATUS(status)}')
    path = os.path.join(endings, name)
    try:
        with open(path + '.new', 'w') as f:
            f.write(ending + '\n')
        os.replace(path + '.new', path)
    except OSError:
        pass


def main():
    endings, command = sys.argv[1], sys.argv[2:]
    ctypes.CDLL(None).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    # The tool's processes find their own Unix process among the witness's
    # children (outside_kill.h).
    os.environ['GAUGEBENCH_ENDINGS'] = endings
    os.environ['GAUGEBENCH_WITNESS'] = str(os.getpid())
    tool = os.fork()
    if tool == 0:
        try:
            os.execvp(command[0], command)
        finally:
            os._exit(127)
    while True:
        try:
            pid, status = os.waitpid(-1, 0)
        except ChildProcessError:
            return 1
        except KeyboardInterrupt:
            continue
        note(endings, str(pid), status)
        if pid == tool:
            note(endings, 'tool', status)
            if os.WIFSIGNALED(status):
                return 128 + os.WTERMSIG(status)
            return os.WEXITSTATUS(status)


if __name__ == '__main__':
    sys.exit(main())
