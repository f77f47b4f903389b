// The web page's script, which build_page.mjs bundles with the library
// (js/index.js) and what it shares with the element (js/box.js) into the
// page's one classic script, run where the page ends. It draws
// the picture of the second the page's address names, or of the second it
// was opened in, before the page is first shown; then the second before or
// after, or now, on request. Every second has one picture, the one the
// program prints in it, and the address names the second, so that a link
// brings the same picture back; the title names it too, for tabs,
// bookmarks and the history. A picture can be shared (the share sheet,
// where the browser has one, else its address on the clipboard), saved as
// a PNG drawn in the page from its text, and shown with larger letters.
// Served over http(s), the page keeps its files for offline use. Where the
// library cannot draw (neither WebAssembly nor its plain-JavaScript build
// can run), the page says so.
import { currentSecond, firstSecond, lastSecond, picture } from "../js/index.js";
import { decoded } from "../js/base64.js";
import { colourBand, colours, colourStyle, fit, pictureName, secondIn, showPicture, utc } from "../js/box.js";

document.documentElement.classList.add("scripted");

const element = (id) => document.getElementById(id);
const box = element("picture");
const when = element("when");
const announcement = element("announcement");
const notice = element("notice");
const controls = element("controls");
const moment = element("moment");
const previous = element("previous");
const next = element("next");
let shown = null;

// The colour view, each letter in the colour of its step count: remembered
// from one visit to the next where the browser keeps the page's storage.
const coloursKey = "julia-letters-colours";
const remembered = () => {
  try {
    return localStorage.getItem(coloursKey) === "on";
  } catch (refused) {
    return false;
  }
};
let inColour = remembered();
if (document.adoptedStyleSheets) {
  const sheet = new CSSStyleSheet();
  sheet.replaceSync(colourStyle("#picture"));
  document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
}

// A step is announced once the steps settle: a held arrow key steps some
// twenty seconds a second, and a screen reader would read each in turn.
// Settled: no step for 0.7 s, and none waiting to be drawn.
const settleAnnouncement = 700;
let announcing;
let waiting = 0;
const announce = (second) => {
  clearTimeout(announcing);
  announcing = setTimeout(() => {
    if (waiting === 0) announcement.textContent = pictureName(second);
  }, settleAnnouncement);
};

// What the address asks for: { second }, or { second: now, why } where it
// names no second the page can show. No fragment, or an empty one, asks
// for now.
function addressed() {
  let fragment = location.hash.slice(1);
  if (!fragment) return { second: currentSecond() };
  try {
    fragment = decodeURIComponent(fragment);
  } catch (malformed) {
    fragment = "?";
  }
  let why = "The address named no second, so this is the picture of now.";
  const second = secondIn(fragment);
  if (second !== null) {
    if (second >= firstSecond && second <= lastSecond) return { second };
    why = "The address named no second the page can show (from " + firstSecond + " to " + lastSecond +
          "), so this is the picture of now.";
  }
  return { second: currentSecond(), why };
}

// Settles once the next frame has been painted; at once where the page is
// hidden, as a hidden page paints no frame.
const painted = () => new Promise((settle) => {
  if (document.visibilityState === "hidden") settle();
  else requestAnimationFrame(() => setTimeout(settle));
});

// What the frame that first shows the picture holds is set first; the
// marks and the address, which no one sees in it, wait for its paint:
// on a slow phone they cost the picture a frame.
async function show({ second, why }) {
  const text = await picture(second);
  showPicture(box, second, text, inColour);
  when.textContent = pictureName(second);
  showMoment(second);
  if (shown !== null) announce(second);
  notice.textContent = why || "";
  notice.hidden = !why;
  previous.disabled = second <= firstSecond;
  next.disabled = second >= lastSecond;
  document.documentElement.classList.add("drawn");
  document.title = utc(second) + " (second " + second + ") · julia-letters";
  shown = second;
  await painted();
  box.dataset.second = String(second);
  box.dataset.drawn = String(Number(box.dataset.drawn || 0) + 1);
  // The address names the picture without a step in the history for each.
  if (location.hash !== "#" + second) {
    try {
      history.replaceState(history.state, "", "#" + second);
    } catch (refused) {
      location.replace("#" + second);
    }
  }
}

function cannot() {
  controls.hidden = true;
  element("moment-line").hidden = true;
  element("cannot-draw").hidden = false;
}

const say = (sentence) => {
  notice.textContent = sentence;
  notice.hidden = false;
};

