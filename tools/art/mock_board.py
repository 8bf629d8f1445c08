#!/usr/bin/env python3
"""Writes layouts for tools/art/compose.cpp: the boss and the character assembled from their parts,
and a mock of the smallest board (13 x 19) with every play piece on it, to judge the art in place.

  python3 tools/art/mock_board.py OUTDIR
  SDL_VIDEODRIVER=dummy /tmp/compose OUTDIR/board.txt board.png --root content --scale 0.6
"""
import math, os, random, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate_art as art  # noqa: E402  (part boxes and the block colours)

HEADER = 190
BOARD_H = 1334 - HEADER
TOP_WALL = 1040          # board-local, y up from the bottom edge
PADDLE_LINE = 0.22 * BOARD_H


def boss_lines(x0, y0, k, dead=False):
    """The boss with its frame's top-left corner at (x0, y0), scaled by k."""
    out = []
    for name, (bx, by, bw, bh), _ in art.BOSS_PARTS:
        out.append('image art/boss/%s.svg %.1f %.1f %.1f %.1f' % (name, x0 + bx * k, y0 + by * k, bw * k, bh * k))
        if dead and name == 'boss_head':
            out.append('image art/boss/boss_eyes_dead.svg %.1f %.1f %.1f %.1f' % (x0 + bx * k, y0 + by * k, bw * k, bh * k))
    return out


def character_lines(x0, y0, k, eyes, mouth, arm_rot=0):
    out = []
    head = None
    for name, (bx, by, bw, bh), (px, py) in art.CHAR_PARTS:
        rot = ''
        if name in ('arm_l', 'arm_r') and arm_rot:
            sgn = 1 if name == 'arm_l' else -1
            rot = ' rot=%d pivot=%.1f,%.1f' % (sgn * arm_rot, (px - bx) * k, (py - by) * k)
        out.append('image art/character/%s.svg %.1f %.1f %.1f %.1f%s' % (name, x0 + bx * k, y0 + by * k, bw * k, bh * k, rot))
        if name == 'head':
            head = (bx, by, bw, bh)
    bx, by, bw, bh = head
    for face in (eyes, mouth):
        out.append('image art/character/%s.svg %.1f %.1f %.1f %.1f' % (face, x0 + bx * k, y0 + by * k, bw * k, bh * k))
    return out


def assembly():
    lines = ['canvas 1040 300 1b1f4d']
    lines += boss_lines(10, 24, 1.0)
    lines += boss_lines(280, 24, 1.0, dead=True)
    lines += character_lines(540, 30, 1.0, 'eyes_open', 'mouth_idle')
    lines += character_lines(740, 30, 1.0, 'eyes_happy', 'mouth_clear', arm_rot=110)
    return lines


def faces():
    lines = ['canvas 1640 260 1b1f4d']
    pairs = [('eyes_open', 'mouth_idle'), ('eyes_closed', 'mouth_idle'), ('eyes_happy', 'mouth_clear'),
             ('eyes_open', 'mouth_fail'), ('eyes_dizzy', 'mouth_shock'), ('eyes_open', 'mouth_shock'),
             ('eyes_closed', 'mouth_fail'), ('eyes_happy', 'mouth_idle')]
    for i, (e, m) in enumerate(pairs):
        lines += character_lines(10 + i * 204, 10, 1.0, e, m)
    return lines


