"""The picture of a second written straightforwardly in pure Python, with the
same generator and arithmetic as the program: the baseline of
python_picture.py. Python's floats are IEEE doubles and each operation
rounds to double, so it draws the same pictures, as the Python package's
tests check."""


def picture(second: int) -> str:
    state = second & 0xFFFFFFFF

    def draw(lo: float, hi: float) -> float:
        nonlocal state
        state = (state * 214013 + 2531011) & 0xFFFFFFFF
        return (((state >> 16) & 0x7FFF) * (1.0 / 32767.0)) * (hi - lo) + lo

    def escape_count(x: float, y: float, cr: float, ci: float) -> int:
        for i in range(26):
            xx = x * x
            yy = y * y
            if not xx + yy <= 4.0:
                return i
            x, y = (xx - yy) + cr, (x * y) * 2.0 + ci
        return 26

    while True:
        x0 = draw(-1.0, 1.0)
        y0 = draw(-1.0, 1.0)
        h = draw(0.1, 1.0)
        cr = draw(-1.0, 1.0)
        ci = draw(-1.0, 1.0)
        x1 = h * 1.5 + x0
        y1 = h + y0
        n = [escape_count(x, y, cr, ci) for x, y in ((x0, y0), (x0, y1), (x1, y0), (x1, y1))]
        n.append(escape_count((x0 + x1) * 0.5, (y0 + y1) * 0.5, cr, ci))
        mean = ((((n[0] + n[1]) + n[2]) + n[3]) + n[4]) * 0.2
        d = [float(count) - mean for count in n]
        if ((((d[4] * d[4] + d[3] * d[3]) + d[2] * d[2]) + d[1] * d[1]) + d[0] * d[0]) * 0.2 > 119.6:
            break
    lines = []
    for row in range(24):
        y = ((y0 - y1) * row) / 23 + y1
        counts = (escape_count((col * (x1 - x0)) / 78 + x0, y, cr, ci) for col in range(79))
        lines.append("".join(chr(65 + n) if n < 26 else " " for n in counts) + "\n")
    return "".join(lines)
