#!/usr/bin/env python3
"""Cuts the game's fonts down to the characters it can show: every character
in the content and in the game's sources, plus a fallback range (Latin,
punctuation, currency, arrows and common symbols) for names players type.

    subset_fonts.py OUT_DIR MAIN_FONT EMOJI_FONT SOURCE_DIR...

Writes OUT_DIR/main.ttf and OUT_DIR/emoji.ttf with fonttools' pyftsubset."""
import pathlib
import subprocess
import sys

FALLBACK = [(0x20, 0x7E), (0xA0, 0x24F), (0x2000, 0x206F), (0x20A0, 0x20CF), (0x2100, 0x215F),
            (0x2190, 0x21FF), (0x2200, 0x22FF), (0x25A0, 0x25FF), (0x2600, 0x26FF), (0x2700, 0x27BF),
            (0x3000, 0x303F), (0xFF00, 0xFFEF)]
TEXT_FILES = {".json", ".cpp", ".h", ".md", ".txt"}


def used_characters(roots):
    chars = set()
    for root in roots:
        for path in pathlib.Path(root).rglob("*"):
            if path.is_file() and path.suffix in TEXT_FILES:
                chars.update(path.read_text(encoding="utf-8", errors="ignore"))
    for lo, hi in FALLBACK:
        chars.update(chr(c) for c in range(lo, hi + 1))
    # Variation selectors and the joiner keep emoji sequences whole.
    chars.update(["\u200d", "\ufe0e", "\ufe0f"])
    return "".join(sorted(c for c in chars if ord(c) >= 0x20))


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    text = out / "characters.txt"
    text.write_text(used_characters(sys.argv[4:]), encoding="utf-8")
    common = ["--text-file=" + str(text), "--layout-features=*", "--no-hinting", "--desubroutinize",
              "--notdef-outline", "--name-IDs=*"]
    subprocess.run(["pyftsubset", sys.argv[2], "--font-number=0", "--output-file=" + str(out / "main.ttf")] + common,
                   check=True)
    subprocess.run(["pyftsubset", sys.argv[3], "--output-file=" + str(out / "emoji.ttf")] + common, check=True)


if __name__ == "__main__":
    main()
