#!/usr/bin/env python3
"""Prints every character beyond ASCII that the game can show: those of the text table, the
scenes and the rest of the content, and of the program's own texts (its toasts and stand-ins).
The browser's font is cut down to these plus Latin."""
import pathlib
import sys


def characters(folders):
    found = set()
    for folder in folders:
        for path in sorted(pathlib.Path(folder).rglob("*")):
            if path.suffix not in {".txt", ".json", ".cpp", ".h", ".svg"} or not path.is_file():
                continue
            try:
                text = path.read_text(encoding="utf-8")
            except UnicodeDecodeError as e:
                sys.exit(f"font_characters: {path} is not UTF-8: {e}")
            found.update(c for c in text if ord(c) > 0x7E and c.isprintable())
    return "".join(sorted(found))


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: font_characters.py OUTPUT FOLDER...")
    pathlib.Path(sys.argv[1]).write_text(characters(sys.argv[2:]), encoding="utf-8")
