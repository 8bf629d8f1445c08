#!/usr/bin/python3
"""Web fonts for the browser build, made from the font files the desktop uses.

The Latin and Thai faces are copied as they are. The shared CJK collection
holds one face per region and is too big for a page, so each region's face
(regular and bold) is cut down to the characters the game's texts use, plus
ASCII and Latin-1 for names and numbers.

    tools/web/fonts.py CONTENT_DIR OUT_DIR
"""
import json
import os
import shutil
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection

LATIN = "/usr/share/fonts/truetype/dejavu"
THAI = "/usr/share/fonts/truetype/tlwg"
CJK = "/usr/share/fonts/opentype/noto"
# The collection's faces in the order it holds them.
REGIONS = ["JP", "KR", "SC", "TC", "HK"]


def texts(node):
    if isinstance(node, str):
        yield node
    elif isinstance(node, dict):
        for k, v in node.items():
            yield k
            yield from texts(v)
    elif isinstance(node, list):
        for v in node:
            yield from texts(v)


def characters(content):
    chars = set(chr(c) for c in range(0x20, 0x7F)) | set(chr(c) for c in range(0xA0, 0x100))
    for root, _, files in os.walk(content):
        for name in files:
            if name.endswith(".json"):
                with open(os.path.join(root, name), encoding="utf-8") as f:
                    try:
                        data = json.load(f)
                    except ValueError:
                        continue
                for t in texts(data):
                    chars.update(t)
    return "".join(sorted(chars))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    content, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    for folder, names in ((LATIN, ["DejaVuSans.ttf", "DejaVuSans-Bold.ttf"]), (THAI, ["Loma.ttf", "Loma-Bold.ttf"])):
        for name in names:
            shutil.copyfile(os.path.join(folder, name), os.path.join(out, name))
    text = characters(content)
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    for weight in ("Regular", "Bold"):
        collection = TTCollection(os.path.join(CJK, "NotoSansCJK-%s.ttc" % weight))
        for index, region in enumerate(REGIONS):
            font = collection.fonts[index]
            sub = subset.Subsetter(options)
            sub.populate(text=text)
            sub.subset(font)
            font.save(os.path.join(out, "NotoSansCJK-%s-%s.otf" % (region, weight)))
    print("web fonts: %d characters in %s" % (len(text), out))


if __name__ == "__main__":
    main()
