// The web page's script, run where the page ends, after the program and its
// WebAssembly in the same file (page_script.js): draws the picture of the
// second the page was opened in, before the page is first shown, and anew
// on request. It runs the program built for WebAssembly, compiled once, at
// once where the browser allows (a small module), else in the background;
// where the browser has no WebAssembly or refuses to compile it (a policy
// without 'wasm-unsafe-eval', a browser that turns WebAssembly off), the
// same program built as plain JavaScript, loaded only then. Where neither
// can run, the page says so.
"use strict";
document.documentElement.classList.add("scripted");

(function () {
  const picture = document.getElementById("picture");
  const when = document.getElementById("when");
  const again = document.getElementById("again");
  const cannotDraw = document.getElementById("cannot-draw");

  // The program's clock: the seconds of Date.now(), cut off toward zero, as
  // its C library's time() cuts them.
  const clockSecond = () => Math.trunc(Date.now() / 1000);

  function utc(second) {
    return new Date(second * 1000).toISOString().replace("T", " ").replace(/\.000Z$/, " UTC");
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
    const bytes = Uint8Array.from(atob(juliaLettersWasm), (c) => c.charCodeAt(0));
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

  // A function that makes a fresh program, ready to run its main.
  async function programMaker() {
    const compiled = await compiledProgram();
    if (compiled) {
      return (options) => juliaLetters(Object.assign(options, {
        instantiateWasm(imports, receive) {
          try {
            const instance = new WebAssembly.Instance(compiled, imports);
            receive(instance);
            return instance.exports;
          } catch (tooLarge) {
            WebAssembly.instantiate(compiled, imports).then(receive);
            return {};
          }
        },
      }));
    }
    await loadScript("julia-letters-plain.js");
    return (options) => juliaLettersPlain(options);
  }

  // The program reads the clock itself; a run that began and ended within
  // one second drew that second's picture.
  async function draw(make) {
    for (;;) {
      const lines = [];
      const program = await make({ noInitialRun: true, print: (line) => lines.push(line), printErr: () => {} });
      const first = clockSecond();
      program.callMain([]);
      if (clockSecond() === first) {
        const label = "The picture of " + utc(first) + " (second " + first + ").";
        picture.textContent = lines.map((line) => line + "\n").join("");
        picture.setAttribute("aria-label", "A Julia set drawn in letters: " + label);
        picture.dataset.second = String(first);
        picture.dataset.drawn = String(Number(picture.dataset.drawn || 0) + 1);
        when.textContent = label;
        return;
      }
    }
  }

  function cannot() {
    again.hidden = true;
    cannotDraw.hidden = false;
  }

  programMaker().then(async (make) => {
    await draw(make);
    again.hidden = false;
    again.addEventListener("click", () => { draw(make).catch(cannot); });
  }).catch(cannot);
})();
