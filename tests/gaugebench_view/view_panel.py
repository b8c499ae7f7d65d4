"""A panel layout: both modules, a window bitmap, an outline for a gauge
that cannot be shown, the window's title."""
import os
import subprocess

import pixels

from view_harness import (check, windows_path, draw, find_window, wait_for_picture, differing, click,
                          end_with_key, processes_left, write_bitmap, OUTLINE)


def resized(picture, width, height):
    """A gauge's own drawing at width x height, each pixel from the nearest
    source pixel (its centre's): what a panel shows at the gauge's place."""
    w, h, rows = picture
    return width, height, [[rows[(2 * y + 1) * h // (2 * height)][(2 * x + 1) * w // (2 * width)]
                            for x in range(width)] for y in range(height)]


# The panel window's title, as [Window Titles] gives it (the section and its
# key written here in another case), in more than ASCII.
PANEL_TITLE = 'Pilote automatique – cabine é'


def panel(exe, dist, scratch):
    """taviron.AP_B at its own size and taviron.AP_A at width 200 (200 x 50)
    on a bitmap; lines naming a missing module without a size and a line that
    cannot be read; another maker's gauge with a size, shown as an outline."""
    write_bitmap(os.path.join(scratch, 'panel.bmp'), 560, 120)
    config = os.path.join(scratch, 'panel.cfg')
    with open(config, 'w', encoding='utf-8') as out:
        out.write('[window TITLES]\nwINDOW00=' + PANEL_TITLE + '\n\n'
                  '[Window00]\nfile=panel.bmp\n'
                  'gauge00=taviron.AP_B, 10, 10\n'                 # line 6: its own size
                  'gauge01=taviron.AP_A, 220, 20, 200\n'           # line 7: 200 x 50
                  'gauge02=taviron.missing, 0, 0, 100\n'           # line 8
                  'gauge03=taviron.AP_B, ten, 10, 192\n'           # line 9
                  'gauge04=Cessna.Attitude, 440, 20, 100, 80\n')   # line 10: an outline
    layout = ['--panel', windows_path(config), '--gauges', windows_path(dist)]
    code, err, canvas = draw(exe, scratch, 'panel.png', *layout, '0x6B=45', '0x74=250')
    check(code == 2, f'draw --panel with three bad lines exits {code}, expected 2')
    check(all(f'panel.cfg:{n}:' in err for n in (8, 9, 10)) and
          not any(f'panel.cfg:{n}:' in err for n in (6, 7)),
          f'draw --panel names the bad lines 8, 9 and 10 only: {err!r}')
    _, _, heading = draw(exe, scratch, 'b.png', windows_path(os.path.join(dist, 'taviron.AP_B.gau')), '0x6B=45')
    _, _, mode = draw(exe, scratch, 'a.png', windows_path(os.path.join(dist, 'taviron.AP_A.gau')), '0x74=250')
    background = pixels.read_bmp24(os.path.join(scratch, 'panel.bmp'))
    if not check(canvas and heading and mode, 'a drawing failed'):
        return
    check(canvas[0] == 560 and canvas[1] == 120, f'the panel is {canvas[0]} x {canvas[1]}, expected 560 x 120')
    placed = [(heading, 10, 10), (resized(mode, 200, 50), 220, 20)]
    left, top, right, bottom = 440, 20, 540, 100
    wrong = label = 0
    for y in range(canvas[1]):
        for x in range(canvas[0]):
            expected, seen = background[2][y][x], canvas[2][y][x]
            if left <= x < right and top <= y < bottom:
                if x in (left, right - 1) or y in (top, bottom - 1):
                    expected = OUTLINE
                elif seen == OUTLINE:
                    expected = OUTLINE
                    label += 1
            for gauge, gx, gy in placed:
                if gx <= x < gx + gauge[0] and gy <= y < gy + gauge[1]:
                    expected = gauge[2][y - gy][x - gx]
            wrong += seen != expected
    check(wrong == 0, f'draw --panel: {wrong} pixels are not the background with both gauges and '
          'the outline at their places')
    check(label > 20, f'the outline of Cessna.Attitude carries no label ({label} pixels)')

    _, _, lit = draw(exe, scratch, 'panel_lit.png', *layout, '0x6B=45', '0x74=250', '0x71=1')
    view = subprocess.Popen(['wine', exe, 'view', *layout, '--scale', '1', '0x6B=45', '0x74=250'],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    window = find_window('Pilote automatique', view)
    if not check(window is not None, f'no window titled {PANEL_TITLE!r} appeared'):
        return
    name = subprocess.run(['xdotool', 'getwindowname', window], capture_output=True, timeout=20).stdout
    expected_name = (PANEL_TITLE + ' - panel.bmp\n').encode('utf-8')
    check(name == expected_name, f'the window is titled {name!r}, expected {expected_name!r}')
    shot = wait_for_picture(window, canvas, scratch, 'panel_view')
    check(differing(canvas, shot) == 0,
          f'view --panel differs from draw --panel at {differing(canvas, shot)} pixels')
    # The BC button, at gauge pixels 281 to 318 of 319, lies at 176 to 199 of
    # the 200 shown; taken as the gauge's own pixel, 190 would meet no button.
    click(window, 220 + 190, 20 + 6)
    shot = wait_for_picture(window, lit, scratch, 'panel_view_lit')
    check(differing(lit, shot) == 0,
          f'after a click on BC the window differs from draw --panel 0x71=1 at {differing(lit, shot)} pixels')
    end_with_key(window, view, 'Escape', expected=2)
    _, err = view.communicate()
    check(all(f'panel.cfg:{n}:' in err for n in (8, 9, 10)), f'view --panel names the bad lines: {err!r}')
    left_behind = processes_left(exe)
    check(not left_behind, 'processes left behind: ' + '; '.join(left_behind))
