#!/usr/bin/env python3
"""Writes content/sprites/guns/<gun>.svg, the picture of each gun on the selection screen: the
gun's own part sprites put together as its rig.json says, at rest, in one SVG."""
import json
import re
from pathlib import Path

CONTENT = Path(__file__).resolve().parent.parent / "content"
SPRITES = CONTENT / "sprites"


def roster_scenes():
    """The gun scenes of the game's roster, content/resources/guns.json."""
    roster = json.loads((CONTENT / "resources" / "guns.json").read_text())
    return [gun["scene"] for gun in roster["guns"]]


def part_svg(sprite):
    text = (SPRITES / f"{sprite}.svg").read_text()
    head = re.search(r"<svg[^>]*>", text)
    w = float(re.search(r'width="([\d.]+)"', head.group(0)).group(1))
    h = float(re.search(r'height="([\d.]+)"', head.group(0)).group(1))
    body = text[head.end():text.rindex("</svg>")]
    return w, h, body


def icon(gun):
    rig = json.loads((SPRITES / gun / "rig.json").read_text())
    ppu = rig.get("pixelsPerUnit", 100)
    seen_variants = set()
    placed = []
    for i, part in enumerate(rig["parts"]):
        if part.get("visible", True) is False:
            continue
        variant = part.get("variant")
        if variant is not None:
            if variant in seen_variants:
                continue
            seen_variants.add(variant)
        w, h, body = part_svg(part["sprite"])
        px, py = part["pivot"]
        x = part["position"][0] * ppu - px * w
        y = -(part["position"][1] * ppu + (1 - py) * h)
        # Ids are per file: each part gets its own prefix so gradients never clash.
        prefix = f"p{i}_"
        body = re.sub(r'id="([^"]+)"', lambda m: f'id="{prefix}{m.group(1)}"', body)
        body = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{prefix}{m.group(1)})", body)
        placed.append((part.get("order", 0), i, x, y, w, h, body))
    left = min(p[2] for p in placed)
    top = min(p[3] for p in placed)
    right = max(p[2] + p[4] for p in placed)
    bottom = max(p[3] + p[5] for p in placed)
    width, height = round(right - left), round(bottom - top)
    out = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="{width}" '
        f'height="{height}" viewBox="0 0 {width} {height}">',
        f"<!-- made by scripts/gun_icons.py from {gun}/rig.json -->",
    ]
    for _, _, x, y, _, _, body in sorted(placed, key=lambda p: (p[0], p[1])):
        out.append(f'<g transform="translate({x - left:.1f} {y - top:.1f})">{body}</g>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main():
    folder = SPRITES / "guns"
    folder.mkdir(exist_ok=True)
    for gun in roster_scenes():
        (folder / f"{gun}.svg").write_text(icon(gun))


if __name__ == "__main__":
    main()
