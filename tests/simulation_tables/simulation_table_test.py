#!/usr/bin/env python3
"""Each module's stand-in simulation table against the module as built: the
table names only events that the module's mouse areas send and variables
that its elements read, and has a rule for every event of its areas. What
the module sends and reads is what `gaugebench check --json` reports of it.
Three altered copies of the first table (a rule for an event no area sends,
a rule on a variable nothing reads, an area's event left without a rule)
must each be refused with the line that names it.

  in_wine_prefix.sh PREFIX simulation_table_test.py GAUGEBENCH.EXE MODULE.gau=TABLE.sim..."""
import json
import os
import subprocess
import sys


def module_facts(env, exe, module):
    """The events the module's areas send and the variables its elements read."""
    run = subprocess.run(['wine', exe, 'check', '--json', module], env=env, capture_output=True,
                         stdin=subprocess.DEVNULL, timeout=120)
    if run.returncode != 0:
        raise RuntimeError(f'gaugebench check --json {module}: exit code {run.returncode}\n'
                           f'{run.stderr.decode(errors="replace")}')
    report = json.loads(run.stdout)['modules'][0]
    events = {area['event_id'] for area in report['mouse_areas'] if area['event_id']}
    variables = {v for element in report['elements'] for v in element.get('variables', []) if v}
    return events, variables


def table_rules(text):
    """(line number, event, variable) of each rule: EVENT toggle VAR, or
    EVENT add STEP to VAR within LOW..HIGH wrap|stop."""
    rules = []
    for number, line in enumerate(text.splitlines(), 1):
        words = line.split('#', 1)[0].split()
        if not words:
            continue
        variable = words[2] if len(words) > 2 and words[1] == 'toggle' else words[4] if len(words) > 4 else None
        if variable is None:
            raise ValueError(f'line {number}: not a rule: {line!r}')
        rules.append((number, int(words[0], 0), int(variable, 0)))
    return rules


def problems(name, text, events, variables):
    found = []
    ruled = set()
    for number, event, variable in table_rules(text):
        ruled.add(event)
        if event not in events:
            found.append(f'{name}:{number}: event 0x{event:X} is sent by no mouse area of the module')
        if variable not in variables:
            found.append(f'{name}:{number}: variable 0x{variable:X} is read by no element of the module')
    for event in sorted(events - ruled):
        found.append(f'{name}: event 0x{event:X} of a mouse area has no rule')
    return found


def main():
    exe, *pairs = sys.argv[1:]
    env = os.environ  # the prefix's: in_wine_prefix.sh
    failures = 0
    first = None
    for pair in pairs:
        module, table = pair.split('=', 1)
        events, variables = module_facts(env, exe, module)
        with open(table, encoding='utf-8') as f:
            text = f.read()
        name = os.path.basename(table)
        first = first or (name, text, events, variables)
        for line in problems(name, text, events, variables):
            failures += 1
            print(f'check failed: {line}', file=sys.stderr)
        if not events or not variables:
            failures += 1
            print(f'check failed: {module}: check reported no events or no variables', file=sys.stderr)

    # The check itself, shown each fault once on a copy of the first table.
    name, text, events, variables = first
    lines = text.splitlines()
    rule_lines = [n for n, _, _ in table_rules(text)]
    event, variable = table_rules(text)[0][1:]
    stray_event = max(events) + 1
    stray_variable = max(variables) + 1
    dropped = '\n'.join(l for n, l in enumerate(lines, 1) if n != rule_lines[0])
    cases = [
        ('a rule for an event no area sends', text + f'0x{stray_event:X} toggle 0x{variable:X}\n',
         f'{name}:{len(lines) + 1}: event 0x{stray_event:X} is sent by no mouse area of the module'),
        ('a rule on a variable nothing reads', text + f'0x{event:X} toggle 0x{stray_variable:X}\n',
         f'{name}:{len(lines) + 1}: variable 0x{stray_variable:X} is read by no element of the module'),
        ('an area\'s event without a rule', dropped,
         f'{name}: event 0x{event:X} of a mouse area has no rule'),
    ]
    for case, altered, expected in cases:
        said = problems(name, altered, events, variables)
        if said != [expected]:
            failures += 1
            print(f'check failed: {case}: expected [{expected!r}], got {said!r}', file=sys.stderr)

    print(f'simulation_table_test: {len(pairs)} tables, {len(cases)} altered copies, {failures} failed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
