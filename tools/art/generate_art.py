#!/usr/bin/env python3
"""Writes the Paddle Nova SVG art (hand-tuned shapes, nanosvg-safe subset).

  python3 tools/art/generate_art.py [OUTDIR]      (default content/art)

The boss and character part boxes (BOSS_PARTS, CHAR_PARTS) are what the game places the parts by;
tools/art/mock_board.py lays them out, with a mock board, for tools/art/compose.cpp to render.
"""
import math, os, sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "art")

def hx(c):
    c = c.lstrip('#')
    return tuple(int(c[i:i+2], 16) for i in (0, 2, 4))

def tohex(rgb):
    return '#%02x%02x%02x' % tuple(max(0, min(255, int(round(v)))) for v in rgb)

def mix(a, b, t):
    a, b = hx(a), hx(b)
    return tohex(tuple(a[i] + (b[i] - a[i]) * t for i in range(3)))

def light(c, t): return mix(c, '#ffffff', t)

def deepen(c, t, hue_shift=0, sat_boost=0.6):
    # darker and a little richer, so strong blocks stay the same colour rather than going muddy
    import colorsys
    if sat_boost == 0:
        return dark(c, t)  # pale hues gain chroma in HLS when darkened; plain mixing keeps them pale
    r, g, b = (v / 255.0 for v in hx(c))
    h, l, s = colorsys.rgb_to_hls(r, g, b)
    h = (h + hue_shift / 360.0 * (t / 0.28)) % 1.0
    l = l * (1 - t)
    s = min(1.0, s * (1 + t * sat_boost))
    return tohex(tuple(v * 255 for v in colorsys.hls_to_rgb(h, l, s)))
def dark(c, t): return mix(c, '#000000', t)

def f(v):
    s = ('%.2f' % v).rstrip('0').rstrip('.')
    return s if s != '-0' else '0'

def lin(id_, stops, x1='0%', y1='0%', x2='0%', y2='100%'):
    s = '    <linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">\n' % (id_, x1, y1, x2, y2)
    for st in stops:
        off, col = st[0], st[1]
        op = '' if len(st) < 3 else ' stop-opacity="%s"' % f(st[2])
        s += '      <stop offset="%s%%" stop-color="%s"%s/>\n' % (f(off), col, op)
    return s + '    </linearGradient>\n'

def rad(id_, stops, cx='50%', cy='50%', r='50%', fx=None, fy=None):
    foc = '' if fx is None else ' fx="%s" fy="%s"' % (fx, fy)
    s = '    <radialGradient id="%s" cx="%s" cy="%s" r="%s"%s>\n' % (id_, cx, cy, r, foc)
    for st in stops:
        off, col = st[0], st[1]
        op = '' if len(st) < 3 else ' stop-opacity="%s"' % f(st[2])
        s += '      <stop offset="%s%%" stop-color="%s"%s/>\n' % (f(off), col, op)
    return s + '    </radialGradient>\n'

def doc(w, h, defs, body, comment=None):
    s = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' % (w, h, w, h)
    if comment:
        s += '  <!-- %s -->\n' % comment
    if defs:
        s += '  <defs>\n' + defs + '  </defs>\n'
    s += body
    return s + '</svg>\n'

def rect(x, y, w, h, rx, fill, extra=''):
    return '  <rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"%s/>\n' % (
        f(x), f(y), f(w), f(h), f(rx), fill, extra)

def circle(cx, cy, r, fill, extra=''):
    return '  <circle cx="%s" cy="%s" r="%s" fill="%s"%s/>\n' % (f(cx), f(cy), f(r), fill, extra)

def ellipse(cx, cy, rx, ry, fill, extra=''):
    return '  <ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s/>\n' % (f(cx), f(cy), f(rx), f(ry), fill, extra)

def path(d, fill='none', extra=''):
    return '  <path d="%s" fill="%s"%s/>\n' % (d, fill, extra)

def stroke(col, w, extra=''):
    return ' stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"%s' % (col, f(w), extra)

def write(rel, text):
    p = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    with open(p, 'w') as fh:
        fh.write(text)

# ---------------------------------------------------------------- blocks

COLOURS = [
    # name, base, how far the strong hit points darken (light hues less, so they stay clean), hue shift in
    # degrees and saturation boost of the strong shades (yellow turns gold instead of olive)
    ('red', '#e8302f', 1.0, 0, 0.6),
    ('orange', '#f77b12', 0.9, -3, 0.6),
    ('yellow', '#f8d21c', 0.55, -9, 0.6),
    ('lightgreen', '#8fd447', 0.7, 0, 0.6),
    ('green', '#1fa345', 1.0, 0, 0.6),
    ('lightblue', '#45c3f2', 0.75, 0, 0.6),
    ('blue', '#2361e3', 1.0, 0, 0.6),
    ('purple', '#8c3dd8', 1.0, 0, 0.6),
    ('skin', '#f5c29a', 0.6, 0, 0),
    ('lightbrown', '#c99257', 0.8, 0, 0),
    ('brown', '#8a532c', 0.9, 0, 0.6),
    ('grey', '#9097a3', 0.9, 0, 0),
    ('black', '#3a3c48', 0.6, 0, 0),
]

W, H = 84, 42
OX, OY, OW, OH, ORX = 1, 1, 82, 40, 7.5

def block_colour(base, hp, depth, name, hue_shift, sat):
    if hp == 1:
        return light(base, 0.2 if name != 'black' else 0.12)
    if hp == 2:
        return base
    if hp == 3:
        return deepen(base, 0.16 * depth, hue_shift, sat)
    return deepen(base, 0.28 * depth, hue_shift, sat)

def rivet(cx, cy, r):
    return (circle(cx, cy + 0.5, r + 0.4, '#000000', ' opacity="0.35"') +
            circle(cx, cy, r, 'url(#stud)'))

def chevrons(body):
    # Paired arrow heads at both ends: the block slides along its track.
    out = ''
    ink = dark(body, 0.55)
    legs = []
    for x in (7.5, 13.5):
        legs.append('M%s 14.5 L%s 21 L%s 27.5' % (f(x + 5), f(x), f(x + 5)))
    for x in (76.5, 70.5):
        legs.append('M%s 14.5 L%s 21 L%s 27.5' % (f(x - 5), f(x), f(x - 5)))
    d = ' '.join(legs)
    out += path(d, 'none', stroke(ink, 4.6, ' opacity="0.55"'))
    out += path(d, 'none', stroke('#ffffff', 2.4))
    return out

def rail(body):
    # Recessed slot along the middle with light dashes: reads as a track even when tiny.
    ink = dark(body, 0.6)
    return (rect(22, 18, 40, 6, 3, ink, ' opacity="0.55"') +
            path('M26 21 H58', 'none', ' stroke="#ffffff" stroke-width="2" stroke-dasharray="4 3" opacity="0.8"'))

def cracks(body, moving):
    ink = dark(body, 0.62)
    if moving:
        # kept clear of the rail and the arrow heads
        ds = ('M33 2.8 L36 8 L31.5 12.5 L35 16.5 M31.5 12.5 L25 14.5',
              'M52 39.2 L49 34 L54 29.5 L50.5 26.5 M49 34 L43 35.5')
    else:
        ds = ('M31 2.8 L34 10 L28.5 17 L34.5 25 L30.5 33.5 M28.5 17 L21 21.5 M34.5 25 L40 27',
              'M63 39.2 L59.5 31.5 L65 25 L60.5 17.5 M59.5 31.5 L68 34 M65 25 L71 22')
    out = ''
    for d in ds:
        out += path(d, 'none', stroke('#ffffff', 1.2, ' opacity="0.55" transform="translate(0.9 0.9)"'))
        out += path(d, 'none', stroke(ink, 1.8))
    return out

def block_svg(name, base, depth, shift, sat, hp, moving):
    body = block_colour(base, hp, depth, name, shift, sat)
    rim_top = dark(body, 0.3)
    rim_bot = dark(body, 0.52)
    t = {1: 2.0, 2: 2.6, 3: 3.9, 4: 4.4}[hp]
    defs = lin('rim', [(0, rim_top), (100, rim_bot)])
    if hp == 4:
        defs = lin('rim', [(0, '#f4f7fb'), (45, '#a9b2c0'), (55, '#8a94a4'), (100, '#4b5361')])
    defs += lin('body', [(0, light(body, 0.32)), (48, body), (100, dark(body, 0.2))])
    defs += lin('gloss', [(0, '#ffffff', 0.6), (100, '#ffffff', 0.04)])
    if hp >= 3:
        defs += rad('stud', [(0, '#ffffff'), (45, '#d4dae3'), (100, '#6d7685')], cx='35%', cy='30%', r='75%')
    s = ''
    if hp == 4:
        s += rect(OX, OY, OW, OH, ORX, dark(body, 0.55))
        s += rect(OX + 0.8, OY + 0.8, OW - 1.6, OH - 1.6, ORX - 0.6, 'url(#rim)')
    else:
        s += rect(OX, OY, OW, OH, ORX, 'url(#rim)')
    bx, by, bw, bh = OX + t, OY + t, OW - 2 * t, OH - 2 * t
    brx = max(2.5, ORX - t * 0.6)
    s += rect(bx, by, bw, bh, brx, 'url(#body)')
    if hp == 4:
        # inner lip so the metal frame reads as a separate part
        s += rect(bx, by, bw, bh, brx, 'none', ' stroke="%s" stroke-width="1" opacity="0.8"' % dark(body, 0.5))
    if hp == 3:
        s += rect(bx + 4.5, by + 4.5, bw - 9, bh - 9, max(2, brx - 3), 'none',
                  ' stroke="#ffffff" stroke-width="1.5" opacity="0.45"')
    s += rect(bx + 2.5, by + 1.2, bw - 5, bh * 0.42, max(2, brx - 1.5), 'url(#gloss)')
    # bottom shade keeps the brick from looking flat at small sizes
    s += rect(bx + 2, by + bh - 4.5, bw - 4, 3.2, 1.6, dark(body, 0.35), ' opacity="0.35"')
    if moving:
        s += rail(body)
        s += chevrons(body)
    if hp == 1:
        s += cracks(body, moving)
    if hp >= 3:
        for cx in (bx + 4.2, bx + bw - 4.2):
            for cy in (by + 4.2, by + bh - 4.2):
                s += rivet(cx, cy, 2.3 if hp == 3 else 2.4)
    if hp == 4:
        # centre stud: a small riveted plate
        s += path('M42 12.5 L50 21 L42 29.5 L34 21 Z', dark(body, 0.45), ' opacity="0.5" transform="translate(0 1)"')
        s += path('M42 12.5 L50 21 L42 29.5 L34 21 Z', 'url(#stud)', stroke(dark(body, 0.55), 1))
        s += circle(42, 21, 2.2, '#ffffff', ' opacity="0.75"')
    kind = 'moving' if moving else 'normal'
    return doc(W, H, defs, s, '%s block, %s, %d hit point%s' % (kind, name, hp, '' if hp == 1 else 's'))

def barricade_svg():
    defs = lin('edge', [(0, '#7d8794'), (100, '#262b33')])
    defs += lin('plate', [(0, '#a3adb9'), (40, '#66707d'), (100, '#3a414b')])
    defs += lin('well', [(0, '#1b1f26'), (100, '#323842')])
    defs += rad('stud', [(0, '#ffffff'), (40, '#c2c9d2'), (100, '#4f5865')], cx='35%', cy='30%', r='75%')
    s = rect(OX, OY, OW, OH, 5, '#15181d')
    s += rect(OX + 1, OY + 1, OW - 2, OH - 2, 4.5, 'url(#edge)')
    s += rect(OX + 3, OY + 3, OW - 6, OH - 6, 3.5, 'url(#plate)')
    # sunken centre panel with a cross brace
    s += rect(13, 9, 58, 24, 3, 'url(#well)')
    s += path('M15 11 L69 31 M15 31 L69 11', 'none', ' stroke="#0e1116" stroke-width="6.5" stroke-linecap="round"')
    s += path('M15 11 L69 31 M15 31 L69 11', 'none', ' stroke="#7a8594" stroke-width="4" stroke-linecap="round"')
    s += path('M16 10.2 L68 29.6 M16 30.4 L68 11', 'none', ' stroke="#c3ccd7" stroke-width="1" stroke-linecap="round" opacity="0.6"')
    s += rect(13, 9, 58, 24, 3, 'none', ' stroke="#0d1014" stroke-width="1.4"')
    s += path('M14.5 32.6 H69.5', 'none', ' stroke="#c9d1db" stroke-width="1" opacity="0.5"')
    s += rect(OX + 4, OY + 3.6, OW - 8, 2.2, 1.1, '#ffffff', ' opacity="0.35"')
    for cx in (7.5, 76.5):
        for cy in (8, 34):
            s += circle(cx, cy + 0.6, 3.1, '#0b0d11', ' opacity="0.6"')
            s += circle(cx, cy, 2.7, 'url(#stud)')
    s += circle(42, 21.6, 3.6, '#0b0d11', ' opacity="0.6"')
    s += circle(42, 21, 3.2, 'url(#stud)')
    return doc(W, H, defs, s, 'barricade: riveted steel, never breaks')

def blocks():
    for name, base, depth, shift, sat in COLOURS:
        for hp in range(1, 5):
            write('blocks/normal_%s_%d.svg' % (name, hp), block_svg(name, base, depth, shift, sat, hp, False))
            write('blocks/move_%s_%d.svg' % (name, hp), block_svg(name, base, depth, shift, sat, hp, True))
    write('blocks/barricade.svg', barricade_svg())