// Puts text on the clipboard and says so; where the page may not, it
// selects the node that holds the text, and says how to copy it.
function copyOut(text, copied, node, what) {
  const refused = () => {
    const range = document.createRange();
    range.selectNodeContents(node);
    getSelection().removeAllRanges();
    getSelection().addRange(range);
    return "The page may not write to the clipboard here: " + what + " is selected, copy it with Ctrl+C or ⌘C.";
  };
  let writing;
  try {
    writing = navigator.clipboard.writeText(text).then(() => copied);
  } catch (missing) {
    writing = Promise.reject(missing);
  }
  return writing.catch(refused);
}

const copy = () => copyOut(box.textContent, "The picture's 24 lines are on the clipboard.", box, "the picture")
  .then(say);

// The address that names the picture shown.
const address = () => location.href.split("#")[0] + "#" + shown;
const fileName = () => "julia-letters-" + shown + ".png";

// The picture as an image: its 24 lines in the page's monospace font and
// colours, each letter in its cell, at twice its CSS size at least (more
// on a denser screen), with its name under it. Drawn in the page, from
// the text; it fetches nothing.
function drawing() {
  const scale = Math.max(2, Math.ceil(devicePixelRatio || 1));
  const size = 16 * scale;
  const cell = size * 0.6;
  const line = size * 1.15;
  const margin = size;
  // The picture's shape is its text's: its lines, each as long as the first.
  const rows = box.textContent.split("\n").slice(0, -1);
  const width = rows[0].length * cell;
  const canvas = document.createElement("canvas");
  canvas.width = Math.ceil(width + 2 * margin);
  canvas.height = Math.ceil(rows.length * line + 2.5 * margin);
  const context = canvas.getContext("2d");
  context.fillStyle = getComputedStyle(document.documentElement).backgroundColor;
  context.fillRect(0, 0, canvas.width, canvas.height);
  const ink = getComputedStyle(box).color;
  const palette = colours[matchMedia("(prefers-color-scheme: dark)").matches ? "dark" : "light"];
  context.textBaseline = "top";
  context.font = size + "px " + getComputedStyle(box).fontFamily;
  rows.forEach((row, y) => {
    for (let x = 0; x < row.length; ++x) {
      if (row[x] === " ") continue;
      context.fillStyle = inColour ? palette[colourBand(row[x])] : ink;
      context.fillText(row[x], margin + x * cell, margin + y * line, cell);
    }
  });
  context.fillStyle = ink;
  context.font = size * 0.75 + "px " + getComputedStyle(document.body).fontFamily;
  context.fillText(pictureName(shown), margin, margin * 1.5 + rows.length * line, width);
  return canvas;
}

// The PNG file of a drawing, made at once, so that a share sheet opens
// in the click that asked for it; its base64 decoded as the library
// decodes its module's.
const pngFile = (canvas) =>
  new File([decoded(canvas.toDataURL("image/png").split(",")[1])], fileName(), { type: "image/png" });

