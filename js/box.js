// What the page and the element share: how a second is read from text, the
// words that name a picture, and the fitting of its 79 columns into the
// width its box has.

// The whole number of seconds that text names (Infinity where it has too
// many digits to be one a Date can show), or null where it is no whole
// number: digits, with or without a minus.
export function secondIn(text) {
  if (!/^-?\d+$/.test(text)) return null;
  return text.length < 16 ? Number(text) || 0 : Infinity;
}

// A whole second's ISO time ends in ".000Z": cut, not matched, as a first
// regular expression costs a slow phone a millisecond.
export function utc(second) {
  return new Date(second * 1000).toISOString().slice(0, -5).replace("T", " ") + " UTC";
}

// "The picture of 2026-12-22 01:43:32 UTC (second 1797903812)."
export function pictureName(second) {
  return "The picture of " + utc(second) + " (second " + second + ").";
}

// 79 columns in the width the box has: its stylesheet's size fits where
// each glyph is 0.6 em wide; where the engine rounds the advances up, the
// size shrinks until the picture fits.
export function fit(box) {
  box.style.fontSize = "";
  for (let tries = 0; tries < 8 && box.scrollWidth > box.clientWidth; ++tries) {
    const ratio = Math.min(0.99, box.clientWidth / box.scrollWidth);
    box.style.fontSize = parseFloat(getComputedStyle(box).fontSize) * ratio + "px";
  }
}

// The picture's text in its box, named for assistive technology, and
// fitted before it is painted: in the frame that paints it, whose layout
// the measuring then does.
export function showPicture(box, second, text) {
  box.textContent = text;
  box.setAttribute("aria-label", "A Julia set drawn in letters: " + pictureName(second));
  requestAnimationFrame(() => fit(box));
}