# ---------------------------------------------------------------- backgrounds

def board_background():
    w, h = 750, 1144
    defs = lin('sky', [(0, '#1b1f4d'), (45, '#111437'), (100, '#080a20')])
    defs += rad('glowA', [(0, '#5b3fd1', 0.32), (100, '#5b3fd1', 0)], cx='50%', cy='50%', r='50%')
    defs += rad('glowB', [(0, '#1f8fd0', 0.2), (100, '#1f8fd0', 0)], cx='50%', cy='50%', r='50%')
    defs += lin('sides', [(0, '#000000', 0.35), (14, '#000000', 0), (86, '#000000', 0), (100, '#000000', 0.35)],
                x1='0%', y1='0%', x2='100%', y2='0%')
    defs += lin('floor', [(0, '#3fb6ff', 0), (100, '#3fb6ff', 0.12)])
    s = rect(0, 0, w, h, 0, 'url(#sky)')
    s += ellipse(170, 260, 380, 300, 'url(#glowA)')
    s += ellipse(620, 860, 360, 300, 'url(#glowB)')
    # faint grid: one path keeps the file small; spacing is a block width at the widest board
    d = ' '.join('M%s 0 V%d' % (f(x), h) for x in [57.7 * i for i in range(1, 13)])
    d += ' ' + ' '.join('M0 %s H%d' % (f(y), w) for y in [57.7 * i for i in range(1, 20)])
    s += path(d, 'none', ' stroke="#9aa8ff" stroke-width="1" opacity="0.05"')
    s += rect(0, 900, w, 244, 0, 'url(#floor)')
    s += rect(0, 0, w, h, 0, 'url(#sides)')
    return doc(w, h, defs, s, 'play area: calm night gradient, faint grid, two soft glows')

def header_background():
    w, h = 750, 190
    defs = lin('panel', [(0, '#343a8c'), (55, '#232769'), (100, '#171a4b')])
    defs += lin('sheen', [(0, '#ffffff', 0.18), (100, '#ffffff', 0)])
    defs += lin('accent', [(0, '#3fd0ff', 0), (20, '#3fd0ff'), (80, '#3fd0ff'), (100, '#3fd0ff', 0)],
                x1='0%', y1='0%', x2='100%', y2='0%')
    defs += lin('halo', [(0, '#3fd0ff', 0), (100, '#3fd0ff', 0.22)])
    defs += lin('well', [(0, '#0b0d2a', 0.55), (100, '#0b0d2a', 0.25)])
    s = rect(0, 0, w, h, 0, 'url(#panel)')
    s += rect(0, 0, w, 70, 0, 'url(#sheen)')
    # soft diagonal bands, barely there
    s += path('M90 0 L190 0 L100 182 L0 182 Z M560 0 L640 0 L550 182 L470 182 Z', '#ffffff', ' opacity="0.035"')
    s += rect(18, 22, 714, 138, 24, 'url(#well)')
    s += rect(18, 22, 714, 138, 24, 'none', ' stroke="#6f78d8" stroke-width="2" opacity="0.45"')
    s += rect(0, 150, w, 32, 0, 'url(#halo)')
    s += rect(0, 180, w, 4, 0, 'url(#accent)')
    s += rect(0, 184, w, 6, 0, '#090b22')
    return doc(w, h, defs, s, 'header bar above the board')

def control_strip():
    w, h = 750, 110
    defs = lin('base', [(0, '#1a1e48'), (100, '#0a0c22')])
    defs += lin('edge', [(0, '#3fd0ff', 0), (25, '#3fd0ff', 0.8), (75, '#3fd0ff', 0.8), (100, '#3fd0ff', 0)],
                x1='0%', y1='0%', x2='100%', y2='0%')
    defs += lin('groove', [(0, '#05061a'), (100, '#161a44')])
    defs += lin('ridge', [(0, '#8f9cff'), (100, '#4a55b8')])
    s = rect(0, 0, w, h, 0, 'url(#base)')
    s += rect(0, 0, w, 3, 0, 'url(#edge)')
    s += rect(0, 3, w, 10, 0, '#3fd0ff', ' opacity="0.06"')
    # drag track with grip ridges in the middle and arrows that point both ways
    s += rect(95, 47, 560, 16, 8, 'url(#groove)')
    s += rect(95, 47, 560, 16, 8, 'none', ' stroke="#3a4290" stroke-width="1.5" opacity="0.8"')
    for x in (351, 363, 375, 387, 399):
        s += rect(x - 2.5, 38, 5, 34, 2.5, 'url(#ridge)', ' opacity="0.85"')
    chev = 'M70 43 L58 55 L70 67 M50 43 L38 55 L50 67 M680 43 L692 55 L680 67 M700 43 L712 55 L700 67'
    s += path(chev, 'none', stroke('#7f8cff', 5, ' opacity="0.5"'))
    return doc(w, h, defs, s, 'strip under the paddle where the finger drags')

# ---------------------------------------------------------------- play pieces

def ball():
    defs = rad('body', [(0, '#ffffff'), (30, '#e6f8ff'), (72, '#69cdf7'), (100, '#2a78c8')],
               cx='36%', cy='32%', r='70%')
    s = circle(16, 16.6, 15, '#0a1e40', ' opacity="0.45"')
    s += circle(16, 16, 14.6, 'url(#body)')
    s += circle(16, 16, 14.6, 'none', ' stroke="#1d5fa8" stroke-width="1" opacity="0.7"')
    s += ellipse(11.5, 10, 5.2, 3.4, '#ffffff', ' opacity="0.9" transform="rotate(-30 11.5 10)"')
    s += circle(21.5, 22.5, 2, '#ffffff', ' opacity="0.35"')
    return doc(32, 32, defs, s, 'the ball')

def paddle():
    defs = lin('body', [(0, '#f4fbff'), (40, '#a9c9e8'), (75, '#5f86b5'), (100, '#3b5a86')])
    defs += lin('cap', [(0, '#ffd08a'), (45, '#ff8a2a'), (100, '#c9440f')])
    defs += lin('gloss', [(0, '#ffffff', 0.85), (100, '#ffffff', 0)])
    defs += lin('core', [(0, '#3fd0ff', 0), (20, '#7fe4ff'), (80, '#7fe4ff'), (100, '#3fd0ff', 0)],
                x1='0%', y1='0%', x2='100%', y2='0%')
    s = rect(1, 3, 178, 31, 15.5, '#0c1530', ' opacity="0.55"')
    s += rect(1, 1.5, 178, 31, 15.5, '#1b2b4c')
    s += rect(2.5, 3, 175, 28, 14, 'url(#body)')
    # orange end pods
    s += path('M30 3 H16.5 A14 14 0 0 0 16.5 31 H30 Z', 'url(#cap)')
    s += path('M150 3 H163.5 A14 14 0 0 1 163.5 31 H150 Z', 'url(#cap)')
    s += path('M30 3 V31 M150 3 V31', 'none', ' stroke="#1b2b4c" stroke-width="2"')
    s += rect(40, 19, 100, 4, 2, 'url(#core)')
    s += rect(8, 4.5, 164, 10, 5, 'url(#gloss)')
    return doc(180, 36, defs, s, 'the paddle bar')

HEART = ('M20 35 C9 27 3.5 21 3.5 13.6 C3.5 8.4 7.4 4.6 12.2 4.6 C15.6 4.6 18.5 6.6 20 9.7 '
         'C21.5 6.6 24.4 4.6 27.8 4.6 C32.6 4.6 36.5 8.4 36.5 13.6 C36.5 21 31 27 20 35 Z')

def life():
    defs = rad('glow', [(0, '#ff5a7a', 0.45), (100, '#ff5a7a', 0)], r='50%')
    defs += rad('heart', [(0, '#ff9aa6'), (45, '#f2304c'), (100, '#a50f2c')], cx='35%', cy='30%', r='75%')
    s = circle(20, 20, 20, 'url(#glow)')
    s += path(HEART, 'url(#heart)', ' stroke="#6c0a1f" stroke-width="1.6" stroke-linejoin="round"')
    s += ellipse(12.5, 12, 4.6, 3, '#ffffff', ' opacity="0.75" transform="rotate(-35 12.5 12)"')
    s += circle(26.5, 10.5, 1.6, '#ffffff', ' opacity="0.55"')
    return doc(40, 40, defs, s, 'one life')

