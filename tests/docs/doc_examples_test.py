#!/usr/bin/env python3
"""Every command example of the pages given (the README, the pages under
docs/) runs as written and ends as the page says.

The examples are the lines of each ```sh block and the "$ " lines of a plain
``` block, a session shown with its output. Each runs in a shell from a
reader's folder, through the ./gaugebench launcher (also on the PATH as
"gaugebench"): the folder holds the repository's dist/, examples/ and tests/,
a build/ of its own whose tests/ are the build's (the fixtures), an empty
docs/, a previous build in old/ (a copy of dist/) and a home folder whose
FS98/Gauges holds the two modules. A session's output (standard output and
error as a terminal shows them) must be the one shown: "..." alone on a line
stands for any lines, "..." in a line for any text, and a time in seconds
("3.0 s") for any time. A picture an example writes under docs/ must be the
page's own picture, pixel for pixel. Each page (with the @ pages after it)
has a reader's folder, a home and a display of its own, and the pages run
side by side; a page that ends the wine session (--stop-wine) runs before
the others.

An HTML comment on the line before a block says more of it, keys parted by
";":
  <!-- examples: display -->            its commands run on a display of the
                                        test's own (Xvfb); a view among them
                                        is ended once its window shows (its
                                        windows closed with Escape)
  <!-- examples: exit codes 1 0 2 -->   each command's exit code, in order
                                        (else 0)
  <!-- examples: in ~/gauges/fuel -->   the folder its commands run in
  <!-- examples: not run: REASON -->    not run; the test prints the reason
  <!-- examples: file my_panel/x.cfg --> not a command: the block is written
                                        as that file of the reader's folder,
                                        for the examples after it
A command in a plain block without "$ " is a slip of the page (it would
never run) and fails the test.

A PAGE given as @PATH is a page that the examples of the pages before it
wrote into the reader's folder (the README of the starter project that the
README's quick start makes); its examples run in its own folder.

  doc_examples_test.py REPOSITORY BUILD TEST_PREFIX SCRATCH PAGE..."""
import concurrent.futures
import functools
import os
import re
import shlex
import shutil
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
from tool_harness import check, copied_prefix, failures, prefix_processes  # noqa: E402


class Example:
    def __init__(self, page, line, command, shown=None):
        self.page, self.line, self.command, self.shown = page, line, command, shown
        self.exit_code, self.folder, self.display, self.skipped = 0, None, False, None

    def name(self):
        return f'{self.page}:{self.line}: "{self.command}"'


def marker(lines, fence):
    """The keys of the examples comment on the line before the fence, if any."""
    before = lines[fence - 1].strip() if fence > 0 else ''
    found = re.fullmatch(r'<!--\s*examples:\s*(.*?)\s*-->', before)
    if not found:
        return []
    text, keys = found.group(1), []
    while text:
        if text.startswith('not run: '):     # the reason is the rest
            keys.append(text)
            break
        key, _, text = text.partition(';')
        keys.append(key.strip())
        text = text.strip()
    return keys


def command_at(block, index):
    """The command that starts at the block's line index (a line ending in "\\" goes on), and the index after it."""
    text = block[index]
    while text.endswith('\\') and index + 1 < len(block):
        index += 1
        text = text[:-1] + ' ' + block[index].strip()
    return text, index + 1


def commands(block):
    """The block's command lines, each with its index in the block."""
    found, index = [], 0
    while index < len(block):
        text, after = command_at(block, index)
        found.append((index, text))
        index = after
    return found


def without_comment(line):
    """The line without a "#" comment (a "#" that starts a word, outside quotes)."""
    quote = None
    for i, c in enumerate(line):
        if quote:
            quote = None if c == quote else quote
        elif c in '"\'':
            quote = c
        elif c == '#' and (i == 0 or line[i - 1].isspace()):
            return line[:i].strip()
    return line.strip()


