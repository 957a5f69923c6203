#!/usr/bin/env python3
"""The shape the main menu's moon has in a picture of the display: the ratio
of its height to its width, 1 for a round moon. The moon is the largest
bright disc in the upper right of the sky; a cloud covers its lower part, so
its outline is fitted from the rows above the cloud: a disc's half-width w at
row y keeps w^2 = a^2 (1 - (y - c)^2 / b^2), a parabola in y whose curvature
gives the ratio b / a of the half-height to the half-width.
    moon-shape.py <picture.png>
prints the ratio, or fails saying that no moon was found."""
import subprocess
import sys
from collections import deque

BRIGHT = 180


def gray_pixels(picture):
    size = subprocess.run(["identify", "-format", "%w %h", picture], check=True, capture_output=True, text=True)
    width, height = map(int, size.stdout.split())
    raw = subprocess.run(["convert", picture, "-colorspace", "Gray", "-depth", "8", "gray:-"], check=True,
                         capture_output=True).stdout
    return width, height, raw


def largest_bright_patch(width, height, raw):
    """The pixels of the largest patch of bright pixels in the upper right of
    the picture, by rows: {y: [x, ...]}."""
    left, bottom = width * 45 // 100, height * 40 // 100
    seen = bytearray(width * bottom)
    best = []
    for y in range(bottom):
        for x in range(left, width):
            at = y * width + x
            if seen[at] or raw[at] < BRIGHT:
                continue
            patch, queue = [], deque([(x, y)])
            seen[at] = 1
            while queue:
                px, py = queue.popleft()
                patch.append((px, py))
                for nx, ny in ((px + 1, py), (px - 1, py), (px, py + 1), (px, py - 1)):
                    if left <= nx < width and 0 <= ny < bottom:
                        n = ny * width + nx
                        if not seen[n] and raw[n] >= BRIGHT:
                            seen[n] = 1
                            queue.append((nx, ny))
            if len(patch) > len(best):
                best = patch
    rows = {}
    for x, y in best:
        rows.setdefault(y, []).append(x)
    return rows


def fit_parabola(points):
    """Least squares a + b y + c y^2 through (y, v) points: (a, b, c)."""
    sums = [0.0] * 5
    rhs = [0.0] * 3
    for y, v in points:
        powers = [1.0, y, y * y, y ** 3, y ** 4]
        for k in range(5):
            sums[k] += powers[k]
        for k in range(3):
            rhs[k] += v * powers[k]
    matrix = [[sums[i + j] for j in range(3)] + [rhs[i]] for i in range(3)]
    for col in range(3):
        pivot = max(range(col, 3), key=lambda r: abs(matrix[r][col]))
        matrix[col], matrix[pivot] = matrix[pivot], matrix[col]
        for r in range(3):
            if r != col:
                f = matrix[r][col] / matrix[col][col]
                matrix[r] = [a - f * b for a, b in zip(matrix[r], matrix[col])]
    return [matrix[i][3] / matrix[i][i] for i in range(3)]


def main():
    width, height, raw = gray_pixels(sys.argv[1])
    rows = largest_bright_patch(width, height, raw)
    if len(rows) < 20:
        sys.exit("No moon was found in " + sys.argv[1])
    top = min(rows)
    seen_height = max(rows) - top + 1
    # The rows above the cloud, down past the moon's middle, but for the
    # topmost, where a star may touch the moon. The edges are where the
    # brightness crosses the threshold, between two pixels.
    points = []
    for y in range(top + seen_height // 10, top + seen_height * 55 // 100):
        xs = rows.get(y)
        if not xs:
            continue
        line = y * width
        first, last = min(xs), max(xs)
        left = first - (raw[line + first] - BRIGHT) / max(raw[line + first] - raw[line + first - 1], 1)
        right = last + (raw[line + last] - BRIGHT) / max(raw[line + last] - raw[line + last + 1], 1)
        half = (right - left) / 2.0
        points.append((y - top + 0.5, half * half))
    _, _, curvature = fit_parabola(points)
    if curvature >= 0:
        sys.exit("The bright patch in " + sys.argv[1] + " is no disc")
    print(f"{(-curvature) ** -0.5:.4f}")


main()