def board():
    rnd = random.Random(4)
    k = 0.687                       # the 13 x 19 board's scale
    cw, ch = 84 * k, 42 * k
    top = HEADER + (BOARD_H - TOP_WALL)   # canvas y of the top wall

    def cell(c, r):
        return c * cw, top + r * ch

    L = ['canvas 750 1334 0b0c16',
         'image art/board_background.svg 0 %d 750 %d' % (HEADER, BOARD_H),
         'image art/header_background.svg 0 0 750 %d' % HEADER,
         'image art/control_strip.svg 0 1224 750 110']
    taken = set()
    big = []
    # boss: 3 x 6 cells from column 5
    for c in range(5, 8):
        for r in range(0, 6):
            taken.add((c, r))
    for c, r, kind in ((1, 7, 'lamp_on'), (11, 7, 'lamp_off'), (3, 3, 'relic'), (9, 3, 'relic'),
                       (0, 12, 'spawner'), (12, 12, 'spawner'), (6, 9, 'lamp_on'), (4, 9, 'lamp_off')):
        taken.add((c, r))
        taken.add((c, r + 1))
        big.append((c, r, kind))
    names = [n for n, *_ in art.COLOURS]
    for r in range(0, 15):
        for c in range(13):
            if (c, r) in taken or (r in (6, 11) and c % 4 == 1):
                continue
            if r >= 12 and c in (4, 5, 6, 7, 8):
                continue
            colour = names[(c + r * 2) % len(names)]
            hp = 1 + (c * 7 + r * 3) % 4
            kind = 'move' if (r == 14 and c % 3 == 0) else 'normal'
            if r == 6 and c in (0, 12):
                L.append('image art/blocks/barricade.svg %.1f %.1f %.1f %.1f' % (*cell(c, r), cw, ch))
                continue
            L.append('image art/blocks/%s_%s_%d.svg %.1f %.1f %.1f %.1f' % (kind, colour, hp, *cell(c, r), cw, ch))
    for c, r, kind in big:
        L.append('image art/obstacles/%s.svg %.1f %.1f %.1f %.1f' % (kind, *cell(c, r), cw, 2 * ch))
    bx, by = cell(5, 0)
    L += boss_lines(bx, by, k)
    L.append('image art/boss/healthbar_frame.svg %.1f %.1f %.1f %.1f' % (bx + 126 * k - 100 * k, by - 18, 200 * k, 20 * k))
    L.append('image art/boss/healthbar_fill.svg %.1f %.1f %.1f %.1f fillh=0.62' % (bx + 126 * k - 100 * k, by - 18,
                                                                                   200 * k * 0.62, 20 * k))
    # mobs fanned out below the boss
    for i, (mx, my) in enumerate(((170, 600), (250, 660), (330, 700), (420, 690), (500, 650), (580, 610), (120, 760))):
        L.append('image art/obstacles/mob.svg %.1f %.1f %.1f %.1f' % (mx, my, 56 * k, 56 * k))
    # drops falling
    drops = [n for n, _ in art.DROPS]
    for i, n in enumerate(drops):
        x = 30 + (i % 7) * 100
        y = 820 + (i // 7) * 70 + (i % 3) * 14
        L.append('image art/drops/drop_%s.svg %.1f %.1f %.1f %.1f' % (n, x, y, 64 * k, 40 * k))
    for x, y in ((150, 960), (190, 930), (600, 980), (640, 950)):
        L.append('image art/coin.svg %.1f %.1f %.1f %.1f' % (x, y, 40 * k, 40 * k))
    # paddle with magnet glow, the laser shot and missiles
    py = 1334 - PADDLE_LINE
    px = 460
    L.append('image art/effects/shield.svg 0 %.1f 750 %.1f' % (py + 60, 24 * k))
    L.append('image art/effects/magnet_glow.svg %.1f %.1f %.1f %.1f' % (px - 110 * k, py - 30 * k, 220 * k, 60 * k))
    beam_top = top + 15 * ch
    L.append('image art/effects/laser_beam.svg %.1f %.1f %.1f %.1f' % (px - 12 * k, beam_top, 24 * k, py - beam_top))
    L.append('image art/effects/laser_head.svg %.1f %.1f %.1f %.1f' % (px - 24 * k, beam_top - 24 * k, 48 * k, 48 * k))
    L.append('image art/paddle.svg %.1f %.1f %.1f %.1f' % (px - 90 * k, py - 18 * k, 180 * k, 36 * k))
    L.append('image art/effects/laser_charge.svg %.1f %.1f %.1f %.1f' % (px - 32 * k, py - 40 * k, 64 * k, 64 * k))
    for mx, my in ((px - 50, 930), (px + 40, 880)):
        L.append('image art/items/missile_shot.svg %.1f %.1f %.1f %.1f' % (mx, my, 16 * k, 40 * k))
    # a fire ball and a lightning ball with its strike
    L.append('image art/effects/flame.svg %.1f %.1f %.1f %.1f' % (300 - 24 * k, 560 - 24 * k, 48 * k, 48 * k))
    L.append('image art/ball.svg %.1f %.1f %.1f %.1f' % (300 - 16 * k, 560 - 16 * k, 32 * k, 32 * k))
    bx2, by2 = 620, 700
    tx, ty = cell(10, 9)
    tx += cw / 2
    ty += ch / 2
    length = math.hypot(tx - bx2, ty - by2)
    ang = math.degrees(math.atan2(ty - by2, tx - bx2)) - 90
    L.append('image art/effects/lightning_bolt.svg %.1f %.1f %.1f %.1f rot=%.1f pivot=%.1f,0' % (
        bx2 - 16 * k, by2, 32 * k, length, ang, 16 * k))
    L.append('image art/ball.svg %.1f %.1f %.1f %.1f tint=d8c8ff' % (bx2 - 16 * k, by2 - 16 * k, 32 * k, 32 * k))
    # bursts: sparks tinted to the broken block's colour, a wall spark, a mob defeat
    for cxy, colour in (((90, 520), 'e8302f'), ((700, 470), '2361e3'), ((260, 430), 'f8d21c')):
        for i in range(9):
            a = rnd.uniform(0, 2 * math.pi)
            d = rnd.uniform(6, 30)
            s = rnd.uniform(10, 18)
            L.append('image art/effects/spark.svg %.1f %.1f %.1f %.1f tint=%s alpha=%.2f' % (
                cxy[0] + d * math.cos(a) - s / 2, cxy[1] + d * math.sin(a) - s / 2, s, s, colour, rnd.uniform(0.6, 1)))
    L.append('image art/effects/wall_spark.svg %.1f %.1f 26 26' % (-10, 640))
    L.append('image art/effects/ring.svg 372 596 50 50 tint=8fd447 alpha=0.7')
    L.append('image art/effects/puff.svg 380 604 34 34 tint=b8ff7a alpha=0.8')
    # the character as it might stand in the header
    L += character_lines(652, 70, 0.42, 'eyes_open', 'mouth_idle')
    return L


def effects():
    """Close-up of the small effects at board scale, to be rendered enlarged."""
    k = 0.687
    L = ['canvas 300 200 0b0c16', 'image art/board_background.svg -200 -300 750 1144']
    for i, colour in enumerate(('red', 'yellow', 'blue', 'green')):
        L.append('image art/blocks/normal_%s_2.svg %.1f 10 %.1f %.1f' % (colour, 10 + i * 84 * k, 84 * k, 42 * k))
    L.append('image art/effects/flame.svg %.1f %.1f %.1f %.1f' % (60 - 24 * k, 100 - 24 * k, 48 * k, 48 * k))
    L.append('image art/ball.svg %.1f %.1f %.1f %.1f' % (60 - 16 * k, 100 - 16 * k, 32 * k, 32 * k))
    L.append('image art/effects/flame.svg %.1f %.1f %.1f %.1f' % (110 - 36 * k, 100 - 36 * k, 72 * k, 72 * k))
    L.append('image art/ball.svg %.1f %.1f %.1f %.1f' % (110 - 24 * k, 100 - 24 * k, 48 * k, 48 * k))
    L.append('image art/ball.svg %.1f %.1f %.1f %.1f tint=ffc080' % (60 - 16 * k, 160 - 16 * k, 32 * k, 32 * k))
    L.append('image art/effects/flame.svg %.1f %.1f %.1f %.1f' % (60 - 24 * k, 160 - 24 * k, 48 * k, 48 * k))
    L.append('image art/ball.svg %.1f %.1f %.1f %.1f' % (110 - 16 * k, 160 - 16 * k, 32 * k, 32 * k))
    L.append('image art/effects/flame.svg %.1f %.1f %.1f %.1f' % (110 - 24 * k, 160 - 24 * k, 48 * k, 48 * k))
    L.append('image art/effects/lightning_bolt.svg %.1f 25 %.1f 140' % (180 - 16 * k, 32 * k))
    L.append('image art/ball.svg %.1f %.1f %.1f %.1f tint=d8c8ff' % (180 - 16 * k, 165 - 16 * k, 32 * k, 32 * k))
    rnd = random.Random(2)
    for i in range(10):
        a = rnd.uniform(0, 2 * math.pi)
        d = rnd.uniform(4, 22)
        s = rnd.uniform(8, 14)
        L.append('image art/effects/spark.svg %.1f %.1f %.1f %.1f tint=e8302f alpha=%.2f' % (
            240 + d * math.cos(a) - s / 2, 60 + d * math.sin(a) - s / 2, s, s, rnd.uniform(0.6, 1)))
    L.append('image art/effects/wall_spark.svg -11 120 22 22')
    L.append('image art/effects/ring.svg 220 110 44 44 tint=8fd447 alpha=0.7')
    L.append('image art/effects/puff.svg 226 116 32 32 tint=b8ff7a alpha=0.8')
    L.append('image art/obstacles/mob.svg 265 150 %.1f %.1f' % (56 * k, 56 * k))
    return L


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else '.'
    os.makedirs(out, exist_ok=True)
    for name, lines in (('assembly', assembly()), ('faces', faces()), ('board', board()), ('effects', effects())):
        with open(os.path.join(out, name + '.txt'), 'w') as fh:
            fh.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