def page_examples(page, name, files):
    """The examples of one page (called name in messages), in order; the files its "file" blocks give go into files."""
    with open(page) as f:
        lines = f.read().split('\n')
    found = []
    index = 0
    while index < len(lines):
        opening = re.fullmatch(r'```(\w*)\s*', lines[index])
        if not opening:
            index += 1
            continue
        end = next(i for i in range(index + 1, len(lines)) if lines[i].startswith('```'))
        block, kind, keys = lines[index + 1:end], opening.group(1), marker(lines, index)
        first = index + 2
        index = end + 1
        written = [key[len('file '):].strip() for key in keys if key.startswith('file ')]
        if written:
            files.append((written[0], '\n'.join(block) + '\n'))
            continue
        if kind == 'sh' and any(re.match(r'(for|while|if) ', text) for text in block):
            examples = [Example(name, first, '\n'.join(block))]
        elif kind == 'sh':
            examples = [Example(name, first + i, without_comment(text)) for i, text in commands(block)
                        if without_comment(text)]
        elif kind == '' and any(line.startswith('$ ') for line in block):
            examples, i = [], 0
            while i < len(block):
                if block[i].startswith('$ '):
                    text, after = command_at(block, i)
                    examples.append(Example(name, first + i, text[2:].strip(), []))
                    i = after
                    continue
                if examples:
                    examples[-1].shown.append(block[i])
                i += 1
        else:
            if kind == '':
                for i, text in enumerate(block):
                    check(not re.match(r'(\./)?gaugebench ', text),
                          f'{name}:{first + i}: a command in a block that is neither ```sh nor a "$ " session: {text}')
            continue
        codes = []
        for key in keys:
            if key == 'display':
                for example in examples:
                    example.display = True
            elif key.startswith('exit codes '):
                codes = key[len('exit codes '):].split()
            elif key.startswith('in '):
                for example in examples:
                    example.folder = key[3:].strip()
            elif key.startswith('not run: '):
                for example in examples:
                    example.skipped = key[len('not run: '):]
            else:
                check(False, f'{name}:{first - 1}: unknown key "{key}" in the examples comment')
        check(not codes or len(codes) == len(examples),
              f'{name}:{first - 1}: {len(codes)} exit codes for {len(examples)} commands')
        for example, code in zip(examples, codes):
            example.exit_code = int(code)
        found += examples
    return found


def matches(shown, seen):
    """True if the lines seen are the lines shown, with "..." and times in seconds standing for any."""
    def pattern(line):
        pieces = re.split(r'(\.\.\.|\b\d+(?:\.\d+)? s\b)', line)
        return re.compile(''.join('.*' if piece == '...' else r'\d+(\.\d+)? s' if i % 2 else re.escape(piece)
                                  for i, piece in enumerate(pieces)))

    @functools.lru_cache(maxsize=None)
    def at(i, j):
        if i == len(shown):
            return j == len(seen)
        if shown[i].strip() == '...':
            return any(at(i + 1, k) for k in range(j, len(seen) + 1))
        return j < len(seen) and pattern(shown[i]).fullmatch(seen[j]) is not None and at(i + 1, j + 1)
    return at(0, 0)


def reader_folder(root, build, scratch):
    """The folder a reader runs the examples from, and its home folder, made in SCRATCH."""
    reader = os.path.join(scratch, 'reader')
    home = os.path.join(scratch, 'home')
    for folder in (os.path.join(reader, 'build'), os.path.join(reader, 'docs'), os.path.join(reader, 'old'),
                   os.path.join(reader, 'bin'), os.path.join(home, 'FS98', 'Gauges')):
        os.makedirs(folder)
    for name in ('dist', 'examples', 'tests'):
        os.symlink(os.path.join(root, name), os.path.join(reader, name))
    os.symlink(os.path.join(build, 'tests'), os.path.join(reader, 'build', 'tests'))
    for module in ('taviron.AP_A.gau', 'taviron.AP_B.gau'):
        shutil.copy(os.path.join(root, 'dist', module), os.path.join(reader, 'old'))
        shutil.copy(os.path.join(root, 'dist', module), os.path.join(home, 'FS98', 'Gauges'))
    launcher = f'#!/bin/sh\nexec {shlex.quote(os.path.join(root, "gaugebench"))} "$@"\n'
    for path in (os.path.join(reader, 'gaugebench'), os.path.join(reader, 'bin', 'gaugebench')):
        with open(path, 'w') as f:
            f.write(launcher)
        os.chmod(path, 0o755)
    return reader, home


