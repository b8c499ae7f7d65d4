#!/usr/bin/env python3
"""gaugebench catalogue, as a panel builder meets it: a Gauges folder of
modules from several makers (names with spaces, quotes, "&" and non-ASCII
letters; gauge names with "<", "&" and quotes; a module of three gauges; one
whose lamp faults and one whose readout hangs; a file that is no module; a
file that is no .gau) made into a site through the ./gaugebench launcher,
then opened in headless Chromium: the pictures load, names and verdicts are
in the DOM, the verdict filter and the search hide the other cards, the click
areas show over the picture by the switch. A second run over the unchanged
folder judges nothing again; a changed module is judged again. Bad input: a
folder that does not exist, an output path that is a file, a folder with no
modules (an empty catalogue that says so), a module that cannot be judged.

  catalogue_test.py LAUNCHER TEST_PREFIX FIXTURE_DIR DIST_DIR VIEW_TEST_DIR SCRATCH"""
import html.parser
import os
import shutil
import signal
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
from tool_harness import check, session_test  # noqa: E402


class Browser:
    """Headless Chromium with a profile of its own; every process it starts
    is in one process group, ended when a call is done."""

    def __init__(self, scratch):
        self.profile = os.path.join(scratch, 'chromium-profile')
        self.scratch = scratch

    def run(self, *args):
        shutil.rmtree(self.profile, ignore_errors=True)
        os.makedirs(self.profile)
        command = ['chromium', '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                   '--disable-background-networking', '--disable-component-update', '--disable-sync',
                   '--user-data-dir=' + self.profile, *args]
        if os.geteuid() == 0:
            command.insert(2, '--no-sandbox')
        process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                   stdin=subprocess.DEVNULL, start_new_session=True)
        try:
            out, _ = process.communicate(timeout=60)
        finally:
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            process.wait()
        return out.decode()

    def dom(self, url):
        return self.run('--dump-dom', '--virtual-time-budget=2000', url)

    def screenshot(self, url, name, size='1200,900'):
        path = os.path.join(self.scratch, name)
        if os.path.exists(path):
            os.remove(path)
        self.run('--window-size=' + size, '--hide-scrollbars', '--screenshot=' + path, url)
        return path


class Page(html.parser.HTMLParser):
    """The elements of a dumped DOM that the test looks at: each card (its
    verdict, whether it is hidden, its text), each picture (its source and
    class), the text of elements with an id, and every link."""

    def __init__(self, text):
        super().__init__()
        self.cards, self.images, self.links, self.by_id, self.stack = [], [], [], {}, []
        self.feed(text)

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag in ('img', 'input', 'br', 'meta', 'link'):
            if tag == 'img':
                self.images.append(a)
            if tag == 'link':
                self.links.append(a.get('href', ''))
            if tag == 'input' and 'id' in a:
                self.by_id[a['id']] = a
            return
        record = {'tag': tag, 'attrs': a, 'text': ''}
        if 'card' in a.get('class', '').split():
            self.cards.append(record)
        if 'id' in a:
            self.by_id[a['id']] = record
        if tag == 'a':
            self.links.append(a.get('href', ''))
        self.stack.append(record)

    def handle_endtag(self, tag):
        while self.stack:
            if self.stack.pop()['tag'] == tag:
                break

    def handle_data(self, data):
        for record in self.stack:
            record['text'] += data


def cards_shown(page):
    return [(c['attrs'].get('data-verdict'), ' '.join(c['text'].split())) for c in page.cards
            if 'hidden' not in c['attrs']]