def star_points(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = ro if i % 2 == 0 else ri
        a = math.radians(rot + i * 180.0 / n)
        pts.append('%s,%s' % (f(cx + r * math.cos(a)), f(cy + r * math.sin(a))))
    return ' '.join(pts)

def coin():
    defs = lin('rim', [(0, '#fff2a6'), (50, '#f6b40c'), (100, '#b06a00')])
    defs += lin('face', [(0, '#d88f00'), (55, '#f8c21e'), (100, '#ffe27a')])
    s = circle(20, 21, 18.2, '#5a3300', ' opacity="0.4"')
    s += circle(20, 20, 18, 'url(#rim)', ' stroke="#7d4a00" stroke-width="1.2"')
    s += circle(20, 20, 13.2, 'url(#face)', ' stroke="#a86500" stroke-width="1"')
    s += '  <polygon points="%s" fill="#b57000" opacity="0.6"/>\n' % star_points(20, 21, 8, 3.6)
    s += '  <polygon points="%s" fill="#fff3b8"/>\n' % star_points(20, 20, 8, 3.6)
    s += path('M8.5 14 A12.5 12.5 0 0 1 19 7.6', 'none', stroke('#ffffff', 2, ' opacity="0.8"'))
    return doc(40, 40, defs, s, 'coin')

def star(on):
    pts = star_points(24, 25.5, 21, 9.2)
    if on:
        defs = lin('fill', [(0, '#fff6b0'), (40, '#ffd524'), (100, '#f38d00')])
        s = '  <polygon points="%s" fill="#7a3f00" opacity="0.35" transform="translate(0 1.5)"/>\n' % pts
        s += '  <polygon points="%s" fill="url(#fill)" stroke="#b85f00" stroke-width="2.4" stroke-linejoin="round"/>\n' % pts
        s += '  <polygon points="%s" fill="#ffffff" opacity="0.45"/>\n' % star_points(24, 23, 11, 4.8)
        s += ellipse(17, 16.5, 3.4, 2, '#ffffff', ' opacity="0.8" transform="rotate(-35 17 16.5)"')
        return doc(48, 48, defs, s, 'star earned')
    defs = lin('fill', [(0, '#3b4170'), (100, '#1e2246')])
    s = '  <polygon points="%s" fill="url(#fill)" stroke="#6a72ad" stroke-width="2.4" stroke-linejoin="round"/>\n' % pts
    s += '  <polygon points="%s" fill="#0e1030" opacity="0.45"/>\n' % star_points(24, 26.5, 11, 4.8)
    return doc(48, 48, defs, s, 'star not earned')

# ---------------------------------------------------------------- missions (64 x 64)

def mini_block(x, y, w, h, base, moving=False):
    """A board block drawn small for icons; gradient ids are prefixed by the caller."""
    s = rect(x, y + 2, w, h, 6, '#000000', ' opacity="0.35"')
    s += rect(x, y, w, h, 6, dark(base, 0.45))
    s += rect(x + 2.5, y + 2.5, w - 5, h - 5, 4.5, 'url(#mb)')
    s += rect(x + 5, y + 3.5, w - 10, (h - 5) * 0.4, 3, 'url(#gloss)')
    return s

def mission_parts(kind):
    """The mission icon as (defs, shapes, comment); the board's mob reuses the mob icon."""
    defs = lin('gloss', [(0, '#ffffff', 0.7), (100, '#ffffff', 0.05)])
    if kind == 1:
        base = '#e8302f'
        defs += lin('mb', [(0, light(base, 0.35)), (50, base), (100, dark(base, 0.25))])
        s = mini_block(4, 18, 56, 28, base)
        return (defs, s, 'mission: normal blocks')
    if kind == 2:
        base = '#2361e3'
        defs += lin('mb', [(0, light(base, 0.35)), (50, base), (100, dark(base, 0.25))])
        s = path('M3 24 H8 M2 32 H8 M3 40 H8', 'none', stroke('#8fd0ff', 3, ' opacity="0.7"'))
        s += mini_block(11, 18, 50, 28, base)
        d = 'M24 25 L18 32 L24 39 M48 25 L54 32 L48 39'
        s += path(d, 'none', stroke(dark(base, 0.55), 6, ' opacity="0.55"'))
        s += path(d, 'none', stroke('#ffffff', 3.4))
        s += path('M29 32 H43', 'none', ' stroke="#ffffff" stroke-width="2.6" stroke-dasharray="3.5 3" opacity="0.85"')
        return (defs, s, 'mission: moving blocks')
    if kind == 3:
        defs += rad('aura', [(0, '#5ff0d0', 0.45), (100, '#5ff0d0', 0)])
        s = circle(32, 32, 31, 'url(#aura)')
        # faceted gem: crown on top, pavilion below
        s += '  <polygon points="14,24 22,13 42,13 50,24 32,55" fill="#0d5e57"/>\n'
        s += '  <polygon points="16,24 48,24 32,53" fill="#1fb7a2"/>\n'
        s += '  <polygon points="16,24 26,24 32,53" fill="#36d8c0"/>\n'
        s += '  <polygon points="38,24 48,24 32,53" fill="#138f80"/>\n'
        s += '  <polygon points="23,14.5 41,14.5 48,23 16,23" fill="#6ff5df"/>\n'
        s += '  <polygon points="23,14.5 30,14.5 27,23 16,23" fill="#b8fff2"/>\n'
        s += '  <polygon points="34,14.5 41,14.5 48,23 37,23" fill="#3fd6c0"/>\n'
        s += '  <polygon points="14,24 22,13 42,13 50,24 32,55" fill="none" stroke="#06332f" stroke-width="2" stroke-linejoin="round"/>\n'
        s += path('M48 6 L49.6 10.4 L54 12 L49.6 13.6 L48 18 L46.4 13.6 L42 12 L46.4 10.4 Z', '#ffffff')
        s += path('M13 40 L14 43 L17 44 L14 45 L13 48 L12 45 L9 44 L12 43 Z', '#ffffff', ' opacity="0.8"')
        return (defs, s, 'mission: relics')
    if kind == 4:
        defs += rad('halo', [(0, '#fff3a0', 0.8), (45, '#ffd84a', 0.35), (100, '#ffd84a', 0)])
        defs += rad('bulb', [(0, '#ffffff'), (35, '#fff2a0'), (100, '#f5b400')], cx='40%', cy='35%', r='70%')
        defs += lin('cap', [(0, '#d3d8e0'), (50, '#8c95a3'), (100, '#59616e')], x1='0%', y1='0%', x2='100%', y2='0%')
        s = circle(32, 26, 30, 'url(#halo)')
        rays = ' '.join('M%s %s L%s %s' % (f(32 + 21 * math.cos(a)), f(26 + 21 * math.sin(a)),
                                           f(32 + 27 * math.cos(a)), f(26 + 27 * math.sin(a)))
                        for a in [math.radians(d) for d in (-180, -135, -90, -45, 0)])
        s += path(rays, 'none', stroke('#ffe36b', 3))
        s += path('M24 40 C24 35 16 31 16 23 A16 16 0 0 1 48 23 C48 31 40 35 40 40 Z', 'url(#bulb)',
                  ' stroke="#b37a00" stroke-width="1.8" stroke-linejoin="round"')
        s += path('M27 38 L29 27 L32 31 L35 27 L37 38', 'none', stroke('#e08a00', 1.6, ' opacity="0.9"'))
        s += rect(23.5, 40, 17, 12, 3, 'url(#cap)', ' stroke="#3c424c" stroke-width="1.4"')
        s += path('M24 44 H40 M24 48 H40', 'none', ' stroke="#3c424c" stroke-width="1.4"')
        s += path('M28 52 H36 L34 56 H30 Z', '#3c424c')
        s += ellipse(25, 17, 4, 2.6, '#ffffff', ' opacity="0.85" transform="rotate(-35 25 17)"')
        return (defs, s, 'mission: lamps')
    if kind == 5:
        defs += lin('stone', [(0, '#8a7bb0'), (100, '#3b2f5c')])
        defs += rad('void', [(0, '#0d0020'), (45, '#4a139a'), (80, '#b04cff'), (100, '#e6a6ff')], r='50%')
        s = ellipse(32, 34, 29, 28, '#000000', ' opacity="0.3"')
        s += ellipse(32, 32, 29, 28, 'url(#stone)', ' stroke="#1e1638" stroke-width="2"')
        s += ellipse(32, 32, 22, 21, 'url(#void)')
        s += path('M32 14 A16 16 0 0 1 48 30 M32 50 A16 16 0 0 1 16 34 M20 20 A12 12 0 0 1 38 19 '
                  'M44 44 A12 12 0 0 1 26 45', 'none', stroke('#f3d0ff', 2.4, ' opacity="0.7"'))
        s += circle(32, 32, 4.5, '#05000f')
        for (x, y) in ((9, 16), (56, 22), (12, 48), (52, 50)):
            s += rect(x - 2.5, y - 2.5, 5, 5, 1, '#2a2147', ' transform="rotate(45 %d %d)"' % (x, y))
        return (defs, s, 'mission: mob spawners (a portal)')
    if kind == 6:
        defs += rad('face', [(0, '#ff6a5c'), (55, '#c8202e'), (100, '#6e0a22')], cx='45%', cy='38%', r='70%')
        defs += lin('horn', [(0, '#fff6dc'), (100, '#c9ae7a')])
        s = path('M15 26 C8 20 5 11 8 2 C12 10 18 14 25 17 Z', 'url(#horn)', ' stroke="#5a3d17" stroke-width="1.6" stroke-linejoin="round"')
        s += path('M49 26 C56 20 59 11 56 2 C52 10 46 14 39 17 Z', 'url(#horn)', ' stroke="#5a3d17" stroke-width="1.6" stroke-linejoin="round"')
        s += path('M32 13 C46 13 55 22 55 35 C55 50 45 60 32 60 C19 60 9 50 9 35 C9 22 18 13 32 13 Z', 'url(#face)',
                  ' stroke="#3c0512" stroke-width="2"')
        # angry brows and glowing eyes
        s += path('M16 29 L28 34 L27 38 L18 35 Z M48 29 L36 34 L37 38 L46 35 Z', '#ffe14a',
                  ' stroke="#3c0512" stroke-width="1.6" stroke-linejoin="round"')
        s += path('M14 25 L29 31 M50 25 L35 31', 'none', stroke('#3c0512', 3.2))
        s += path('M19 45 C25 50 39 50 45 45 L43 52 C37 56 27 56 21 52 Z', '#3c0512')
        s += path('M23 47.5 L25.5 52.5 L28 48.6 Z M36 48.6 L38.5 52.5 L41 47.5 Z', '#fff6dc')
        s += ellipse(23, 20, 5, 2.6, '#ffffff', ' opacity="0.4" transform="rotate(-25 23 20)"')
        return (defs, s, 'mission: the boss')
    if kind == 7:
        defs += lin('slime', [(0, '#b8ff7a'), (55, '#55c83a'), (100, '#2a8a2a')])
        s = ellipse(32, 57, 22, 4, '#000000', ' opacity="0.3"')
        s += path('M8 52 C8 34 16 16 32 16 C48 16 56 34 56 52 C52 56 48 52 44 55 C40 58 36 53 32 56 '
                  'C28 59 24 53 20 56 C16 58 12 54 8 52 Z', 'url(#slime)', ' stroke="#1d5e1d" stroke-width="2" stroke-linejoin="round"')
        s += ellipse(24, 35, 5.5, 6.5, '#ffffff', ' stroke="#1d5e1d" stroke-width="1.2"')
        s += ellipse(40, 35, 5.5, 6.5, '#ffffff', ' stroke="#1d5e1d" stroke-width="1.2"')
        s += circle(25.5, 36.5, 3, '#142014')
        s += circle(41.5, 36.5, 3, '#142014')
        s += circle(26.5, 35, 1, '#ffffff')
        s += circle(42.5, 35, 1, '#ffffff')
        s += path('M27 45 C30 48 34 48 37 45', 'none', stroke('#1d5e1d', 2))
        s += ellipse(22, 23, 5, 2.8, '#ffffff', ' opacity="0.6" transform="rotate(-30 22 23)"')
        return (defs, s, 'mission: mobs')
    raise ValueError(kind)

def mission(kind):
    return doc(64, 64, *mission_parts(kind))

# ---------------------------------------------------------------- use-items (64 x 64)

def item_parts(name):
    """The use-item icon as (defs, shapes, comment), so the drop capsules can reuse it."""
    if name == 'bigball':
        defs = rad('body', [(0, '#ffffff'), (30, '#e6f8ff'), (72, '#69cdf7'), (100, '#2a78c8')], cx='36%', cy='32%', r='70%')
        s = circle(32, 33.5, 19, '#0a1e40', ' opacity="0.45"')
        s += circle(32, 32, 18.5, 'url(#body)', ' stroke="#1d5fa8" stroke-width="1.4"')
        s += ellipse(25, 24, 6.5, 4, '#ffffff', ' opacity="0.9" transform="rotate(-30 25 24)"')
        # corner arrows: it grows
        arrows = ''
        for sx, sy in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
            tx, ty = 32 + sx * 27, 32 + sy * 27
            arrows += 'M%s %s L%s %s M%s %s L%s %s L%s %s ' % (
                f(32 + sx * 19), f(32 + sy * 19), f(tx), f(ty),
                f(tx - sx * 9), f(ty), f(tx), f(ty), f(tx), f(ty - sy * 9))
        s += path(arrows.strip(), 'none', stroke('#0e2a12', 6.5, ' opacity="0.6"'))
        s += path(arrows.strip(), 'none', stroke('#9dff4a', 3.6))
        return (defs, s, 'item: big ball')
    if name == 'fireball':
        defs = lin('flame', [(0, '#fff3a0'), (40, '#ffb020'), (100, '#e6320f')], x1='100%', y1='0%', x2='0%', y2='100%')
        defs += rad('core', [(0, '#fffbe0'), (40, '#ffd040'), (80, '#ff6a1a'), (100, '#c2280c')], cx='40%', cy='38%', r='65%')
        s = path('M8 56 C14 38 20 26 40 6 C36 18 42 20 58 10 C50 24 52 30 58 36 C46 36 40 48 34 58 Z', 'url(#flame)',
                 ' stroke="#a3200a" stroke-width="1.6" stroke-linejoin="round"')
        s += path('M18 50 C24 36 32 28 44 18 C42 26 46 28 52 26 C46 34 44 40 32 52 Z', '#fff3a0', ' opacity="0.75"')
        s += circle(24, 42, 15, 'url(#core)', ' stroke="#a3200a" stroke-width="1.6"')
        s += ellipse(19, 36, 5, 3, '#ffffff', ' opacity="0.85" transform="rotate(-35 19 36)"')
        return (defs, s, 'item: fire ball')
    if name == 'lightningball':
        defs = rad('body', [(0, '#ffffff'), (30, '#d8c8ff'), (75, '#7a5cff'), (100, '#3a1fb0')], cx='36%', cy='32%', r='70%')
        defs += rad('aura', [(0, '#9f8cff', 0.55), (100, '#9f8cff', 0)])
        defs += lin('bolt', [(0, '#fffbd0'), (50, '#ffe23a'), (100, '#ffae00')])
        s = circle(32, 32, 31, 'url(#aura)')
        s += circle(32, 32, 19, 'url(#body)', ' stroke="#2a1480" stroke-width="1.4"')
        bolt = 'M37 4 L19 35 L30 35 L25 60 L46 26 L34 26 L41 4 Z'
        s += path(bolt, '#3a2400', ' opacity="0.45" transform="translate(1.5 1.5)"')
        s += path(bolt, 'url(#bolt)', ' stroke="#8a4f00" stroke-width="1.8" stroke-linejoin="round"')
        s += path('M6 17 L11 21 L8 24 L13 28 M58 36 L53 40 L56 43 L51 47', 'none', stroke('#e6deff', 2.2))
        return (defs, s, 'item: lightning ball')
    if name == 'missile':
        defs = lin('hull', [(0, '#ffffff'), (50, '#d2dae6'), (100, '#7b879a')], x1='0%', y1='0%', x2='100%', y2='0%')
        defs += lin('nose', [(0, '#ff8a7a'), (100, '#c41a1a')], x1='0%', y1='0%', x2='100%', y2='0%')
        defs += lin('fire', [(0, '#fff6b0'), (50, '#ffa21f'), (100, '#ff4a10', 0)])
        g = ' transform="rotate(45 32 32)"'
        s = '  <g%s>\n' % g
        s += '  ' + path('M26 48 L38 48 L35 63 L32 58 L29 63 Z', 'url(#fire)')
        s += '  ' + path('M24 38 L18 50 L26 47 Z M40 38 L46 50 L38 47 Z', '#d8281e', ' stroke="#6a0e0a" stroke-width="1.4" stroke-linejoin="round"')
        s += '  ' + path('M26 16 L38 16 L38 48 L26 48 Z', 'url(#hull)', ' stroke="#3a4150" stroke-width="1.6" stroke-linejoin="round"')
        s += '  ' + path('M26 17 C26 10 29 5 32 1 C35 5 38 10 38 17 Z', 'url(#nose)', ' stroke="#6a0e0a" stroke-width="1.6" stroke-linejoin="round"')
        s += '  ' + circle(32, 26, 3.6, '#3fd0ff', ' stroke="#1b3a66" stroke-width="1.4"')
        s += '  ' + rect(26, 38, 12, 3, 0, '#d8281e')
        s += '  </g>\n'
        return (defs, s, 'item: missile')
    raise ValueError(name)

def item(name):
    return doc(64, 64, *item_parts(name))

# ---------------------------------------------------------------- ui

def gauge_frame():
    defs = lin('frame', [(0, '#6a73d8'), (45, '#343a8c'), (100, '#1a1d4d')])
    defs += lin('track', [(0, '#04051a'), (100, '#14173e')])
    s = rect(0.5, 0.5, 299, 27, 13.5, 'url(#frame)', ' stroke="#0a0c26" stroke-width="1"')
    s += rect(4, 4, 292, 20, 10, 'url(#track)')
    s += rect(10, 1.6, 280, 1.6, 0.8, '#ffffff', ' opacity="0.35"')
    return doc(300, 28, defs, s, 'gauge frame; the fill sits on top inside the 4-unit border')

def gauge_fill():
    defs = lin('bar', [(0, '#fff1a0'), (35, '#ffcc2a'), (100, '#f07a00')])
    defs += lin('gloss', [(0, '#ffffff', 0.7), (100, '#ffffff', 0)])
    s = rect(4, 4, 292, 20, 10, 'url(#bar)')
    s += rect(9, 5.5, 282, 7, 3.5, 'url(#gloss)')
    s += rect(8, 19.5, 284, 2.5, 1.25, '#b84f00', ' opacity="0.45"')
    return doc(300, 28, defs, s, 'gauge fill, cropped from the left by the fill amount')

def button_round():
    defs = lin('rim', [(0, '#8fe0ff'), (50, '#2a7be0'), (100, '#123a8a')])
    defs += lin('face', [(0, '#6fd4ff'), (55, '#2c8cf0'), (100, '#1a5ccc')])
    defs += lin('gloss', [(0, '#ffffff', 0.75), (100, '#ffffff', 0)])
    s = circle(48, 51, 44, '#000000', ' opacity="0.35"')
    s += circle(48, 48, 44, 'url(#rim)', ' stroke="#0b2660" stroke-width="2"')
    s += circle(48, 48, 37, 'url(#face)')
    s += ellipse(48, 30, 28, 16, 'url(#gloss)')
    s += circle(48, 48, 37, 'none', ' stroke="#0b2c7a" stroke-width="1.5" opacity="0.6"')
    return doc(96, 96, defs, s, 'round button background')

def star_chest():
    defs = lin('wood', [(0, '#c9803a'), (100, '#7a4115')])
    defs += lin('lid', [(0, '#e39a4a'), (100, '#9a5620')])
    s = ellipse(60, 106, 50, 8, '#000000', ' opacity="0.3"')
    s += rect(12, 48, 96, 54, 8, 'url(#wood)', ' stroke="#3d1c05" stroke-width="3"')
    s += path('M12 52 Q12 16 60 16 Q108 16 108 52 Z', 'url(#lid)', ' stroke="#3d1c05" stroke-width="3"')
    for x in (26, 86):
        s += rect(x, 18, 10, 84, 2, '#ffd26a', ' stroke="#8a5a00" stroke-width="1.5"')
    s += rect(50, 44, 20, 24, 4, '#ffd26a', ' stroke="#8a5a00" stroke-width="2"')
    s += circle(60, 56, 3.5, '#5a3000')
    return doc(120, 112, defs, s, 'star chest')

# ---------------------------------------------------------------- map frames (680 x 150)
# The map's two extra rows and its end. The caption is drawn by the game in the player's
# language, centred a little right of the middle; the art keeps that band quiet.

def frame_base(top, mid, bottom, rim_hi, rim_lo, defs_extra=''):
    defs = lin('fill', [(0, top), (55, mid), (100, bottom)])
    defs += lin('rim', [(0, rim_hi), (100, rim_lo)])
    defs += lin('gloss', [(0, '#ffffff', 0.32), (100, '#ffffff', 0)])
    defs += defs_extra
    s = rect(4, 9, 672, 138, 26, '#000000', ' opacity="0.4"')
    s += rect(4, 4, 672, 138, 26, 'url(#rim)')
    s += rect(10, 10, 660, 126, 21, 'url(#fill)')
    s += rect(22, 14, 636, 44, 18, 'url(#gloss)')
    s += rect(10, 10, 660, 126, 21, 'none', ' stroke="#000000" stroke-width="2" opacity="0.25"')
    return defs, s

def sparkle(cx, cy, r, colour='#ffffff', opacity=0.9):
    d = 'M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %sZ' % (
        f(cx), f(cy - r), f(cx + r * 0.18), f(cy - r * 0.18), f(cx + r), f(cy),
        f(cx + r * 0.18), f(cy + r * 0.18), f(cx), f(cy + r),
        f(cx - r * 0.18), f(cy + r * 0.18), f(cx - r), f(cy),
        f(cx - r * 0.18), f(cy - r * 0.18), f(cx), f(cy - r))
    return path(d, colour, ' opacity="%s"' % f(opacity))

def tile_block(x, y, w, h, base, gid):
    s = rect(x, y + 3, w, h, 7, '#000000', ' opacity="0.35"')
    s += rect(x, y, w, h, 7, dark(base, 0.45))
    s += rect(x + 3, y + 3, w - 6, h - 6, 5, 'url(#%s)' % gid)
    s += rect(x + 6, y + 4.5, w - 12, (h - 6) * 0.38, 3, '#ffffff', ' opacity="0.35"')
    return s

def banner_more_games():
    colours = [('b1', '#ff5a6e'), ('b2', '#ffb02e'), ('b3', '#4fd1ff'), ('b4', '#7be36b')]
    extra = ''.join(lin(g, [(0, light(c, 0.35)), (100, deepen(c, 0.2))]) for g, c in colours)
    extra += rad('ballg', [(0, '#ffffff'), (45, '#d8f2ff'), (100, '#6fa8d8')], cx='38%', cy='32%', r='65%')
    extra += lin('pad', [(0, '#9fdcff'), (100, '#2c6fd0')])
    defs, s = frame_base('#4a5ce0', '#2f3cb0', '#1c2378', '#9aa8ff', '#2a3190', extra)
    # A tiny board on the left: blocks, the ball on its way and the paddle.
    for i, (g, c) in enumerate(colours):
        x = 40 + (i % 2) * 58
        y = 28 + (i // 2) * 30
        s += tile_block(x, y, 52, 24, c, g)
    s += circle(92, 103, 4, '#ffffff', ' opacity="0.35"')
    s += circle(84, 94, 3, '#ffffff', ' opacity="0.25"')
    s += circle(104, 112, 9, 'url(#ballg)', ' stroke="#3a6aa8" stroke-width="1.2"')
    s += rect(62, 122, 86, 10, 5, 'url(#pad)', ' stroke="#183e80" stroke-width="1.2"')
    # A game pad on the right.
    s += rect(548, 50, 100, 58, 26, '#000000', ' opacity="0.3"')
    s += rect(548, 44, 100, 58, 26, '#eef2ff', ' stroke="#1b2170" stroke-width="3"')
    s += rect(566, 68, 26, 8, 2, '#2a3190')
    s += rect(575, 59, 8, 26, 2, '#2a3190')
    s += circle(620, 64, 6, '#ff5a6e')
    s += circle(634, 78, 6, '#ffb02e')
    for x, y, r in ((520, 30, 9), (656, 118, 7), (178, 30, 6), (500, 116, 5)):
        s += sparkle(x, y, r)
    return doc(680, 150, defs, s, 'map frame: more games (caption drawn by the game)')

def banner_package():
    extra = lin('chest', [(0, '#c8803c'), (100, '#7a4318')])
    extra += lin('lid', [(0, '#e29a4e'), (100, '#9a5622')])
    extra += lin('band', [(0, '#fff0a0'), (100, '#d59a10')])
    extra += rad('glow', [(0, '#fff4b0', 0.95), (100, '#ffb347', 0)])
    extra += lin('tag', [(0, '#ff6b6b'), (100, '#c8203a')])
    defs, s = frame_base('#a83a52', '#7a2244', '#4c1230', '#ffb0a0', '#6a1a30', extra)
    # The open chest with its glow and a spill of coins.
    s += ellipse(100, 64, 78, 54, 'url(#glow)')
    s += rect(52, 72, 96, 56, 8, 'url(#chest)', ' stroke="#4a2408" stroke-width="2.5"')
    s += rect(52, 92, 96, 10, 0, 'url(#band)')
    s += rect(92, 86, 16, 22, 4, 'url(#band)', ' stroke="#8a5a00" stroke-width="1.5"')
    s += path('M50 72 L60 40 L140 40 L150 72 Z', 'url(#lid)', ' stroke="#4a2408" stroke-width="2.5" stroke-linejoin="round"')
    s += rect(56, 46, 88, 7, 3, 'url(#band)', ' opacity="0.9"')
    for x, y in ((78, 66), (98, 60), (118, 66), (88, 56), (108, 54)):
        s += circle(x, y, 9, '#f6b40c', ' stroke="#8a5200" stroke-width="1.4"')
        s += '  <polygon points="%s" fill="#fff3b8"/>\n' % star_points(x, y, 5, 2.2)
    for x, y, r in ((60, 30, 8), (150, 36, 6), (40, 110, 5)):
        s += sparkle(x, y, r, '#fff6c8')
    # A price tag on the right.
    s += path('M560 40 L640 40 L650 75 L640 110 L560 110 L548 75 Z', 'url(#tag)',
              ' stroke="#ffffff" stroke-width="3" stroke-linejoin="round"')
    s += circle(566, 75, 6, '#ffffff', ' opacity="0.9"')
    s += '  <polygon points="%s" fill="#fff3b8"/>\n' % star_points(605, 75, 20, 9)
    return doc(680, 150, defs, s, 'map frame: starter package (caption drawn by the game)')

def banner_to_be_continued():
    extra = rad('moon', [(0, '#fff8d8'), (70, '#f4d77a'), (100, '#c9a441')], cx='40%', cy='40%', r='60%')
    defs, s = frame_base('#2c2f55', '#1d1f3d', '#10122a', '#6a6fa8', '#1a1c3a', extra)
    # A night sky: the moon, stars and the dotted road on to stages yet to come.
    s += circle(96, 72, 34, 'url(#moon)')
    s += circle(112, 62, 28, '#1d1f3d')
    for x, y, r in ((160, 40, 7), (40, 110, 5), (520, 36, 6), (600, 104, 8), (650, 50, 5), (190, 112, 4)):
        s += sparkle(x, y, r, '#fff6c8', 0.85)
    for i in range(7):
        s += circle(470 + i * 28, 122 - 8 * math.sin(i * 0.9), 3.2, '#9aa0e0', ' opacity="%s"' % f(0.9 - i * 0.1))
    return doc(680, 150, defs, s, 'map frame: to be continued (caption drawn by the game)')

def icon_video():
    defs = lin('screen', [(0, '#ff6b6b'), (100, '#c81e36')])
    s = rect(6, 13, 52, 40, 10, '#000000', ' opacity="0.3"')
    s += rect(6, 10, 52, 40, 10, 'url(#screen)', ' stroke="#7a0f1f" stroke-width="2"')
    s += rect(11, 13, 42, 9, 4.5, '#ffffff', ' opacity="0.25"')
    s += poly([(27, 20), (27, 40), (43, 30)], '#ffffff')
    return doc(64, 64, defs, s, 'map strip: video channel')

def icon_more_games():
    tiles = [('#ffd26a', 8, 8), ('#ff8fb1', 34, 8), ('#8fd3ff', 8, 34), ('#a6f27a', 34, 34)]
    s = ''
    for c, x, y in tiles:
        s += rect(x, y + 2, 22, 22, 6, '#000000', ' opacity="0.3"')
        s += rect(x, y, 22, 22, 6, c, ' stroke="%s" stroke-width="1.5"' % dark(c, 0.45))
        s += rect(x + 3, y + 3, 16, 6, 3, '#ffffff', ' opacity="0.45"')
    return doc(64, 64, '', s, 'map strip: more games')

def map_frames():
    write('ui/map/frame_more_games.svg', banner_more_games())
    write('ui/map/frame_package.svg', banner_package())
    write('ui/map/frame_to_be_continued.svg', banner_to_be_continued())
    write('ui/map/icon_video.svg', icon_video())
    write('ui/map/icon_more_games.svg', icon_more_games())

# ---------------------------------------------------------------- play pieces: shared helpers

def poly(pts, fill, extra=''):
    return '  <polygon points="%s" fill="%s"%s/>\n' % (' '.join('%s,%s' % (f(x), f(y)) for x, y in pts), fill, extra)

def group(transform, body):
    # nanosvg ignores opacity on groups, so a group only ever carries a transform
    inner = ''.join('  ' + line + '\n' for line in body.splitlines())
    return '  <g transform="%s">\n%s  </g>\n' % (transform, inner)

def mirrored(width, body):
    return group('translate(%s 0) scale(-1 1)' % f(width), body)

def pill_points(x, y, w, h, n=12):
    r = h / 2.0
    pts = []
    for i in range(n + 1):
        a = math.radians(-90 + 180.0 * i / n)
        pts.append((x + w - r + r * math.cos(a), y + r + r * math.sin(a)))
    for i in range(n + 1):
        a = math.radians(90 + 180.0 * i / n)
        pts.append((x + r + r * math.cos(a), y + r + r * math.sin(a)))
    return pts

def clip_convex(subject, clip):
    # nanosvg has no clip paths: stripes are cut to the capsule shell here instead
    area = sum(clip[i][0] * clip[i - 1][1] - clip[i - 1][0] * clip[i][1] for i in range(len(clip)))
    sign = 1 if area < 0 else -1

    def inside(p, a, b):
        return sign * ((b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])) >= 0

    def meet(p, q, a, b):
        dx1, dy1 = q[0] - p[0], q[1] - p[1]
        dx2, dy2 = b[0] - a[0], b[1] - a[1]
        den = dx1 * dy2 - dy1 * dx2
        t = ((a[0] - p[0]) * dy2 - (a[1] - p[1]) * dx2) / den
        return (p[0] + t * dx1, p[1] + t * dy1)

    out = list(subject)
    for i in range(len(clip)):
        a, b = clip[i - 1], clip[i]
        src, out = out, []
        for j in range(len(src)):
            p, q = src[j - 1], src[j]
            if inside(q, a, b):
                if not inside(p, a, b):
                    out.append(meet(p, q, a, b))
                out.append(q)
            elif inside(p, a, b):
                out.append(meet(p, q, a, b))
        if not out:
            break
    return out

STUD = [(0, '#ffffff'), (45, '#d4dae3'), (100, '#6d7685')]
BALL = [(0, '#ffffff'), (30, '#e6f8ff'), (72, '#69cdf7'), (100, '#2a78c8')]

def glossy_ball(cx, cy, r, grad):
    s = circle(cx, cy + r * 0.09, r * 1.03, '#0a1e40', ' opacity="0.45"')
    s += circle(cx, cy, r, 'url(#%s)' % grad, ' stroke="#163f7a" stroke-width="%s"' % f(max(1, r * 0.12)))
    s += ellipse(cx - r * 0.33, cy - r * 0.38, r * 0.38, r * 0.24, '#ffffff',
                 ' opacity="0.9" transform="rotate(-30 %s %s)"' % (f(cx - r * 0.33), f(cy - r * 0.38)))
    return s

def outlined(d, ink, w, colour, wi):
    # a dark under-stroke keeps thin white marks readable on any capsule
    return path(d, 'none', stroke(ink, w, ' opacity="0.65"')) + path(d, 'none', stroke(colour, wi))

def mini_paddle(x, y, w, h):
    s = rect(x, y + 1.2, w, h, h / 2, '#0c1530', ' opacity="0.5"')
    s += rect(x, y, w, h, h / 2, '#1b2b4c')
    s += rect(x + 1, y + 1, w - 2, h - 2, h / 2 - 1, 'url(#ipad)')
    cap = min(5.5, w * 0.3)
    s += path('M%s %s H%s A%s %s 0 0 0 %s %s H%s Z' % (f(x + cap), f(y + 1), f(x + h / 2), f(h / 2 - 1), f(h / 2 - 1),
                                                        f(x + h / 2), f(y + h - 1), f(x + cap)), 'url(#icap)')
    s += path('M%s %s H%s A%s %s 0 0 1 %s %s H%s Z' % (f(x + w - cap), f(y + 1), f(x + w - h / 2), f(h / 2 - 1),
                                                        f(h / 2 - 1), f(x + w - h / 2), f(y + h - 1), f(x + w - cap)),
              'url(#icap)')
    s += rect(x + 2.5, y + 1.6, w - 5, h * 0.3, h * 0.15, '#ffffff', ' opacity="0.7"')
    return s

PADDLE_DEFS = (lambda: lin('ipad', [(0, '#f4fbff'), (45, '#a9c9e8'), (100, '#3b5a86')]) +
               lin('icap', [(0, '#ffd08a'), (45, '#ff8a2a'), (100, '#c9440f')]))

# ---------------------------------------------------------------- drop capsules (64 x 40)

# One colour family per kind, spread round the wheel; the short bar is the one bad catch and wears
# hazard stripes instead.
DROPS = [
    ('bigball', '#4fc21f'),
    ('fireball', '#ff7412'),
    ('lightningball', '#8450f0'),
    ('missile', '#e0263c'),
    ('threeball', '#1aa3e8'),
    ('longbar', '#0f9e62'),
    ('shortbar', '#ffc21a'),
    ('festball', '#ffa800'),
    ('slowball', '#aebcd2'),
    ('magnet', '#2f4fe0'),
    ('life', '#ff5c92'),
    ('laser', '#d636d0'),
    ('shield', '#14b7b0'),
]
CX, CY = 32, 19  # middle of the capsule face

def drop_icon(name):
    if name in ('bigball', 'fireball', 'lightningball', 'missile'):
        # the same picture as the use-item button, so a catch and a button read alike
        defs, s, _ = item_parts(name)
        if name == 'bigball':
            s = s.replace('#9dff4a', '#ffffff')  # green arrows would vanish on the green capsule
        k = 0.58
        return defs, group('translate(%s %s) scale(%s)' % (f(CX - 32 * k), f(CY - 32 * k), f(k)), s.rstrip('\n'))
    if name == 'threeball':
        defs = rad('ib', BALL, cx='36%', cy='32%', r='70%')
        s = glossy_ball(21.5, 24.5, 8.2, 'ib') + glossy_ball(42.5, 24.5, 8.2, 'ib') + glossy_ball(32, 12.5, 8.2, 'ib')
        return defs, s
    if name in ('longbar', 'shortbar'):
        defs = PADDLE_DEFS()
        if name == 'longbar':
            s = mini_paddle(20, 14.5, 24, 9)
            s += outlined('M16 19 H7.5 M12 14 L7 19 L12 24 M48 19 H56.5 M52 14 L57 19 L52 24', '#06251a', 6.2,
                          '#ffffff', 3.2)
        else:
            s = mini_paddle(26.5, 14.5, 11, 9)
            s += outlined('M14 19 H22.5 M18.5 14 L23.5 19 L18.5 24 M50 19 H41.5 M45.5 14 L40.5 19 L45.5 24',
                          '#2a1800', 6.2, '#ffffff', 3.2)
        return defs, s
    if name == 'festball':
        defs = rad('ib', BALL, cx='36%', cy='32%', r='70%')
        s = outlined('M9 12.5 H24 M6.5 19 H21 M9 25.5 H24', '#4a2600', 6, '#ffffff', 3.2)
        s += glossy_ball(38, 19, 11, 'ib')
        s += outlined('M50.5 13.5 L55.5 19 L50.5 24.5', '#4a2600', 5.6, '#ffffff', 2.8)
        return defs, s
    if name == 'slowball':
        defs = rad('shell', [(0, '#ffe0a0'), (50, '#f2a03a'), (100, '#a85a12')], cx='40%', cy='35%', r='70%')
        defs += lin('foot', [(0, '#e8ff9a'), (100, '#8fcf3a')])
        s = path('M12 31 C12 24 17 22 22 24 L48 24 C54 24 56 28 56 31 Z', 'url(#foot)',
                 ' stroke="#2f5a12" stroke-width="1.6" stroke-linejoin="round"')
        s += path('M16 24 L12 13 M20 23.5 L19 12', 'none', stroke('#2f5a12', 1.8))
        s += circle(12, 12.5, 2.4, '#2f5a12') + circle(19, 11.5, 2.4, '#2f5a12')
        s += circle(36, 17, 11, 'url(#shell)', ' stroke="#5a2c06" stroke-width="1.8"')
        s += path('M36 17.5 A2.5 2.5 0 0 1 40.8 16.6 A5 5 0 0 1 31.6 20.4 A7.5 7.5 0 0 1 42.6 10.4',
                  'none', stroke('#5a2c06', 1.8))
        s += ellipse(31, 10.5, 3.2, 1.8, '#ffffff', ' opacity="0.75" transform="rotate(-30 31 10.5)"')
        return defs, s
    if name == 'magnet':
        defs = lin('iron', [(0, '#ff8a7a'), (50, '#e8202a'), (100, '#9a0a14')], x1='0%', y1='0%', x2='100%', y2='0%')
        defs += lin('tip', [(0, '#ffffff'), (50, '#c8d0dc'), (100, '#6d7685')], x1='0%', y1='0%', x2='100%', y2='0%')
        u = 'M23.5 6 V18 A8.5 8.5 0 0 0 40.5 18 V6'
        s = path(u, 'none', ' stroke="#2a0408" stroke-width="11.5" opacity="0.6" transform="translate(0 1.2)"')
        s += path(u, 'none', ' stroke="#3a060c" stroke-width="11"')
        s += path(u, 'none', ' stroke="url(#iron)" stroke-width="8"')
        s += rect(19.5, 4, 8, 6, 1, 'url(#tip)', ' stroke="#3a060c" stroke-width="1.4"')
        s += rect(36.5, 4, 8, 6, 1, 'url(#tip)', ' stroke="#3a060c" stroke-width="1.4"')
        s += path('M21.5 14 V18 A10.5 10.5 0 0 0 25 26', 'none', stroke('#ffffff', 1.6, ' opacity="0.6"'))
        s += outlined('M12 9 Q8.5 14 12 19 M52 9 Q55.5 14 52 19', '#0a1450', 4.6, '#cfe0ff', 2.2)
        return defs, s
    if name == 'life':
        defs = rad('heart', [(0, '#ff9aa6'), (45, '#f2304c'), (100, '#a50f2c')], cx='35%', cy='30%', r='75%')
        k = 0.84
        body = path(HEART, '#ffffff', ' stroke="#ffffff" stroke-width="4.4" stroke-linejoin="round"')
        body += path(HEART, 'url(#heart)', ' stroke="#6c0a1f" stroke-width="1.8" stroke-linejoin="round"')
        body += ellipse(12.5, 12, 4.6, 3, '#ffffff', ' opacity="0.8" transform="rotate(-35 12.5 12)"')
        return defs, group('translate(%s %s) scale(%s)' % (f(CX - 20 * k), f(CY - 19.8 * k), f(k)), body.rstrip('\n'))
    if name == 'laser':
        defs = lin('ibeam', [(0, '#ff8ae8'), (30, '#ffe0f8'), (50, '#ffffff'), (70, '#ffe0f8'), (100, '#ff8ae8')],
                   x1='0%', y1='0%', x2='100%', y2='0%')
        defs += lin('emit', [(0, '#e6ebf2'), (100, '#59616e')])
        s = rect(24.5, 7, 15, 24, 7.5, '#3a0636', ' opacity="0.6"')
        s += rect(26, 7, 12, 24, 6, 'url(#ibeam)', ' stroke="#5a0a58" stroke-width="1.6"')
        s += path('M19 34.5 C19 27 24.5 24.5 32 24.5 C39.5 24.5 45 27 45 34.5 Z', 'url(#emit)',
                  ' stroke="#2a2f38" stroke-width="1.8" stroke-linejoin="round"')
        s += rect(27.5, 27, 9, 3.4, 1.7, '#ff5ad8')
        s += '  <polygon points="%s" fill="#3a0636" opacity="0.55"/>\n' % star_points(32, 8.6, 12, 3, n=4, rot=-90)
        s += '  <polygon points="%s" fill="#ffffff"/>\n' % star_points(32, 8, 11, 2.4, n=4, rot=-90)
        s += circle(32, 8, 3.4, '#ffe6fa')
        return defs, s
    if name == 'shield':
        defs = lin('crest', [(0, '#ffffff'), (45, '#d6f7f4'), (100, '#7fbdc0')], x1='0%', y1='0%', x2='100%', y2='100%')
        defs += lin('core', [(0, '#6ff5e6'), (100, '#0a8a86')])
        d = 'M32 3.5 L46.5 8 V17.5 C46.5 26 40.5 31.5 32 35 C23.5 31.5 17.5 26 17.5 17.5 V8 Z'
        s = path(d, '#04302e', ' opacity="0.5" transform="translate(0 1.4)"')
        s += path(d, 'url(#crest)', ' stroke="#06403d" stroke-width="1.8" stroke-linejoin="round"')
        s += path('M32 8 L41.5 11 V17.5 C41.5 23.5 37.5 27.5 32 30 C26.5 27.5 22.5 23.5 22.5 17.5 V11 Z', 'url(#core)')
        s += path('M32 8 V30 M22.5 17 H41.5', 'none', ' stroke="#ffffff" stroke-width="1.6" opacity="0.75"')
        s += path('M20 9.5 L31 6 V12', 'none', stroke('#ffffff', 1.6, ' opacity="0.8"'))
        return defs, s
    raise ValueError(name)

def drop_svg(name, base):
    hazard = name == 'shortbar'
    defs = lin('cshell', [(0, light(base, 0.45)), (45, base), (100, dark(base, 0.32))])
    defs += lin('cgloss', [(0, '#ffffff', 0.8), (100, '#ffffff', 0.05)])
    defs += rad('cwin', [(0, dark(base, 0.55), 0.6), (70, dark(base, 0.55), 0.25), (100, dark(base, 0.55), 0)])
    idefs, icon = drop_icon(name)
    defs += idefs
    s = rect(2, 4.5, 60, 35, 17.5, '#000000', ' opacity="0.4"')
    s += rect(1.5, 1.5, 61, 35, 17.5, dark(base, 0.62))
    s += rect(3.5, 3.5, 57, 31, 15.5, 'url(#cshell)')
    if hazard:
        shell = pill_points(3.5, 3.5, 57, 31)
        for x0 in range(-30, 72, 9):
            band = [(x0, 40), (x0 + 4.5, 40), (x0 + 4.5 + 22, 0), (x0 + 22, 0)]
            if 8 < x0 + 11 < 44:
                continue  # the middle stays plain for the icon
            cut = clip_convex(band, shell)
            if len(cut) >= 3:
                s += poly(cut, '#1c1a17')
        s += rect(15, 5.5, 34, 27, 9, '#2a2520', ' stroke="#14110d" stroke-width="1.4"')
    else:
        s += ellipse(CX, CY, 20, 14.5, 'url(#cwin)')
    s += rect(8, 4.8, 48, 10.5, 5.25, 'url(#cgloss)')
    s += icon
    return doc(64, 40, defs, s, 'drop item capsule: %s' % name)

# ---------------------------------------------------------------- missile, laser, shield

def missile_shot():
    defs = lin('hull', [(0, '#ffffff'), (50, '#d2dae6'), (100, '#7b879a')], x1='0%', y1='0%', x2='100%', y2='0%')
    defs += lin('nose', [(0, '#ff8a7a'), (100, '#c41a1a')], x1='0%', y1='0%', x2='100%', y2='0%')
    defs += lin('fire', [(0, '#fff6b0'), (50, '#ffa21f'), (100, '#ff4a10', 0)])
    s = path('M5 30 L11 30 L10 40 L8 36 L6 40 Z', 'url(#fire)')
    s += path('M4.8 22 L0.8 32 L5 30.5 Z M11.2 22 L15.2 32 L11 30.5 Z', '#d8281e',
              ' stroke="#6a0e0a" stroke-width="1" stroke-linejoin="round"')
    s += path('M4.6 11 L11.4 11 L11.4 30.5 L4.6 30.5 Z', 'url(#hull)', ' stroke="#3a4150" stroke-width="1.1" stroke-linejoin="round"')
    s += path('M4.6 11.5 C4.6 6.5 6.4 3 8 0.8 C9.6 3 11.4 6.5 11.4 11.5 Z', 'url(#nose)',
              ' stroke="#6a0e0a" stroke-width="1.1" stroke-linejoin="round"')
    s += circle(8, 16.5, 1.9, '#3fd0ff', ' stroke="#1b3a66" stroke-width="0.9"')
    s += rect(5.2, 25, 5.6, 2, 0, '#d8281e')
    return doc(16, 40, defs, s, 'missile fired by the paddle, nose up')

LASER = '#ff3fd0'

def laser_beam():
    defs = lin('beam', [(0, LASER, 0), (16, LASER, 0.3), (32, '#ff6ad8', 0.8), (43, '#ffd0f2'), (50, '#ffffff'),
                        (57, '#ffd0f2'), (68, '#ff6ad8', 0.8), (84, LASER, 0.3), (100, LASER, 0)],
                x1='0%', y1='0%', x2='100%', y2='0%')
    s = rect(0, 0, 24, 512, 0, 'url(#beam)')
    s += rect(10.8, 0, 2.4, 512, 0, '#ffffff')
    return doc(24, 512, defs, s, 'laser beam, stretched upward from the paddle; even along its length')

def laser_head():
    defs = rad('glow', [(0, '#ffffff', 0.95), (25, '#ff8ae4', 0.8), (60, LASER, 0.3), (100, LASER, 0)])
    s = circle(24, 24, 24, 'url(#glow)')
    s += '  <polygon points="%s" fill="#ffd6f6" opacity="0.7"/>\n' % star_points(24, 24, 16, 2.4, n=4, rot=-45)
    s += '  <polygon points="%s" fill="#ffffff"/>\n' % star_points(24, 24, 23, 3, n=4, rot=-90)
    s += circle(24, 24, 9.5, 'none', ' stroke="#ff9ae8" stroke-width="2" opacity="0.8"')
    s += circle(24, 24, 5.5, '#ffffff')
    return doc(48, 48, defs, s, 'head of the laser beam')

def laser_charge():
    defs = rad('glow', [(0, '#ffffff', 0.9), (30, '#ff8ae4', 0.55), (100, LASER, 0)])
    s = circle(32, 32, 32, 'url(#glow)')
    arcs = ''
    for i in range(12):
        a0, a1 = math.radians(i * 30), math.radians(i * 30 + 17)
        arcs += 'M%s %s A25 25 0 0 1 %s %s ' % (f(32 + 25 * math.cos(a0)), f(32 + 25 * math.sin(a0)),
                                                f(32 + 25 * math.cos(a1)), f(32 + 25 * math.sin(a1)))
    s += path(arcs.strip(), 'none', ' stroke="#ff7ae0" stroke-width="3" stroke-linecap="round" opacity="0.85"')
    s += circle(32, 32, 15, 'none', ' stroke="#ffd6f6" stroke-width="2" opacity="0.9"')
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        s += circle(32 + 20 * math.cos(a), 32 + 20 * math.sin(a), 2.2, '#ffffff', ' opacity="0.9"')
    s += circle(32, 32, 6.5, '#ffffff')
    return doc(64, 64, defs, s, 'laser charging on the paddle')

def shield():
    w, h = 750, 24
    defs = lin('field', [(0, '#d0fffa', 0.95), (35, '#45e6d6', 0.9), (100, '#087a80', 0.9)])
    defs += lin('ends', [(0, '#ffffff'), (45, '#bfeee9'), (100, '#3b8a8a')])
    s = rect(0, 3, w, 20, 10, '#012a2e', ' opacity="0.45"')
    s += rect(0, 1.5, w, 20, 10, 'url(#field)', ' stroke="#e6fffb" stroke-width="1.5"')
    zig = 'M12 11.5 ' + ' '.join('L%d %s' % (12 + 9 * i, '6' if i % 2 else '17') for i in range(1, 81))
    s += path(zig, 'none', ' stroke="#ffffff" stroke-width="1.3" stroke-linejoin="round" opacity="0.3"')
    s += rect(6, 4, w - 12, 3.5, 1.75, '#ffffff', ' opacity="0.6"')
    s += rect(4, 10.5, w - 8, 2, 1, '#ffffff', ' opacity="0.5"')
    for cx in (11, w - 11):
        s += circle(cx, 11.5, 9, 'url(#ends)', ' stroke="#05464a" stroke-width="1.4"')
        s += circle(cx, 11.5, 4, '#4ff0e0')
    return doc(w, h, defs, s, 'shield across the bottom of the board; opens from the middle outward')

# ---------------------------------------------------------------- obstacles (84 x 84: one cell wide, two tall)

def tile_rivets(inset, r):
    s = ''
    for cx in (inset, 84 - inset):
        for cy in (inset, 84 - inset):
            s += circle(cx, cy + 0.6, r + 0.4, '#000000', ' opacity="0.4"') + circle(cx, cy, r, 'url(#stud)')
    return s

BULB = 'M32 53 C32 46.5 22 41.5 22 32 A20 20 0 0 1 62 32 C62 41.5 52 46.5 52 53 Z'

def lamp(on):
    defs = lin('frame', [(0, '#c3cbd6'), (50, '#7a8494'), (100, '#3c434f')])
    defs += rad('stud', STUD, cx='35%', cy='30%', r='75%')
    defs += lin('cap', [(0, '#d3d8e0'), (50, '#8c95a3'), (100, '#59616e')], x1='0%', y1='0%', x2='100%', y2='0%')
    if on:
        defs += lin('panel', [(0, '#6a5418'), (100, '#2e220a')])
        defs += rad('halo', [(0, '#fffbe0', 0.95), (35, '#ffe060', 0.7), (100, '#ffb000', 0)])
        defs += rad('bulb', [(0, '#ffffff'), (40, '#fff4a8'), (100, '#ffc000')], cx='40%', cy='35%', r='70%')
    else:
        defs += lin('panel', [(0, '#283052'), (100, '#121630')])
        defs += rad('bulb', [(0, '#9aa6c6'), (45, '#56628a'), (100, '#262d48')], cx='40%', cy='35%', r='70%')
    s = rect(2, 4.5, 80, 79, 12, '#000000', ' opacity="0.45"')
    s += rect(2, 2, 80, 80, 12, 'url(#frame)', ' stroke="#1e232b" stroke-width="1.5"')
    s += rect(7, 7, 70, 70, 8, 'url(#panel)')
    s += rect(7, 7, 70, 70, 8, 'none', ' stroke="#0c0e16" stroke-width="1.5" opacity="0.8"')
    if on:
        s += circle(42, 34, 35, 'url(#halo)')
        rays = ' '.join('M%s %s L%s %s' % (f(42 + 25 * math.cos(a)), f(33 + 25 * math.sin(a)),
                                           f(42 + 32 * math.cos(a)), f(33 + 32 * math.sin(a)))
                        for a in [math.radians(d) for d in (-180, -150, -120, -90, -60, -30, 0)])
        s += path(rays, 'none', stroke('#fff1a0', 3.6))
    s += path(BULB, 'url(#bulb)', ' stroke="%s" stroke-width="2" stroke-linejoin="round"' % ('#b37a00' if on else '#0d1020'))
    fil = 'M36 51 L38.5 37 L42 42 L45.5 37 L48 51'
    if on:
        s += path(fil, 'none', stroke('#ff8a00', 2.2))
        s += path(fil, 'none', stroke('#ffffff', 0.9))
    else:
        s += path(fil, 'none', stroke('#151a2c', 2))
    s += rect(31.5, 53, 21, 13, 3, 'url(#cap)', ' stroke="#2c3139" stroke-width="1.4"')
    s += path('M32 57.5 H52 M32 61.5 H52', 'none', ' stroke="#2c3139" stroke-width="1.4"')
    s += path('M36 66 H48 L45.5 71 H38.5 Z', '#2c3139')
    s += ellipse(33.5, 24, 5, 3.2, '#ffffff', ' opacity="%s" transform="rotate(-35 33.5 24)"' % ('0.9' if on else '0.35'))
    s += tile_rivets(11.5, 2.4)
    return doc(84, 84, defs, s, 'lamp, %s' % ('switched on' if on else 'switched off'))

def relic():
    defs = lin('stone', [(0, '#e8cc92'), (50, '#bf9a5e'), (100, '#7c5c30')])
    defs += lin('carve', [(0, '#6e5028'), (100, '#a88450')])
    defs += rad('socket', [(0, '#1d3f3a'), (70, '#2e5a4e'), (100, '#6e5028')])
    defs += rad('aura', [(0, '#7ff8e0', 0.7), (100, '#5ff0d0', 0)])
    s = rect(2, 4.5, 80, 79, 10, '#000000', ' opacity="0.45"')
    s += rect(2, 2, 80, 80, 10, 'url(#stone)', ' stroke="#3e2a12" stroke-width="1.8"')
    s += rect(5, 5, 74, 5, 2.5, '#ffffff', ' opacity="0.3"')
    # carved border with corner glyphs
    s += rect(9.5, 9.5, 65, 65, 6, 'none', ' stroke="#fff2cf" stroke-width="1.3" opacity="0.5" transform="translate(0.8 0.8)"')
    s += rect(9.5, 9.5, 65, 65, 6, 'none', ' stroke="#5a3e1a" stroke-width="2.2"')
    glyph = 'M14 22 V14 H22 M18 18 L22 22'
    for tr in ('', 'translate(84 0) scale(-1 1)', 'translate(0 84) scale(1 -1)', 'translate(84 84) scale(-1 -1)'):
        extra = ' transform="%s"' % tr if tr else ''
        s += path(glyph, 'none', stroke('#5a3e1a', 2.2, extra))
    s += circle(42, 43, 27, 'url(#aura)')
    s += circle(42, 43, 22, 'url(#socket)', ' stroke="#4a3416" stroke-width="2"')
    k = 0.82
    gem = ''
    gem += '<polygon points="14,24 22,13 42,13 50,24 32,55" fill="#0d5e57"/>\n'
    gem += '<polygon points="16,24 48,24 32,53" fill="#1fb7a2"/>\n'
    gem += '<polygon points="16,24 26,24 32,53" fill="#36d8c0"/>\n'
    gem += '<polygon points="38,24 48,24 32,53" fill="#138f80"/>\n'
    gem += '<polygon points="23,14.5 41,14.5 48,23 16,23" fill="#6ff5df"/>\n'
    gem += '<polygon points="23,14.5 30,14.5 27,23 16,23" fill="#b8fff2"/>\n'
    gem += '<polygon points="34,14.5 41,14.5 48,23 37,23" fill="#3fd6c0"/>\n'
    gem += '<polygon points="14,24 22,13 42,13 50,24 32,55" fill="none" stroke="#06332f" stroke-width="2.4" stroke-linejoin="round"/>'
    s += group('translate(%s %s) scale(%s)' % (f(42 - 32 * k), f(43 - 34 * k), f(k)), gem)
    s += path('M60 14 L61.6 18.4 L66 20 L61.6 21.6 L60 26 L58.4 21.6 L54 20 L58.4 18.4 Z', '#ffffff')
    s += path('M23 58 L24 61 L27 62 L24 63 L23 66 L22 63 L19 62 L22 61 Z', '#ffffff', ' opacity="0.85"')
    return doc(84, 84, defs, s, 'relic: a gem set in a carved stone')

def spawner():
    defs = lin('stone', [(0, '#8c7cc0'), (50, '#5a4a8a'), (100, '#2e2450')])
    defs += lin('ring', [(0, '#b9a8e8'), (100, '#3b2f5c')])
    defs += rad('void', [(0, '#0d0020'), (40, '#3a0f80'), (78, '#a040f0'), (100, '#e6a6ff')], r='50%')
    s = rect(2, 4.5, 80, 79, 14, '#000000', ' opacity="0.45"')
    s += rect(2, 2, 80, 80, 14, 'url(#stone)', ' stroke="#150f28" stroke-width="1.8"')
    s += rect(6, 5, 72, 5, 2.5, '#ffffff', ' opacity="0.25"')
    s += circle(42, 43, 33, '#000000', ' opacity="0.3"')
    s += circle(42, 42, 33, 'url(#ring)', ' stroke="#150f28" stroke-width="2"')
    s += circle(42, 42, 26, 'url(#void)')
    s += path('M42 20 A21 21 0 0 1 63 40 M42 64 A21 21 0 0 1 21 44 M27 27 A16 16 0 0 1 51 26 '
              'M57 57 A16 16 0 0 1 33 58', 'none', stroke('#f3d0ff', 2.6, ' opacity="0.75"'))
    s += circle(42, 42, 6, '#05000f')
    for (x, y) in ((42, 11.5), (72.5, 42), (42, 72.5), (11.5, 42)):
        s += rect(x - 3.2, y - 3.2, 6.4, 6.4, 1.2, '#ff7af0', ' stroke="#3a0a40" stroke-width="1.2" transform="rotate(45 %s %s)"' % (f(x), f(y)))
    return doc(84, 84, defs, s, 'mob spawner: a portal in a stone frame')

def mob():
    defs, body, _ = mission_parts(7)
    k = 56 / 64.0
    return doc(56, 56, defs, group('scale(%s)' % f(k), body.rstrip('\n')), 'mob: a small slime; reference point top left')

# ---------------------------------------------------------------- effects

def lightning_bolt():
    xs = [16, 22, 11, 24, 9, 21, 12, 25, 8, 20, 13, 23, 10, 22, 11, 19, 16]
    d = 'M' + ' L'.join('%d %d' % (x, 16 * i) for i, x in enumerate(xs))
    forks = 'M24 48 L29 58 M9 96 L3 108 M25 112 L30 121 M10 192 L4 200'
    defs = ''
    s = path(d + ' ' + forks, 'none', stroke('#8a6bff', 13, ' opacity="0.42"'))
    s += path(d + ' ' + forks, 'none', stroke('#c8b6ff', 6, ' opacity="0.85"'))
    s += path(d, 'none', stroke('#fff4b0', 3.4))
    s += path(d + ' ' + forks, 'none', stroke('#ffffff', 1.6))
    return doc(32, 256, defs, s, 'lightning strike, top to bottom; stretched between ball and block')

def magnet_glow():
    defs = rad('glow', [(0, '#7aa8ff', 0.6), (60, '#4a78ff', 0.3), (100, '#4a78ff', 0)])
    s = ellipse(110, 30, 110, 30, 'url(#glow)')
    arcs = ('M20 40 C12 22 26 8 48 10 M32 38 C28 26 36 19 50 20 '
            'M200 40 C208 22 194 8 172 10 M188 38 C192 26 184 19 170 20')
    s += path(arcs, 'none', ' stroke="#d4e2ff" stroke-width="2.6" stroke-linecap="round" stroke-dasharray="6 5" opacity="0.85"')
    for x, y, r in ((60, 8, 2.4), (160, 8, 2.4), (110, 5, 2), (84, 12, 1.6), (136, 12, 1.6)):
        s += circle(x, y, r, '#ffffff', ' opacity="0.85"')
    return doc(220, 60, defs, s, 'magnet field round the paddle (the paddle sits in the middle)')

def flame():
    # Tongues hook the same way round, so the fire seems to spin; the middle is left open, so the
    # ring works drawn under the ball or over it.
    defs = rad('glow', [(0, '#ff9a2a', 0), (50, '#ff9a2a', 0), (68, '#ff7a10', 0.55), (100, '#ff4a10', 0)])
    s = circle(24, 24, 24, 'url(#glow)')

    def tongues(n, r0, lengths, spread, turn, curl, fill):
        out = ''
        for i in range(n):
            a = math.radians(turn + i * 360.0 / n)
            r1 = lengths[i % len(lengths)]
            p = lambda r, b: (24 + r * math.cos(b), 24 + r * math.sin(b))
            b1, b2 = p(r0, a - spread), p(r0, a + spread)
            tip = p(r1, a + curl)
            c1 = p(r0 + (r1 - r0) * 0.55, a - spread * 0.7 + curl * 0.2)
            c2 = p(r0 + (r1 - r0) * 0.5, a + spread * 1.25 + curl * 0.55)
            out += path('M%s %s Q%s %s %s %s Q%s %s %s %s Z' % (f(b1[0]), f(b1[1]), f(c1[0]), f(c1[1]), f(tip[0]),
                                                              f(tip[1]), f(c2[0]), f(c2[1]), f(b2[0]), f(b2[1])), fill)
        return out
    s += tongues(8, 12, (23.8, 20.5, 22.5, 19.5), math.radians(26), -90, math.radians(26), '#e8320f')
    s += tongues(8, 12, (20.5, 18, 19.5, 17.5), math.radians(22), -68, math.radians(24), '#ff8a14')
    s += tongues(8, 12, (17.5, 16, 17, 15.5), math.radians(18), -46, math.radians(20), '#ffd040')
    return doc(48, 48, defs, s, 'fire round the fire ball (the ball fills the open middle, two thirds of this size)')

def spark():
    defs = rad('g', [(0, '#ffffff'), (35, '#ffffff', 0.7), (100, '#ffffff', 0)])
    s = circle(8, 8, 8, 'url(#g)')
    s += '  <polygon points="%s" fill="#ffffff"/>\n' % star_points(8, 8, 7.8, 1.5, n=4, rot=-90)
    s += circle(8, 8, 2.6, '#ffffff')
    return doc(16, 16, defs, s, 'spark of a burst: white, tinted to the colour of what broke')

def wall_spark():
    defs = rad('g', [(0, '#ffffff', 0.95), (40, '#bff4ff', 0.5), (100, '#7fe4ff', 0)])
    s = circle(16, 16, 16, 'url(#g)')
    rays = ''
    for i in range(10):
        a = math.radians(i * 36 + 8)
        r1 = 15 if i % 2 == 0 else 10.5
        rays += 'M%s %s L%s %s ' % (f(16 + 5 * math.cos(a)), f(16 + 5 * math.sin(a)),
                                    f(16 + r1 * math.cos(a)), f(16 + r1 * math.sin(a)))
    s += path(rays.strip(), 'none', stroke('#e6fbff', 2.2))
    s += circle(16, 16, 4.2, '#ffffff')
    return doc(32, 32, defs, s, 'spark where the ball meets a wall')

def puff():
    defs = rad('g', [(0, '#ffffff', 0.95), (60, '#ffffff', 0.6), (100, '#ffffff', 0)])
    s = ''
    for cx, cy, r in ((16, 18, 11), (10, 13, 7.5), (22, 12, 8), (9, 21, 6.5), (23, 21, 7)):
        s += circle(cx, cy, r, 'url(#g)')
    return doc(32, 32, defs, s, 'puff of smoke for a defeat: white, tinted where it is used')

def ring():
    s = circle(32, 32, 28, 'none', ' stroke="#ffffff" stroke-width="5" opacity="0.9"')
    s += circle(32, 32, 22, 'none', ' stroke="#ffffff" stroke-width="2" opacity="0.45"')
    s += circle(32, 32, 30.5, 'none', ' stroke="#ffffff" stroke-width="1.5" opacity="0.35"')
    return doc(64, 64, '', s, 'shock ring for bursts: white, grows and fades')

# ---------------------------------------------------------------- boss (parts of one 252 x 252 frame)

# Each part is drawn in the shared frame and saved with its own box: where it sits and the point it
# turns about when the skeleton moves it. Drawn back to front in this order.
BOSS_FRAME = 252
BOSS_PARTS = [
    # name, box (x, y, w, h) in the frame, pivot in the frame
    ('boss_arm_l', (0, 116, 88, 128), (76, 134)),
    ('boss_arm_r', (164, 116, 88, 128), (176, 134)),
    ('boss_body', (38, 106, 176, 146), (126, 240)),
    ('boss_horn_l', (22, 0, 86, 70), (94, 52)),
    ('boss_horn_r', (144, 0, 86, 70), (158, 52)),
    ('boss_head', (30, 28, 192, 124), (126, 140)),
]

SKIN = [(0, '#ff6a5c'), (55, '#c8202e'), (100, '#6e0a22')]
INK = '#3c0512'

def boss_defs():
    d = rad('skin', SKIN, cx='45%', cy='35%', r='70%')
    d += lin('limb', [(0, '#ff5a4c'), (55, '#b81a2a'), (100, '#640a1e')], x1='0%', y1='0%', x2='100%', y2='100%')
    d += lin('hide', [(0, '#e0323a'), (60, '#9a1226'), (100, '#5a0818')])
    d += lin('belly', [(0, '#ffd0a0'), (100, '#e07848')])
    d += lin('horn', [(0, '#fff6dc'), (100, '#b89a62')])
    d += rad('eye', [(0, '#ffffff'), (30, '#fff59a'), (100, '#ffb000')], cx='40%', cy='35%', r='70%')
    d += lin('claw', [(0, '#4a2a30'), (100, '#140408')])
    d += lin('band', [(0, '#ffe27a'), (100, '#c07800')])
    return d

def boss_arm():
    s = path('M84 120 C54 117 18 138 12 166 C9 182 12 196 15 207 L44 207 C42 196 40 186 42 174 '
             'C45 160 62 150 86 148 Z', 'url(#limb)', ' stroke="%s" stroke-width="2.4" stroke-linejoin="round"' % INK)
    s += path('M66 124 C44 128 26 142 20 164', 'none', stroke('#ff9a8a', 3.2, ' opacity="0.65"'))
    s += path('M30 158 C34 150 42 146 50 146', 'none', stroke(INK, 2, ' opacity="0.5"'))
    s += rect(14, 196, 32, 11, 4, 'url(#band)', ' stroke="%s" stroke-width="1.8" transform="rotate(5 30 201)"' % INK)
    s += circle(29, 219, 15, 'url(#skin)', ' stroke="%s" stroke-width="2.4"' % INK)
    for x, y, r in ((16, 228, -20), (27, 233, 0), (39, 230, 20)):
        s += path('M%s %s L%s %s L%s %s Z' % (f(x - 4.5), f(y - 3), f(x + 4.5), f(y - 3), f(x), f(y + 9)),
                  'url(#claw)', ' stroke="#0a0204" stroke-width="1" stroke-linejoin="round" transform="rotate(%d %s %s)"' % (r, f(x), f(y)))
    s += ellipse(24, 213, 5, 3, '#ffffff', ' opacity="0.45" transform="rotate(-30 24 213)"')
    return s

def boss_body():
    s = path('M76 122 C100 109 152 109 176 122 C196 134 202 168 198 204 C194 230 178 240 126 240 '
             'C74 240 58 230 54 204 C50 168 56 134 76 122 Z', 'url(#hide)',
             ' stroke="%s" stroke-width="2.6" stroke-linejoin="round"' % INK)
    s += ellipse(126, 186, 43, 42, 'url(#belly)', ' stroke="#7a2a18" stroke-width="2"')
    s += path('M92 172 Q126 182 160 172 M90 192 Q126 202 162 192 M97 212 Q126 220 155 212', 'none',
              ' stroke="#b0502e" stroke-width="2.2" stroke-linecap="round" opacity="0.8"')
    s += path('M72 128 C86 118 106 115 126 115', 'none', stroke('#ff8a7a', 3.5, ' opacity="0.6"'))
    for x in (96, 156):
        s += ellipse(x, 240, 24, 9, 'url(#limb)', ' stroke="%s" stroke-width="2.4"' % INK)
        for dx in (-14, -2, 10):
            s += path('M%s 244 L%s 250 L%s 244 Z' % (f(x + dx), f(x + dx + 2.5), f(x + dx + 5)), '#f6ead0',
                      ' stroke="#0a0204" stroke-width="0.8" stroke-linejoin="round"')
    for x, sgn in ((78, -1), (174, 1)):
        s += path('M%s 122 L%s 108 L%s 126 Z' % (f(x - 8 * sgn), f(x + 6 * sgn), f(x + 10 * sgn)), 'url(#horn)',
                  ' stroke="#5a3d17" stroke-width="1.6" stroke-linejoin="round"')
    return s

def boss_horn():
    d = 'M86 62 C62 56 36 40 30 4 C50 22 72 30 106 40 Z'
    s = path(d, 'url(#horn)', ' stroke="#5a3d17" stroke-width="2.4" stroke-linejoin="round"')
    s += path('M44 28 C50 26 54 22 55 18 M56 40 C63 38 68 33 68 28 M70 50 C78 48 82 42 83 36', 'none',
              stroke('#a88650', 2.4, ' opacity="0.9"'))
    s += path('M34 10 C40 24 52 32 70 40', 'none', stroke('#ffffff', 2.2, ' opacity="0.55"'))
    return s

def boss_head():
    s = ''
    for sgn in (-1, 1):
        ear = 'M64 84 L32 66 L60 110 Z' if sgn < 0 else 'M188 84 L220 66 L192 110 Z'
        s += path(ear, 'url(#limb)', ' stroke="%s" stroke-width="2.4" stroke-linejoin="round"' % INK)
    s += path('M126 32 C172 32 198 60 198 96 C198 128 172 148 126 148 C80 148 54 128 54 96 C54 60 80 32 126 32 Z',
              'url(#skin)', ' stroke="%s" stroke-width="2.8"' % INK)
    s += ellipse(104, 50, 20, 8, '#ffffff', ' opacity="0.35" transform="rotate(-12 104 50)"')
    s += path('M76 76 L112 90 L110 102 L82 94 Z M176 76 L140 90 L142 102 L170 94 Z', 'url(#eye)',
              ' stroke="%s" stroke-width="2.4" stroke-linejoin="round"' % INK)
    s += path('M98 89 L101 100 M154 89 L151 100', 'none', stroke('#2a0208', 4))
    s += path('M70 70 L116 88 M182 70 L136 88', 'none', stroke(INK, 7))
    s += path('M118 108 L121 114 M134 108 L131 114', 'none', stroke(INK, 3))
    s += path('M84 118 C100 132 152 132 168 118 L162 136 C146 148 106 148 90 136 Z', INK)
    s += path('M94 122 L99 134 L104 125.5 Z M148 125.5 L153 134 L158 122 Z', '#fff6dc',
              ' stroke="#5a3d17" stroke-width="0.8" stroke-linejoin="round"')
    s += path('M112 140 L116 134 L120 140.5 Z M132 140.5 L136 134 L140 140 Z', '#fff6dc')
    return s

def boss_eyes_dead():
    s = path('M76 76 L112 90 L110 102 L82 94 Z M176 76 L140 90 L142 102 L170 94 Z', '#6a0a1a',
             ' stroke="%s" stroke-width="2.4" stroke-linejoin="round"' % INK)
    x = 'M86 80 L102 98 M102 80 L86 98 M150 80 L166 98 M166 80 L150 98'
    s += path(x, 'none', stroke(INK, 6.5))
    s += path(x, 'none', stroke('#ffd84a', 2.6))
    return s

def boss_part_shapes(name):
    if name == 'boss_arm_l':
        return boss_arm()
    if name == 'boss_arm_r':
        return mirrored(BOSS_FRAME, boss_arm().rstrip('\n'))
    if name == 'boss_body':
        return boss_body()
    if name == 'boss_horn_l':
        return boss_horn()
    if name == 'boss_horn_r':
        return mirrored(BOSS_FRAME, boss_horn().rstrip('\n'))
    if name == 'boss_head':
        return boss_head()
    raise ValueError(name)

def part_svg(box, pivot, shapes, defs, comment, frame):
    x, y, w, h = box
    body = group('translate(%s %s)' % (f(-x), f(-y)), shapes.rstrip('\n'))
    note = '%s; sits at (%s, %s) in the %s frame, turns about (%s, %s) of it' % (
        comment, f(x), f(y), frame, f(pivot[0]), f(pivot[1]))
    return doc(w, h, defs, body, note)

def boss():
    for name, box, pivot in BOSS_PARTS:
        write('boss/%s.svg' % name, part_svg(box, pivot, boss_part_shapes(name), boss_defs(),
                                             'boss part %s' % name[5:], '252 x 252 boss'))
    # drawn over the head on the final hit
    head_box = dict((n, b) for n, b, _ in BOSS_PARTS)['boss_head']
    write('boss/boss_eyes_dead.svg', part_svg(head_box, (126, 140), boss_eyes_dead(), '',
                                              'boss overlay: eyes on defeat, same box as the head', '252 x 252 boss'))
    write('boss/healthbar_frame.svg', healthbar_frame())
    write('boss/healthbar_fill.svg', healthbar_fill())

def healthbar_frame():
    defs = lin('frame', [(0, '#8a4a58'), (45, '#4a1622'), (100, '#24070e')])
    defs += lin('track', [(0, '#0a0205'), (100, '#2a0a12')])
    s = rect(0.5, 0.5, 199, 19, 9.5, 'url(#frame)', ' stroke="#14030a" stroke-width="1"')
    s += rect(3, 3, 194, 14, 7, 'url(#track)')
    s += rect(8, 1.3, 184, 1.4, 0.7, '#ffffff', ' opacity="0.35"')
    return doc(200, 20, defs, s, 'boss health bar frame; the fill sits on top inside the 3-unit border')

def healthbar_fill():
    defs = lin('bar', [(0, '#ffb08a'), (35, '#ff3a2a'), (100, '#a0001a')])
    defs += lin('gloss', [(0, '#ffffff', 0.7), (100, '#ffffff', 0)])
    s = rect(3, 3, 194, 14, 7, 'url(#bar)')
    s += rect(7, 4, 186, 5, 2.5, 'url(#gloss)')
    s += rect(6, 13.5, 188, 2, 1, '#5a0010', ' opacity="0.45"')
    return doc(200, 20, defs, s, 'boss health bar fill, cropped from the right as the boss is hurt')

# ---------------------------------------------------------------- character (parts of one 200 x 240 frame)

CHAR_FRAME = '200 x 240 character'
CHAR_PARTS = [
    ('arm_l', (22, 132, 58, 78), (70, 146)),
    ('arm_r', (120, 132, 58, 78), (130, 146)),
    ('body', (54, 124, 92, 116), (100, 236)),
    ('head', (24, 0, 152, 150), (100, 140)),
]
# face overlays share the head's box, so they are placed exactly where the head is
CHAR_FACE = ['eyes_open', 'eyes_closed', 'eyes_happy', 'eyes_dizzy',
             'mouth_idle', 'mouth_clear', 'mouth_fail', 'mouth_shock']

SUIT = '#2f6fe0'

def char_defs():
    d = lin('suit', [(0, '#6fa8ff'), (50, SUIT), (100, '#173a8a')])
    d += lin('trim', [(0, '#ffd08a'), (45, '#ff8a2a'), (100, '#c9440f')])
    d += rad('face', [(0, '#fff0e0'), (60, '#ffd2ad'), (100, '#e8a67a')], cx='45%', cy='40%', r='65%')
    d += rad('helmet', [(0, '#ffffff'), (55, '#dfe8f4'), (100, '#8fa2bf')], cx='40%', cy='30%', r='75%')
    d += rad('bulb', [(0, '#fffbe0'), (45, '#ffc040'), (100, '#ff6a00')], cx='40%', cy='35%', r='70%')
    d += lin('glove', [(0, '#ffffff'), (100, '#b8c4d6')])
    d += lin('gold', [(0, '#fff6b0'), (50, '#ffd524'), (100, '#e08a00')])
    return d

CH_INK = '#1b2b4c'

def char_arm():
    s = path('M76 138 C62 140 50 150 44 166 C40 178 38 188 40 194 L56 196 C56 186 58 178 62 170 '
             'C66 162 72 158 80 156 Z', 'url(#suit)', ' stroke="%s" stroke-width="2.2" stroke-linejoin="round"' % CH_INK)
    s += rect(35, 188, 24, 8, 4, 'url(#trim)', ' stroke="%s" stroke-width="1.6"' % CH_INK)
    s += circle(47, 202, 10, 'url(#glove)', ' stroke="%s" stroke-width="2"' % CH_INK)
    s += ellipse(43, 198, 3.5, 2.2, '#ffffff', ' opacity="0.8" transform="rotate(-30 43 198)"')
    return s

def char_body():
    s = ''
    for x in (70, 104):
        s += rect(x, 200, 26, 26, 6, 'url(#suit)', ' stroke="%s" stroke-width="2.2"' % CH_INK)
        s += path('M%s 238 C%s 226 %s 222 %s 222 C%s 222 %s 226 %s 238 Z' % (
            f(x - 4), f(x - 4), f(x + 2), f(x + 13), f(x + 24), f(x + 30), f(x + 30)), 'url(#trim)',
            ' stroke="%s" stroke-width="2.2" stroke-linejoin="round"' % CH_INK)
    s += path('M66 142 C66 132 80 128 100 128 C120 128 134 132 134 142 L138 196 C138 206 130 210 120 210 '
              'H80 C70 210 62 206 62 196 Z', 'url(#suit)', ' stroke="%s" stroke-width="2.4" stroke-linejoin="round"' % CH_INK)
    s += path('M80 130 L100 146 L120 130', 'none', stroke('#ff8a2a', 5))
    s += rect(62, 190, 76, 9, 4, 'url(#trim)', ' stroke="%s" stroke-width="1.8"' % CH_INK)
    s += rect(95, 189.5, 10, 10, 2, 'url(#gold)', ' stroke="%s" stroke-width="1.4"' % CH_INK)
    s += '  <polygon points="%s" fill="url(#gold)" stroke="#a85a00" stroke-width="1.4" stroke-linejoin="round"/>\n' % \
        star_points(100, 168, 12, 5.2)
    s += path('M72 144 C72 138 80 134 90 133', 'none', stroke('#ffffff', 2.6, ' opacity="0.5"'))
    return s

def char_head():
    s = path('M100 16 V8', 'none', stroke(CH_INK, 3.4))
    s += circle(100, 8.5, 6.5, 'url(#bulb)', ' stroke="#a84400" stroke-width="1.6"')
    for cx in (40, 160):
        s += ellipse(cx, 86, 13, 16, 'url(#suit)', ' stroke="%s" stroke-width="2.2"' % CH_INK)
    s += circle(100, 80, 62, 'url(#helmet)', ' stroke="%s" stroke-width="2.6"' % CH_INK)
    s += path('M52 46 C66 28 82 20 100 20 C118 20 134 28 148 46 L136 54 C126 42 114 36 100 36 '
              'C86 36 74 42 64 54 Z', 'url(#suit)', ' stroke="%s" stroke-width="1.8" stroke-linejoin="round"' % CH_INK)
    s += '  <polygon points="%s" fill="url(#gold)" stroke="#a85a00" stroke-width="1.2" stroke-linejoin="round"/>\n' % \
        star_points(100, 29, 7, 3)
    s += ellipse(100, 90, 47, 43, 'url(#face)', ' stroke="%s" stroke-width="2.4"' % CH_INK)
    s += ellipse(70, 106, 8, 5, '#ff7a8a', ' opacity="0.5"')
    s += ellipse(130, 106, 8, 5, '#ff7a8a', ' opacity="0.5"')
    s += ellipse(64, 40, 10, 5, '#ffffff', ' opacity="0.85" transform="rotate(-40 64 40)"')
    return s

def char_face(name):
    if name == 'eyes_open':
        s = ''
        for x in (82, 118):
            s += ellipse(x, 88, 8, 10.5, CH_INK)
            s += circle(x + 2.5, 84, 3.2, '#ffffff')
            s += circle(x - 2.5, 93, 1.5, '#ffffff', ' opacity="0.8"')
        return s
    if name == 'eyes_closed':
        return path('M73 90 Q82 96 91 90 M109 90 Q118 96 127 90', 'none', stroke(CH_INK, 3.4))
    if name == 'eyes_happy':
        return path('M73 92 Q82 80 91 92 M109 92 Q118 80 127 92', 'none', stroke(CH_INK, 3.8))
    if name == 'eyes_dizzy':
        return path('M75 82 L89 96 M89 82 L75 96 M111 82 L125 96 M125 82 L111 96', 'none', stroke(CH_INK, 3.6))
    if name == 'mouth_idle':
        return path('M91 110 Q100 117 109 110', 'none', stroke(CH_INK, 3))
    if name == 'mouth_clear':
        s = path('M84 106 Q100 109 116 106 Q114 124 100 125 Q86 124 84 106 Z', '#7a1a2a',
                 ' stroke="%s" stroke-width="2.2" stroke-linejoin="round"' % CH_INK)
        s += path('M90 119 Q100 113 110 119 Q106 124 100 124 Q94 124 90 119 Z', '#ff7a8a')
        s += path('M87 107.5 Q100 110 113 107.5 L112 111 Q100 113 88 111 Z', '#ffffff')
        return s
    if name == 'mouth_fail':
        s = path('M89 118 Q94 111 100 114 Q106 111 111 118', 'none', stroke(CH_INK, 3))
        s += path('M127 98 C124 104 126 108 129 108 C132 108 134 104 127 98 Z', '#6ac8ff',
                  ' stroke="#1b5a9a" stroke-width="1"')
        return s
    if name == 'mouth_shock':
        return ellipse(100, 114, 6.5, 8, '#7a1a2a', ' stroke="%s" stroke-width="2.2"' % CH_INK)
    raise ValueError(name)

def char_part_shapes(name):
    if name == 'arm_l':
        return char_arm()
    if name == 'arm_r':
        return mirrored(200, char_arm().rstrip('\n'))
    if name == 'body':
        return char_body()
    if name == 'head':
        return char_head()
    raise ValueError(name)

def character():
    for name, box, pivot in CHAR_PARTS:
        write('character/%s.svg' % name, part_svg(box, pivot, char_part_shapes(name), char_defs(),
                                                  'character part %s' % name, CHAR_FRAME))
    head_box, head_pivot = [(b, p) for n, b, p in CHAR_PARTS if n == 'head'][0]
    for name in CHAR_FACE:
        write('character/%s.svg' % name, part_svg(head_box, head_pivot, char_face(name), '',
                                                  'character face %s, same box as the head' % name, CHAR_FRAME))

def play_art():
    for name, base in DROPS:
        write('drops/drop_%s.svg' % name, drop_svg(name, base))
    write('items/missile_shot.svg', missile_shot())
    write('effects/laser_beam.svg', laser_beam())
    write('effects/laser_head.svg', laser_head())
    write('effects/laser_charge.svg', laser_charge())
    write('effects/shield.svg', shield())
    write('obstacles/lamp_off.svg', lamp(False))
    write('obstacles/lamp_on.svg', lamp(True))
    write('obstacles/relic.svg', relic())
    write('obstacles/spawner.svg', spawner())
    write('obstacles/mob.svg', mob())
    boss()
    write('effects/lightning_bolt.svg', lightning_bolt())
    write('effects/magnet_glow.svg', magnet_glow())
    write('effects/flame.svg', flame())
    write('effects/spark.svg', spark())
    write('effects/wall_spark.svg', wall_spark())
    write('effects/puff.svg', puff())
    write('effects/ring.svg', ring())
    character()

def everything():
    blocks()
    write('board_background.svg', board_background())
    write('header_background.svg', header_background())
    write('control_strip.svg', control_strip())
    write('ball.svg', ball())
    write('paddle.svg', paddle())
    write('life.svg', life())
    write('coin.svg', coin())
    write('star_on.svg', star(True))
    write('star_off.svg', star(False))
    for k in range(1, 8):
        write('missions/mission_%d.svg' % k, mission(k))
    for n in ('bigball', 'fireball', 'lightningball', 'missile'):
        write('items/item_%s.svg' % n, item(n))
    write('ui/gauge_frame.svg', gauge_frame())
    write('ui/gauge_fill.svg', gauge_fill())
    write('ui/button_round.svg', button_round())
    write('ui/starchest/chest.svg', star_chest())
    map_frames()
    play_art()

if __name__ == '__main__':
    everything()
