// A straightforward JavaScript port of the program's rules, as a user would
// write one instead of the library: the baseline of bench/library.mjs. It
// draws exactly the library's pictures (the benchmark checks that first).
export function escapeCount(x, y, cr, ci) {
  let steps = 0;
  for (; steps < 26; ++steps) {
    const xx = x * x;
    const yy = y * y;
    if (!(xx + yy <= 4.0)) return steps;
    const nextX = (xx - yy) + cr;
    y = (x * y) * 2.0 + ci;
    x = nextX;
  }
  return steps;
}

function interesting(x0, x1, y0, y1, cr, ci) {
  const n = [escapeCount(x0, y0, cr, ci), escapeCount(x0, y1, cr, ci), escapeCount(x1, y0, cr, ci),
             escapeCount(x1, y1, cr, ci), escapeCount((x0 + x1) * 0.5, (y0 + y1) * 0.5, cr, ci)];
  const mean = ((((n[0] + n[1]) + n[2]) + n[3]) + n[4]) * 0.2;
  const d = n.map((count) => count - mean);
  const variance = ((((d[4] * d[4] + d[3] * d[3]) + d[2] * d[2]) + d[1] * d[1]) + d[0] * d[0]) * 0.2;
  return variance > 119.6;
}

export function picturePort(seed) {
  let state = seed >>> 0;
  const draw = (lo, hi) => {
    state = (Math.imul(state, 214013) + 2531011) >>> 0;
    return (((state >>> 16) & 0x7fff) * (1 / 32767)) * (hi - lo) + lo;
  };
  let x0, x1, y0, y1, cr, ci;
  do {
    x0 = draw(-1, 1);
    y0 = draw(-1, 1);
    const height = draw(0.1, 1);
    cr = draw(-1, 1);
    ci = draw(-1, 1);
    x1 = height * 1.5 + x0;
    y1 = height + y0;
  } while (!interesting(x0, x1, y0, y1, cr, ci));
  let text = "";
  for (let row = 0; row < 24; ++row) {
    const y = ((y0 - y1) * row) / 23 + y1;
    for (let col = 0; col < 79; ++col) {
      const count = escapeCount((col * (x1 - x0)) / 78 + x0, y, cr, ci);
      text += count < 26 ? String.fromCharCode(65 + count) : " ";
    }
    text += "\n";
  }
  return text;
}
