// The web page's script, run where the page ends, after the program and its
// WebAssembly in the same file (page_script.js). It draws the picture of the
// second the page's address names, or of the second it was opened in, before
// the page is first shown; then the second before or after, or now, on
// request. Every second has one picture, the one the program prints in it:
// the page runs the program with its clock set to that second, and names the
// second in the address, so that a link brings the same picture back.
//
// It runs the program built for WebAssembly, compiled once, at once where
// the browser allows (a small module), else in the background. Where the
// browser has no WebAssembly, or refuses it at any step (compiling,
// instantiating or starting it: a policy without 'wasm-unsafe-eval', a
// browser that turns WebAssembly off), the same program built as plain
// JavaScript draws, loaded only then. Where neither can run, the page says so.
"use strict";
document.documentElement.classList.add("scripted");

(function () {
  const element = (id) => document.getElementById(id);
  const picture = element("picture");
  const when = element("when");
  const notice = element("notice");
  const controls = element("controls");
  const previous = element("previous");
  const next = element("next");
  // The seconds a Date can show, either side of 1970.
  const limit = 8640000000000;
  let shown = null;

  // The program's clock: the seconds of Date.now(), cut off toward zero, as
  // its C library's time() cuts them.
  const clockSecond = () => Math.trunc(Date.now() / 1000);

  function utc(second) {
    return new Date(second * 1000).toISOString().replace("T", " ").replace(/\.000Z$/, " UTC");
  }

  // What the address asks for: { second }, or { second: now, why } where it
  // names no second the page can show. No fragment, or an empty one, asks
  // for now.
  function addressed() {
    let fragment = location.hash.slice(1);
    if (!fragment) return { second: clockSecond() };
    try {
      fragment = decodeURIComponent(fragment);
    } catch (malformed) {
      fragment = "?";
    }
    let why = "The address named no second, so this is the picture of now.";
    if (/^-?\d+$/.test(fragment)) {
      const second = fragment.length < 16 ? Number(fragment) || 0 : Infinity;
      if (Math.abs(second) <= limit) return { second };
      why = "The address named no second the page can show (from -" + limit + " to " + limit +
            "), so this is the picture of now.";
    }
    return { second: clockSecond(), why };
  }

  function loadScript(source) {
    return new Promise((resolve, reject) => {
      const script = document.createElement("script");
      script.src = source;
      script.onload = resolve;
      script.onerror = () => reject(new Error("cannot load " + source));
      document.head.appendChild(script);
    });
  }

  // The WebAssembly program compiled, or null where it cannot be.
  async function compiledProgram() {
    if (typeof WebAssembly !== "object" || typeof juliaLetters !== "function" ||
        typeof juliaLettersWasm !== "string") {
      return null;
    }
    // A plain loop: a function called for each byte costs WebKit and
    // Firefox a few milliseconds of the first paint.
    const text = atob(juliaLettersWasm);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    try {
      return new WebAssembly.Module(bytes);
    } catch (tooLargeOrRefused) {
      // Chromium compiles only small modules at once; a policy may refuse any.
    }
    try {
      return await WebAssembly.compile(bytes);
    } catch (refused) {
      return null;
    }
  }

  // A function that makes a fresh WebAssembly program, ready to run its main,
  // or fails where the browser refuses to instantiate it; null where the
  // module did not compile.
  async function wasmMaker() {
    const compiled = await compiledProgram();
    return compiled && ((options) => new Promise((resolve, reject) => {
      juliaLetters(Object.assign(options, {
        instantiateWasm(imports, receive) {
          try {
            const instance = new WebAssembly.Instance(compiled, imports);
            receive(instance);
            return instance.exports;
          } catch (tooLargeOrRefused) {
            WebAssembly.instantiate(compiled, imports).then(receive, reject);
            return {};
          }
        },
      })).then(resolve, reject);
    }));
  }

  // The picture of the second, drawn by a fresh program whose clock reads it.
  async function run(make, second) {
    const lines = [];
    const program = await make({ noInitialRun: true, print: (line) => lines.push(line), printErr: () => {} });
    const now = Date.now;
    Date.now = () => second * 1000;
    try {
      // main itself: callMain then ends the runtime by throwing, which cost
      // Chromium over a millisecond of the first picture, and a fresh
      // program for each picture has nothing to end: the C library hands
      // over each line at its newline.
      program._main(0, 0);
    } finally {
      Date.now = now;
    }
    return lines.map((line) => line + "\n").join("");
  }

  // 79 columns in the width the picture has: the stylesheet's size fits
  // where each glyph is 0.6 em wide; where the engine rounds the advances
  // up, the size shrinks until the picture fits, before it is painted: in
  // the frame that paints it, whose layout the measuring then does.
  function fit() {
    picture.style.fontSize = "";
    for (let tries = 0; tries < 8 && picture.scrollWidth > picture.clientWidth; ++tries) {
      const ratio = Math.min(0.99, picture.clientWidth / picture.scrollWidth);
      picture.style.fontSize = parseFloat(getComputedStyle(picture).fontSize) * ratio + "px";
    }
  }

  async function show(make, { second, why }) {
    const text = await run(make, second);
    const label = "The picture of " + utc(second) + " (second " + second + ").";
    picture.textContent = text;
    picture.setAttribute("aria-label", "A Julia set drawn in letters: " + label);
    picture.dataset.second = String(second);
    picture.dataset.drawn = String(Number(picture.dataset.drawn || 0) + 1);
    when.textContent = label;
    notice.textContent = why || "";
    notice.hidden = !why;
    previous.disabled = second <= -limit;
    next.disabled = second >= limit;
    shown = second;
    requestAnimationFrame(fit);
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
    element("cannot-draw").hidden = false;
  }

  function copy() {
    const text = picture.textContent;
    const refused = () => {
      const range = document.createRange();
      range.selectNodeContents(picture);
      getSelection().removeAllRanges();
      getSelection().addRange(range);
      return "The page may not write to the clipboard here: the picture is selected, copy it with Ctrl+C or ⌘C.";
    };
    let writing;
    try {
      writing = navigator.clipboard.writeText(text).then(() => "The picture's 24 lines are on the clipboard.");
    } catch (missing) {
      writing = Promise.reject(missing);
    }
    writing.catch(refused).then((said) => {
      notice.textContent = said;
      notice.hidden = false;
    });
  }

  async function start() {
    let make = await wasmMaker();
    try {
      await (make && show(make, addressed()));
    } catch (refusedLater) {
      make = null;
    }
    if (!make) {
      await loadScript("julia-letters-plain.js");
      make = (options) => juliaLettersPlain(options);
      await show(make, addressed());
    }
    // One drawing at a time, in the order asked.
    let drawing = Promise.resolve();
    const draw = (wanted) => {
      drawing = drawing.then(() => show(make, wanted())).catch(cannot);
    };
    const step = (by) => () => draw(() => ({ second: Math.max(-limit, Math.min(limit, shown + by)) }));
    previous.addEventListener("click", step(-1));
    next.addEventListener("click", step(1));
    element("again").addEventListener("click", () => draw(() => ({ second: clockSecond() })));
    element("copy").addEventListener("click", copy);
    addEventListener("hashchange", () => {
      if (location.hash !== "#" + shown) draw(addressed);
    });
    addEventListener("resize", fit);
    document.addEventListener("keydown", (event) => {
      const by = { ArrowLeft: -1, ArrowRight: 1 }[event.key];
      if (!by || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey || event.defaultPrevented ||
          event.target.closest?.("input, textarea, select, [contenteditable]")) {
        return;
      }
      event.preventDefault();
      step(by)();
    });
    controls.hidden = false;
  }

  start().catch(cannot);
})();
