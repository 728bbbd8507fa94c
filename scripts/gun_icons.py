#!/usr/bin/env python3
"""Writes content/sprites/guns/<gun>.svg, the picture of each gun on the selection screen: the
gun's own part sprites put together as its rig.json says, at rest, in one SVG. Also writes
content/sprites/<gun>/iron_sights.svg, the icon of the optic list's "Iron sight" tile: the gun's
own rear and front sight sprites standing on one rib."""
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


def prefixed(body, prefix):
    """Ids are per file: each part gets its own prefix so gradients never clash."""
    body = re.sub(r'id="([^"]+)"', lambda m: f'id="{prefix}{m.group(1)}"', body)
    return re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{prefix}{m.group(1)})", body)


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
        body = prefixed(body, f"p{i}_")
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


SIGHT_GAP = 14  # between the rear and the front sight, px
RIB_HEIGHT = 10
RIB_OVERHANG = 8  # the rib runs past the sights at both ends
RIB_STYLE = ('fill="#3a3f45" stroke="#16191c" stroke-width="3" stroke-linejoin="round" '
             'stroke-linecap="round"')


def sight_icon(gun):
    """The rear sight (if the gun has one) and the front sight side by side, muzzle to the
    right as the gun is drawn, their feet on a rib like the tiles' other parts."""
    sights = [s for s in ("rear_sight", "front_sight") if (SPRITES / gun / f"{s}.svg").exists()]
    parts = [part_svg(f"{gun}/{s}") for s in sights]
    sight_height = max(h for _, h, _ in parts)
    # A lone bead sits at the muzzle end of a long rib, as on the gun.
    lone_rib = 0 if len(parts) > 1 else 3 * parts[0][0]
    width = round(2 * RIB_OVERHANG + lone_rib + sum(w for w, _, _ in parts) +
                  SIGHT_GAP * (len(parts) - 1))
    height = round(sight_height + RIB_HEIGHT + 4)
    out = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="{width}" '
        f'height="{height}" viewBox="0 0 {width} {height}">',
        f"<!-- made by scripts/gun_icons.py from {gun}'s sight sprites -->",
    ]
    x = RIB_OVERHANG + lone_rib
    for i, (w, h, body) in enumerate(parts):
        # A sight's foot overlaps the rib a little so no gap shows between them.
        y = sight_height - h + 2
        out.append(f'<g transform="translate({x:.1f} {y:.1f})">{prefixed(body, f"s{i}_")}</g>')
        x += w + SIGHT_GAP
    out.append(f'<rect x="1.5" y="{sight_height:.1f}" width="{width - 3}" '
               f'height="{RIB_HEIGHT}" rx="3" {RIB_STYLE}/>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main():
    folder = SPRITES / "guns"
    folder.mkdir(exist_ok=True)
    for gun in roster_scenes():
        (folder / f"{gun}.svg").write_text(icon(gun))
        (SPRITES / gun / "iron_sights.svg").write_text(sight_icon(gun))


if __name__ == "__main__":
    main()