def make_gauges(root, fixtures, dist):
    """The Gauges folder, and what each module's verdict must be."""
    maker = os.path.join(root, "Gauges", "Maker's & Co", 'Zürich ä')
    radios = os.path.join(root, 'Gauges', 'radios')
    for folder in (maker, radios):
        os.makedirs(folder)
    shutil.copy(os.path.join(dist, 'taviron.AP_B.gau'), os.path.join(maker, 'heading ä.gau'))
    shutil.copy(os.path.join(fixtures, 'fault.three_gauges_odd_names.gau'), os.path.join(radios, 'radios.gau'))
    shutil.copy(os.path.join(fixtures, 'fault.lamp_faults.gau'), os.path.join(radios, 'lamp faults.gau'))
    shutil.copy(os.path.join(fixtures, 'fault.readout_loops.gau'), os.path.join(radios, 'loops.gau'))
    with open(os.path.join(radios, 'readme.txt'), 'w') as f:
        f.write('not a module\n')
    return os.path.join(root, 'Gauges')


def check_site(tool, browser, gauges, site):
    code, out, err = tool.run('catalogue', gauges, '-o', site, '--time-limit', '1', '--progress', '--jobs', '2')
    check_code, check_out, check_err = tool.run('check', gauges, '--time-limit', '1')
    check(code == 1 and check_code == 1 and '4 modules, 4 gauges (4 judged, 0 unchanged)' in out and
          err.endswith('catalogue: 4 of 4 modules\n'),
          f'catalogue of the Gauges folder: exit code {code} (check: {check_code}):\n{out}{err}')
    index_url = 'file://' + os.path.join(site, 'index.html')
    page = Page(browser.dom(index_url))
    shown = cards_shown(page)
    wanted = [('warnings', 'heading ä'), ('error', 'lamp faults.gau'), ('error', 'loops.gau'),
              ('sound', 'Nav <b> & "x"'), ('sound', "Com1 'y' &amp;"), ('sound', 'Com2')]
    check(len(shown) == len(wanted) and
          all(v == wv and w in text for (v, text), (wv, w) in zip(shown, wanted)),
          f'the index: cards, in the order of the folders and modules: {shown}')
    check('radios!Nav <b> & "x"' in ' '.join(c['text'] for c in page.cards),
          'the index names a gauge of a module of several as a panel line does')
    pictures = [i for i in page.images if 'picture' in i.get('class', '')]
    check(len(pictures) == 4 and not [i for i in pictures if 'missing' in i.get('class', '')] and
          all(not i['src'].startswith(('/', 'file:', 'http')) for i in pictures),
          f'the index: four pictures, each with a relative link, none missing: {pictures}')
    check(not [link for link in page.links if link.startswith(('/', 'file:', 'http'))],
          f'every link of the index is relative: {page.links}')
    check(page.by_id.get('shown', {}).get('text') == '6 of 6 shown', f'the count shown: {page.by_id.get("shown")}')

    # The filters, as a link gives them: the DOM after the index's script ran.
    for fragment, want in [('#verdict=error', [('error', 'lamp faults.gau'), ('error', 'loops.gau')]),
                           ('#q=com', [('sound', "Com1 'y' &amp;"), ('sound', 'Com2')]),
                           ('#verdict=warnings&q=HEADING', [('warnings', 'heading ä')]),
                           ('#verdict=unjudged', [])]:
        filtered = Page(browser.dom(index_url + fragment))
        shown = cards_shown(filtered)
        nomatch = 'hidden' not in filtered.by_id.get('nomatch', {'attrs': {}})['attrs']
        check(len(shown) == len(want) and all(v == wv and w in text for (v, text), (wv, w) in zip(shown, want))
              and nomatch == (not want) and
              filtered.by_id.get('shown', {}).get('text') == f'{len(want)} of 6 shown',
              f'the index{fragment}: cards shown {shown}, "no gauge matches" shown: {nomatch}')

    # A module's page: its verdict, findings with their rules' links, each
    # gauge's name, panel line and pictures.
    radios = [c for c in page.cards if 'Com2' in c['text']][0]['attrs']['href'].split('#')[0]
    module_url = 'file://' + os.path.join(site, radios)
    module = Page(browser.dom(module_url))
    text = ' '.join(module.by_id.get('gauge-1', {'text': ''})['text'].split())
    check('Gauge 1: Nav <b> & "x"' in text and 'radios!Nav <b> & "x"' in text and '0x101 (257)' in text and
          '0xA1 (161)' in text and '0x10 (16)' in text,
          f'the module page names the gauge, its panel line, its area\'s help id and event, its lamp\'s variable:\n{text}')
    big = [i for i in module.images if 'big' in i.get('class', '')]
    lit = [i for i in module.images if 'lit' in i.get('class', '')]
    check(len(big) == 3 and len(lit) == 3 and not [i for i in module.images if 'missing' in i.get('class', '')],
          f'the module page: three enlarged pictures and three with every lamp lit, none missing: {module.images}')
    with open(os.path.join(site, radios), encoding='utf-8') as f:
        source = f.read()
    check('value="gauge01=radios!Com1 &#39;y&#39; &amp;amp;, 0, 0"' in source,
          'the module page gives a gaugeNN= line with the name escaped')
    faulty = [c for c in page.cards if 'lamp faults' in c['text']][0]['attrs']['href']
    with open(os.path.join(site, faulty), encoding='utf-8') as f:
        faulty_source = f.read()
    check('href="../rules.html#call-faulted"' in faulty_source and 'access violation' in faulty_source and
          'class="verdict error"' in faulty_source,
          f'the page of the faulting module: its verdict and its finding linked to its rule:\n{faulty_source[:3000]}')
    with open(os.path.join(site, 'rules.html'), encoding='utf-8') as f:
        rules = f.read()
    check('<tr id="call-faulted" class="error">' in rules and '<tr id="area-outside-parent" class="warning">' in rules,
          'the rules page gives each rule its level')

    # The click areas over the enlarged picture, shown by the switch (#areas
    # turns it on): the areas' colour is in the picture only then.
    sys.path.insert(0, VIEW_TEST_DIR)
    import pixels
    plain = browser.screenshot(module_url, 'module.png')
    shown_areas = browser.screenshot(module_url + '#areas', 'module_areas.png')
    index_picture = browser.screenshot(index_url, 'index.png')

    def area_pixels(path):
        try:
            _, _, rows = pixels.read_png(path)
        except (OSError, ValueError) as e:
            return f'not read: {e}'
        return sum(1 for row in rows for p in row if p == 0x00E5FF)
    without, with_areas = area_pixels(plain), area_pixels(shown_areas)
    check(without == 0 and isinstance(with_areas, int) and with_areas > 50,
          f'the click areas: {without} pixels of their colour without the switch, {with_areas} with it')
    check(os.path.exists(index_picture), 'a screenshot of the index')

    # The second picture lights the lamp: the gauge's lamp shows its picture.
    def picture_rows(image):
        try:
            return pixels.read_png(os.path.join(site, image['src'].replace('../', '')))[2]
        except (OSError, ValueError) as e:
            return f'not read: {e}'
    check(isinstance(picture_rows(big[0]), list) and picture_rows(big[0]) != picture_rows(lit[0]),
          f'the picture with every lamp lit differs from the plain one: {big[0]} {lit[0]}')

    # A picture that is not there is marked on the page, so that the check
    # above of none missing can fail.
    first = os.path.join(site, pictures[0]['src'])
    kept = first + '.kept'
    os.rename(first, kept)
    try:
        marked = [i for i in Page(browser.dom(index_url)).images if 'missing' in i.get('class', '')]
    finally:
        os.rename(kept, first)
    check([i['src'] for i in marked] == [pictures[0]['src']], f'a missing picture is marked: {marked}')