class Display:
    """An X server of the test's own, for the examples that open windows;
    None where there is none to start (the reason is printed)."""

    def __init__(self):
        self.server, self.name, self.missing = None, None, None
        for tool in ('Xvfb', 'xdotool'):
            if not shutil.which(tool):
                self.missing = f'{tool} is not installed'
                return
        read, write = os.pipe()
        self.server = subprocess.Popen(['Xvfb', '-displayfd', str(write), '-screen', '0', '1280x1024x24',
                                        '-nolisten', 'tcp'], pass_fds=(write,), stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if number.isdigit():
            self.name = ':' + number
        else:
            self.missing = 'Xvfb did not start'
            self.end()

    def window(self, example, seconds=60):
        """The first window shown on the display, or None if the example ended first."""
        deadline = time.time() + seconds
        while time.time() < deadline and example.poll() is None:
            found = subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', '.'], capture_output=True,
                                   text=True, env=dict(os.environ, DISPLAY=self.name))
            if found.stdout.split():
                return found.stdout.split()[0]
            time.sleep(0.3)
        return None

    def close(self, example, seconds=30):
        """Presses Escape in each window the example shows until it ends."""
        env = dict(os.environ, DISPLAY=self.name)
        deadline = time.time() + seconds
        while time.time() < deadline and example.poll() is None:
            found = subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', '.'], capture_output=True,
                                   text=True, env=env)
            for window in found.stdout.split()[:1]:
                subprocess.run(['xdotool', 'windowfocus', '--sync', window], env=env, timeout=20,
                               capture_output=True)
                subprocess.run(['xdotool', 'key', '--window', window, 'Escape'], env=env, timeout=20,
                               capture_output=True)
            time.sleep(0.3)

    def end(self):
        if self.server:
            self.server.terminate()
            self.server.wait()


def run_shown(example, cwd, env, display):
    """Runs the example as the reader would: its exit code and what it printed."""
    if not example.display or 'view' not in shlex.split(example.command)[1:2]:
        if example.display:
            env = dict(env, DISPLAY=display.name)
        done = subprocess.run(example.command, shell=True, cwd=cwd, env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, text=True, timeout=180)
        return done.returncode, done.stdout
    running = subprocess.Popen(example.command, shell=True, cwd=cwd, env=dict(env, DISPLAY=display.name),
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                               text=True, start_new_session=True)
    window = display.window(running)
    if window is not None:
        display.close(running)
    if running.poll() is None:
        os.killpg(running.pid, 9)
    try:
        out, _ = running.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        os.killpg(running.pid, 9)
        out, _ = running.communicate()
    if window is None:
        return -1, out + f'(no window showed; it ended with exit code {running.returncode})\n'
    return running.returncode, out


def same_picture(made, page_picture):
    """True if the two PNG files hold the same pixels (the same bytes, or decoded alike)."""
    with open(made, 'rb') as a, open(page_picture, 'rb') as b:
        if a.read() == b.read():
            return True
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'gaugebench_view'))
    import pixels
    return pixels.read_png(made) == pixels.read_png(page_picture)


