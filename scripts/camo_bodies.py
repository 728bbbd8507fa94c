#!/usr/bin/env python3
"""Writes content/sprites/<gun>/body_camo.svg from the gun's standard body.svg: its furniture (and
a long gun's receiver) get an olive ground with blotches of three colours, each blotch a hard-edged
radial gradient filling a copy of the part's own shape, so the pattern stays inside the part's
outline. Outlines, holes and the metal details drawn over the part are kept as they are."""
import random
import re
from pathlib import Path

SPRITES = Path(__file__).resolve().parent.parent / "content" / "sprites"
GUNS = ["ak47", "bush", "master", "dragunov", "glock", "sar", "p3", "shotgun", "colt"]
LONG_GUNS = {"ak47", "bush", "master", "dragunov", "shotgun"}
METAL = {"steel", "dsteel", "blued", "alu"}
GROUND = "#7d7f4e"
BLOTCHES = ["#4b5a2c", "#6e5535", "#2a2d1e"]
SHAPE = re.compile(r'<(path|rect|circle)\b[^>]*fill="url\(#(\w+)\)"[^>]*/>')


def bounds(element):
    def attr(name):
        found = re.search(rf'\b{name}="([-\d.]+)"', element)
        return float(found.group(1)) if found else 0.0

    if element.startswith("<rect"):
        x, y = attr("x"), attr("y")
        return x, y, x + attr("width"), y + attr("height")
    if element.startswith("<circle"):
        r = attr("r")
        return attr("cx") - r, attr("cy") - r, attr("cx") + r, attr("cy") + r
    numbers = [float(n) for n in re.findall(r"-?\d+(?:\.\d+)?", re.search(r'd="([^"]*)"', element).group(1))]
    xs, ys = numbers[0::2], numbers[1::2]
    return min(xs), min(ys), max(xs), max(ys)


def area(box):
    return (box[2] - box[0]) * (box[3] - box[1])


def camo(gun):
    text = (SPRITES / gun / "body.svg").read_text()
    shapes = list(SHAPE.finditer(text))
    painted = {m.start() for m in shapes if m.group(2) not in METAL}
    metal = [m for m in shapes if m.group(2) in METAL]
    if gun in LONG_GUNS and metal:
        painted.add(max(metal, key=lambda m: area(bounds(m.group(0)))).start())
    width = float(re.search(r'<svg[^>]*\bwidth="([\d.]+)"', text).group(1))
    size = width / 22
    rng = random.Random(gun)
    defs, out, last = [], [], 0
    for m in shapes:
        if m.start() not in painted:
            continue
        element = m.group(0)
        box = bounds(element)
        if area(box) < size * size:
            continue
        ground = re.sub(r'fill="url\(#\w+\)"', f'fill="{GROUND}"', element)
        layers = [re.sub(r'stroke="#\w+"', 'stroke="none"', ground)]
        y = box[1] + rng.uniform(0, size)
        while y < box[3]:
            x = box[0] + rng.uniform(0, size)
            while x < box[2]:
                gid = f"camo{len(defs)}"
                colour = BLOTCHES[len(defs) % len(BLOTCHES)]
                rx, ry = size * rng.uniform(0.6, 1.1), size * rng.uniform(0.35, 0.6)
                defs.append(
                    f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="0" cy="0" r="1" '
                    f'gradientTransform="translate({x:.0f},{y:.0f}) rotate({rng.uniform(-40, 40):.0f}) '
                    f'scale({rx:.0f},{ry:.0f})"><stop offset="0" stop-color="{colour}"/>'
                    f'<stop offset="0.99" stop-color="{colour}"/>'
                    f'<stop offset="1" stop-color="{colour}" stop-opacity="0"/></radialGradient>')
                blotch = re.sub(r'fill="[^"]*"', f'fill="url(#{gid})"', layers[0])
                layers.append(blotch)
                x += size * rng.uniform(1.3, 1.9)
            y += size * rng.uniform(0.8, 1.1)
        outline = re.sub(r'fill="url\(#\w+\)"', 'fill="none"', element)
        layers.append(outline)
        out.append(text[last:m.start()])
        out.append("\n    ".join(layers))
        last = m.end()
    out.append(text[last:])
    result = "".join(out).replace("</defs>", "    " + "\n    ".join(defs) + "\n  </defs>", 1)
    (SPRITES / gun / "body_camo.svg").write_text(result)


if __name__ == "__main__":
    for gun in GUNS:
        camo(gun)