def check_second_run(tool, gauges, site):
    code, out, err = tool.run('catalogue', gauges, '-o', site, '--time-limit', '1')
    check(code == 1 and '(0 judged, 4 unchanged)' in out, f'a second run over the same folder: {code}:\n{out}{err}')
    # The same size and time, other bytes: only the hash tells.
    radios = os.path.join(gauges, 'radios', 'radios.gau')
    facts = os.stat(radios)
    with open(radios, 'r+b') as f:
        f.seek(-1, os.SEEK_END)
        last = f.read(1)
        f.seek(-1, os.SEEK_END)
        f.write(bytes([last[0] ^ 1]))
    os.utime(radios, ns=(facts.st_atime_ns, facts.st_mtime_ns))
    code, out, err = tool.run('catalogue', gauges, '-o', site, '--time-limit', '1')
    check(code == 1 and '(1 judged, 3 unchanged)' in out, f'a run after one module changed: {code}:\n{out}{err}')
    # A module gone from the folder: its page and pictures go from the site.
    pages = sorted(os.listdir(os.path.join(site, 'modules')))
    faulty = os.path.join(gauges, 'radios', 'lamp faults.gau')
    os.remove(faulty)
    os.remove(radios)
    code, out, err = tool.run('catalogue', gauges, '-o', site, '--time-limit', '1')
    left = sorted(os.listdir(os.path.join(site, 'modules')))
    pictures = sorted(os.listdir(os.path.join(site, 'pictures')))
    check(code == 1 and '2 modules, 1 gauge (0 judged, 2 unchanged)' in out and len(pages) == 4 and
          left == [p for p in pages if not p.startswith(('radios-', 'lamp-faults-'))] and len(pictures) == 3 and
          all(p.startswith('heading-') for p in pictures),
          f'a run after two modules went: {code}:\n{out}{err}pages {pages} then {left}, pictures {pictures}')