def main():
    root, build, test_prefix, scratch = sys.argv[1:5]
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    prefix = copied_prefix(test_prefix, scratch)
    if prefix is None:
        return 1
    env = dict(os.environ, GAUGEBENCH_WINEPREFIX=prefix)
    env.pop('DISPLAY', None)
    shared = Shared()
    readers = []
    try:
        # A page that ends the wine session runs before the others, which
        # run side by side, each from a reader's folder of its own.
        first, rest = [], []
        for number, pages in enumerate(page_chains(sys.argv[5:])):
            reader, home = reader_folder(root, build, os.path.join(scratch, f'page-{number}'))
            readers.append(reader)
            chain = (pages, reader, dict(env, HOME=home, PATH=os.path.join(reader, 'bin') + os.pathsep +
                                         os.environ.get('PATH', '')))
            (first if ends_session(pages) else rest).append(chain)
        for chain in first:
            run_pages(*chain, shared)
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            for done in [pool.submit(run_pages, *chain, shared) for chain in rest]:
                done.result()
        check(shared.examples, 'the pages have no command examples')
        for reader in readers:
            for name in sorted(os.listdir(os.path.join(reader, 'docs'))):
                made = os.path.join(reader, 'docs', name)
                page_picture = os.path.join(root, 'docs', name)
                check(os.path.exists(page_picture) and same_picture(made, page_picture),
                      f'docs/{name}, as the example makes it, is not the picture in docs/')
    finally:
        subprocess.run([os.path.join(root, 'gaugebench'), '--stop-wine'], env=env, capture_output=True)
        for display in shared.displays:
            display.end()
        deadline = time.time() + 10
        while time.time() < deadline and any(prefix_processes(p) for p in prefixes(prefix)):
            time.sleep(0.2)
    left = [pid for p in prefixes(prefix) for pid in prefix_processes(p)]
    check(not left, f'processes left in the prefix or its displays\' copies: {left}')
    print(f'doc_examples_test: {shared.ran} examples run, {shared.skipped} not run, {len(failures)} failed checks')
    return 1 if failures else 0


def page_chains(pages):
    """The pages in chains that run one after the other: a page given as @PATH
    goes after the page before it, in its reader's folder."""
    chains = []
    for page in pages:
        if page.startswith('@') and chains:
            chains[-1].append(page)
        else:
            chains.append([page])
    return chains


def ends_session(pages):
    """True if a page of the chain ends the launcher's session, which would
    cut short the commands of the pages beside it."""
    for page in pages:
        if not page.startswith('@'):
            with open(page) as f:
                if '--stop-wine' in f.read():
                    return True
    return False


class Shared:
    """What the pages that run side by side share: the displays started (a
    chain of pages has one of its own, since an example's window is the
    first its display shows), the examples read and the counts."""

    def __init__(self):
        self.lock = threading.Lock()
        self.displays, self.examples, self.ran, self.skipped = [], [], 0, 0

    def display(self):
        with self.lock:
            self.displays.append(Display())
            return self.displays[-1]

    def count(self, ran=0, skipped=0):
        with self.lock:
            self.ran += ran
            self.skipped += skipped


def run_pages(pages, reader, env, shared):
    """Runs the examples of the chain's pages in order, from the reader's folder."""
    home, display = env['HOME'], None
    for page in pages:
        files, home_folder, name = [], reader, os.path.basename(page)
        if page.startswith('@'):
            name, page = page[1:], os.path.join(reader, page[1:])
            home_folder = os.path.dirname(page)
            if not check(os.path.isfile(page), f'the examples before it wrote no {name}'):
                continue
        examples = page_examples(page, name, files)
        with shared.lock:
            shared.examples += examples
        for path, text in files:
            path = os.path.join(reader, path)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w') as f:
                f.write(text)
        for example in examples:
            if example.skipped:
                print(f'not run: {example.name()}: {example.skipped}')
                shared.count(skipped=1)
                continue
            folder = home_folder
            if example.folder:
                folder = home + example.folder[1:] if example.folder.startswith('~') \
                    else os.path.join(reader, example.folder)
            if example.display and display is None:
                display = shared.display()
            if example.display and display.missing:
                print(f'not run: {example.name()}: it opens a window, and {display.missing}')
                shared.count(skipped=1)
                continue
            started = time.time()
            code, out = run_shown(example, folder, env, display)
            shared.count(ran=1)
            print(f'ran {example.name()}: exit code {code}, {time.time() - started:.1f} s')
            if not check(code == example.exit_code,
                         f'{example.name()}: exit code {code}, the page says {example.exit_code}:\n{out}'):
                continue
            if example.shown is not None:
                check(matches(example.shown, out.rstrip('\n').split('\n')),
                      f'{example.name()}: its output is not the one shown:\n'
                      + '\n'.join(example.shown) + '\n-- but it printed:\n' + out)


def prefixes(prefix):
    """The launcher's prefix and its copies for displays."""
    folder, name = os.path.split(prefix)
    return [prefix] + [os.path.join(folder, other) for other in os.listdir(folder)
                       if other.startswith(name + '-display_')]


if __name__ == '__main__':
    sys.exit(main())