function save() {
  const link = document.createElement("a");
  link.download = fileName();
  link.href = URL.createObjectURL(pngFile(drawing()));
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// The share sheet, with the address, the title and, where the browser
// takes files, the picture's PNG; elsewhere, or where the sheet is
// refused, the address on the clipboard.
function share() {
  const url = address();
  // The address stands in the sentence, where it can be selected.
  const copied = () => {
    const held = document.createElement("span");
    held.textContent = url;
    notice.replaceChildren(held);
    notice.hidden = false;
    return copyOut(url, "The picture's address is on the clipboard:", held, "its address")
      .then((said) => notice.prepend(said + " "));
  };
  if (!navigator.share) return copied();
  const data = { title: document.title, text: pictureName(shown), url };
  try {
    const files = [pngFile(drawing())];
    if (navigator.canShare?.({ ...data, files })) data.files = files;
  } catch (noFile) {
    // The address alone.
  }
  return navigator.share(data).catch((why) => why.name === "AbortError" ? undefined : copied());
}

// The moment picker: the local date and time of the picture's second, to
// the second, and the time zone it reads them in.
const two = (number) => String(number).padStart(2, "0");
function showMoment(second) {
  const at = new Date(second * 1000);
  moment.value = `${String(at.getFullYear()).padStart(4, "0")}-${two(at.getMonth() + 1)}-${two(at.getDate())}` +
    `T${two(at.getHours())}:${two(at.getMinutes())}:${two(at.getSeconds())}`;
  const offset = -at.getTimezoneOffset();
  const zone = Intl.DateTimeFormat().resolvedOptions().timeZone;
  element("zone").textContent = `in ${zone ? "the time zone " + zone : "this device's time zone"}, UTC` +
    `${offset < 0 ? "\u2212" : "+"}${two(Math.trunc(Math.abs(offset) / 60))}:${two(Math.abs(offset) % 60)}`;
}
// The second of the local date and time entered, or null for none.
function momentSecond(value) {
  const parts = /^(\d{4,})-(\d\d)-(\d\d)T(\d\d):(\d\d)(?::(\d\d)(?:\.\d+)?)?$/.exec(value);
  if (!parts) return null;
  const [year, month, day, hours, minutes, seconds = 0] = parts.slice(1).map(Number);
  const at = new Date(2000, month - 1, day, hours, minutes, seconds);
  at.setFullYear(year);
  return Math.floor(at.getTime() / 1000);
}

// The larger view: letters the eye reads on a phone, the picture scrolled
// sideways, a stop of the Tab key whose arrow keys scroll it; and back,
// fitted again.
function larger() {
  const on = document.documentElement.classList.toggle("larger");
  element("larger").setAttribute("aria-pressed", String(on));
  if (on) {
    box.style.fontSize = "";
    box.tabIndex = 0;
  } else {
    box.removeAttribute("tabindex");
    fit(box);
  }
}

// The colour view on or off, kept for the next visit; the text the same.
function colourView() {
  inColour = !inColour;
  element("colours").setAttribute("aria-pressed", String(inColour));
  try {
    localStorage.setItem(coloursKey, inColour ? "on" : "off");
  } catch (refused) {
    // Not kept: this visit has it all the same.
  }
  if (shown !== null) showPicture(box, shown, box.textContent, inColour);
}

// Served over http(s), the page can be installed and keeps its files for
// offline use; from file://, where a browser may fetch neither its
// manifest nor a worker, it asks for neither.
function keepOffline() {
  if (!/^https?:$/.test(location.protocol)) return;
  const manifest = document.createElement("link");
  manifest.rel = "manifest";
  manifest.href = "manifest.webmanifest";
  document.head.append(manifest);
  if (!navigator.serviceWorker) return;
  navigator.serviceWorker.register("sw.js", { updateViaCache: "none" }).catch(() => {
    // Offline use is a bonus: the page works without it.
  });
}

async function start() {
  element("colours").setAttribute("aria-pressed", String(inColour));
  await show(addressed());
  // One drawing at a time, in the order asked.
  let drawings = Promise.resolve();
  const draw = (wanted) => {
    ++waiting;
    drawings = drawings.then(() => {
      --waiting;
      return show(wanted());
    }).catch(cannot);
  };
  const step = (by) => () => draw(() => ({ second: Math.max(firstSecond, Math.min(lastSecond, shown + by)) }));
  previous.addEventListener("click", step(-1));
  next.addEventListener("click", step(1));
  element("again").addEventListener("click", () => draw(() => ({ second: currentSecond() })));
  element("copy").addEventListener("click", copy);
  element("share").addEventListener("click", share);
  element("save").addEventListener("click", save);
  element("larger").addEventListener("click", larger);
  element("colours").addEventListener("click", colourView);
  moment.addEventListener("change", () => {
    const second = momentSecond(moment.value);
    if (second !== null) draw(() => ({ second: Math.max(firstSecond, Math.min(lastSecond, second)) }));
  });
  addEventListener("hashchange", () => {
    if (location.hash !== "#" + shown) draw(addressed);
  });
  addEventListener("resize", () => fit(box));
  keepOffline();
  // A horizontal swipe across the picture steps a second: to the left
  // the next, to the right the previous. A drag that is more vertical
  // than horizontal is the page's scrolling, left alone.
  let touched = null;
  box.addEventListener("touchstart", (event) => {
    const touch = event.touches.length === 1 ? event.touches[0] : null;
    // In the larger view a horizontal drag scrolls the picture.
    touched = touch && !document.documentElement.classList.contains("larger") && { x: touch.clientX, y: touch.clientY };
  }, { passive: true });
  box.addEventListener("touchend", (event) => {
    const touch = event.changedTouches[0];
    if (!touched || !touch) return;
    const across = touch.clientX - touched.x;
    const down = touch.clientY - touched.y;
    touched = null;
    if (Math.abs(across) >= 40 && Math.abs(across) > 2 * Math.abs(down)) step(across < 0 ? 1 : -1)();
  }, { passive: true });
  box.addEventListener("touchcancel", () => {
    touched = null;
  }, { passive: true });
  document.addEventListener("keydown", (event) => {
    const by = { ArrowLeft: -1, ArrowRight: 1 }[event.key];
    // In the larger view, the arrow keys on the picture scroll it.
    const scrolling = event.target === box && document.documentElement.classList.contains("larger");
    if (!by || scrolling || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey || event.defaultPrevented ||
        event.target.closest?.("input, textarea, select, [contenteditable]")) {
      return;
    }
    event.preventDefault();
    step(by)();
  });
}

start().catch(cannot);
