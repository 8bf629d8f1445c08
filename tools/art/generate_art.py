#!/usr/bin/env python3
"""Writes the Paddle Nova SVG art (hand-tuned shapes, nanosvg-safe subset)."""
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

def mission(kind):
    defs = lin('gloss', [(0, '#ffffff', 0.7), (100, '#ffffff', 0.05)])
    if kind == 1:
        base = '#e8302f'
        defs += lin('mb', [(0, light(base, 0.35)), (50, base), (100, dark(base, 0.25))])
        s = mini_block(4, 18, 56, 28, base)
        return doc(64, 64, defs, s, 'mission: normal blocks')
    if kind == 2:
        base = '#2361e3'
        defs += lin('mb', [(0, light(base, 0.35)), (50, base), (100, dark(base, 0.25))])
        s = path('M3 24 H8 M2 32 H8 M3 40 H8', 'none', stroke('#8fd0ff', 3, ' opacity="0.7"'))
        s += mini_block(11, 18, 50, 28, base)
        d = 'M24 25 L18 32 L24 39 M48 25 L54 32 L48 39'
        s += path(d, 'none', stroke(dark(base, 0.55), 6, ' opacity="0.55"'))
        s += path(d, 'none', stroke('#ffffff', 3.4))
        s += path('M29 32 H43', 'none', ' stroke="#ffffff" stroke-width="2.6" stroke-dasharray="3.5 3" opacity="0.85"')
        return doc(64, 64, defs, s, 'mission: moving blocks')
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
        return doc(64, 64, defs, s, 'mission: relics')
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
        return doc(64, 64, defs, s, 'mission: lamps')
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
        return doc(64, 64, defs, s, 'mission: mob spawners (a portal)')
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
        return doc(64, 64, defs, s, 'mission: the boss')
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
        return doc(64, 64, defs, s, 'mission: mobs')
    raise ValueError(kind)

# ---------------------------------------------------------------- use-items (64 x 64)

def item(name):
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
        return doc(64, 64, defs, s, 'item: big ball')
    if name == 'fireball':
        defs = lin('flame', [(0, '#fff3a0'), (40, '#ffb020'), (100, '#e6320f')], x1='100%', y1='0%', x2='0%', y2='100%')
        defs += rad('core', [(0, '#fffbe0'), (40, '#ffd040'), (80, '#ff6a1a'), (100, '#c2280c')], cx='40%', cy='38%', r='65%')
        s = path('M8 56 C14 38 20 26 40 6 C36 18 42 20 58 10 C50 24 52 30 58 36 C46 36 40 48 34 58 Z', 'url(#flame)',
                 ' stroke="#a3200a" stroke-width="1.6" stroke-linejoin="round"')
        s += path('M18 50 C24 36 32 28 44 18 C42 26 46 28 52 26 C46 34 44 40 32 52 Z', '#fff3a0', ' opacity="0.75"')
        s += circle(24, 42, 15, 'url(#core)', ' stroke="#a3200a" stroke-width="1.6"')
        s += ellipse(19, 36, 5, 3, '#ffffff', ' opacity="0.85" transform="rotate(-35 19 36)"')
        return doc(64, 64, defs, s, 'item: fire ball')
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
        return doc(64, 64, defs, s, 'item: lightning ball')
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
        return doc(64, 64, defs, s, 'item: missile')
    raise ValueError(name)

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

if __name__ == '__main__':
    everything()
