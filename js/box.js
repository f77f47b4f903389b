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

// The colour view's colours: one for each two step counts (A and B, C and
// D, ... Y and Z), at least 4.8 : 1 against the page's paper in light
// (#fdfcf8) and in dark (#141414), and the stylesheet that gives each
// letter of a picture in SCOPE its own.
export const colours = {
  light: ["#db1f1f", "#ae5719", "#866913", "#477d12", "#128137", "#127d6b", "#167798", "#1f6bd6", "#4c4ce6",
          "#8948e5", "#b81fd6", "#cd1d93", "#d61f4c"],
  dark: ["#e64c4c", "#cd671d", "#b38c19", "#66b319", "#19b34d", "#19b399", "#1a90b7", "#3f84e4", "#7575eb",
         "#9d67e9", "#cb48e5", "#e33bab", "#e5486f"],
};
export const colourBand = (letter) => Math.floor((letter.charCodeAt(0) - 65) / 2);
export function colourStyle(scope) {
  const rules = (palette) => palette.map((colour, band) => `${scope} .c${band} { color: ${colour}; }`).join("\n");
  return `${rules(colours.light)}\n@media (prefers-color-scheme: dark) {\n${rules(colours.dark)}\n}\n`;
}

// The picture's text in its box, in colours where asked, named for
// assistive technology, and fitted before it is painted: in the frame that
// paints it, whose layout the measuring then does.
export function showPicture(box, second, text, inColour = false) {
  if (inColour) {
    // Each run of one colour's letters, or of spaces and line feeds.
    const bands = [...text].map((glyph) => (glyph >= "A" && glyph <= "Z" ? colourBand(glyph) : -1));
    const parts = [];
    for (let start = 0, end = 1; end <= text.length; ++end) {
      if (end < text.length && bands[end] === bands[start]) continue;
      const run = text.slice(start, end);
      if (bands[start] < 0) {
        parts.push(run);
      } else {
        const span = document.createElement("span");
        span.className = "c" + bands[start];
        span.textContent = run;
        parts.push(span);
      }
      start = end;
    }
    box.replaceChildren(...parts);
  } else {
    box.textContent = text;
  }
  box.setAttribute("aria-label", "A Julia set drawn in letters: " + pictureName(second));
  requestAnimationFrame(() => fit(box));
}