def check_bad_input(tool, browser, scratch, fixtures):
    empty = os.path.join(scratch, 'Empty')
    os.makedirs(os.path.join(empty, 'sub'))
    with open(os.path.join(empty, 'sub', 'notes.txt'), 'w') as f:
        f.write('x')
    a_file = os.path.join(scratch, 'a file')
    with open(a_file, 'w') as f:
        f.write('x')
    other = os.path.join(scratch, 'Other')
    os.makedirs(other)
    with open(os.path.join(other, 'fake.gau'), 'w') as f:
        f.write('not a module')
    missing = os.path.join(scratch, 'no such folder')
    cases = [
        (['catalogue', missing, '-o', os.path.join(scratch, 's1')], 2, '', missing + ': cannot read the folder'),
        (['catalogue', empty, '-o', a_file], 2, '', a_file + ': cannot make the folder: it is a file'),
        (['catalogue', empty], 2, '', 'gaugebench catalogue: no site folder given (-o SITE)'),
        (['catalogue', empty, '-o', os.path.join(scratch, 's2'), '--jobs', '0'], 2, '', '--jobs takes'),
        (['catalogue', empty, '-o', os.path.join(scratch, 'empty site')], 0, '0 modules, 0 gauges', ''),
        (['catalogue', other, '-o', os.path.join(scratch, 'other site')], 2, '1 module, 0 gauges', ''),
    ]
    for args, want_code, want_out, want_err in cases:
        code, out, err = tool.run(*args)
        check(code == want_code and want_out in out and want_err in err and (want_err or not err),
              f'{args}: exit code {code}, wanted {want_code}:\n{out}{err}')
    dom = browser.dom('file://' + os.path.join(scratch, 'empty site', 'index.html'))
    check('No modules were found' in dom and not Page(dom).cards, f'an empty catalogue says so:\n{dom}')
    with open(os.path.join(scratch, 'other site', 'index.html'), encoding='utf-8') as f:
        check('not a Windows module' in f.read(), 'a file that is no module is listed with its reason')


def main():
    global VIEW_TEST_DIR
    launcher, test_prefix, fixtures, dist, VIEW_TEST_DIR, scratch = sys.argv[1:7]

    def body(tool):
        browser = Browser(scratch)
        gauges = make_gauges(scratch, fixtures, dist)
        site = os.path.join(scratch, 'site')
        check_site(tool, browser, gauges, site)
        check_second_run(tool, gauges, site)
        check_bad_input(tool, browser, scratch, fixtures)
    return session_test('catalogue_test', launcher, None, scratch, test_prefix, body, timeout=240)


VIEW_TEST_DIR = ''
if __name__ == '__main__':
    sys.exit(main())
