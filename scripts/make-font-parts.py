#!/usr/bin/python3
"""Splits the stamp's faces into parts for the maker, so that the first text
typed fetches a few megabytes, not the whole faces: kana, Latin and the
other symbols of code page 932 first, then the common kanji (JIS level 1),
the rarer ones (level 2), and the NEC and IBM extensions. Only what code page
932 holds is kept: the stamp draws nothing else. Each part keeps the face's
metrics and its hinting (the glyph programs, fpgm, prep, cvt) untouched, so a
glyph drawn from a part is the glyph drawn from the whole face, to the pixel.

  make-font-parts.py OUT_DIR FONT.ttf...

writes OUT_DIR/NAME-N.ttf for each face and part N. The parts follow code
page 932's lead bytes; the maker's core asks for a part by the same rule
(FontPartOf in platform/web/BundledFonts.cpp): the two must agree.
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def cp932(leads):
    """The code points of the double-byte characters with these lead bytes."""
    points = set()
    for lead in leads:
        for trail in list(range(0x40, 0x7F)) + list(range(0x80, 0xFD)):
            try:
                points.add(ord(bytes([lead, trail]).decode('cp932')))
            except UnicodeDecodeError:
                pass
    return points


def single_bytes():
    points = set(range(0x20, 0x7F))
    points.update(ord(bytes([b]).decode('cp932')) for b in range(0xA1, 0xE0))
    return points


# Each character in one part only: code page 932 maps a few characters
# twice (the NEC rows repeat symbols of the first), and they stay in the
# first part that holds them, as the core asks for the first mapping's lead
# byte.
PARTS = [
    single_bytes() | cp932(range(0x81, 0x85)),   # Latin, kana, symbols
    cp932(range(0x88, 0x99)) - cp932([0x98]) | {  # JIS level 1 kanji: 889F to 9872
        ord(bytes([0x98, t]).decode('cp932')) for t in range(0x40, 0x73)},
    (cp932([0x98]) - {ord(bytes([0x98, t]).decode('cp932')) for t in range(0x40, 0x73)})
    | cp932(range(0x99, 0xA0)) | cp932(range(0xE0, 0xEB)),  # level 2
    cp932([0x87]) | cp932([0xED, 0xEE]) | cp932([0xFA, 0xFB, 0xFC]),  # NEC and IBM
]
PARTS = [part - set().union(*PARTS[:n]) for n, part in enumerate(PARTS)]


def main(out_dir, fonts):
    os.makedirs(out_dir, exist_ok=True)
    for path in fonts:
        name = os.path.splitext(os.path.basename(path))[0]
        held = set(TTFont(path).getBestCmap())
        for n, points in enumerate(PARTS, 1):
            points = points & held
            file = f'{name}-{n}.ttf'
            options = subset.Options()
            options.layout_features = []
            options.name_IDs = ['*']
            options.name_languages = ['*']
            options.notdef_outline = True
            options.recalc_bounds = False
            options.recalc_timestamp = False
            options.recalc_average_width = False
            options.prune_unicode_ranges = False
            options.hinting = True
            font = TTFont(path, recalcTimestamp=False)  # the same bytes at every build
            subsetter = subset.Subsetter(options)
            subsetter.populate(unicodes=points)
            subsetter.subset(font)
            font.save(os.path.join(out_dir, file))


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2:])
