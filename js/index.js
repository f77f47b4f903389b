// julia-letters: the picture of any clock second, the one the program
// prints in that second, as a string of 24 lines of 79 letters and spaces,
// each ended by a line feed.
//
// The picture is drawn by the program's own code, built for WebAssembly and
// carried in wasm.js; where WebAssembly is missing or refused at any step
// (compiling, instantiating or starting it), the same code built as plain
// JavaScript (plain.js) draws, loaded only then. The choice is made once,
// at the first call, and one instance serves every call after it. Importing
// this module does nothing else: it reads no clock and writes nothing.
import wasmBase64 from "./wasm.js";
import { decoded } from "./base64.js";

// The seconds a Date can show, either side of 1970.
export const firstSecond = -8640000000000;
export const lastSecond = 8640000000000;

// The clock's second as the program counts it: the seconds of Date.now(),
// cut off toward zero, as the C library's time() cuts them.
export function currentSecond() {
  return Math.trunc(Date.now() / 1000);
}

// What a second must be, said in each refusal.
const wanted = `a second must be a whole number from ${firstSecond} to ${lastSecond}`;

function describe(value) {
  if (typeof value === "string") return JSON.stringify(value.length > 20 ? value.slice(0, 20) + "…" : value);
  if (typeof value === "bigint") return `${value}n`;
  if (value === null || typeof value !== "object" && typeof value !== "function") return String(value);
  return typeof value === "function" ? "a function" : "an object";
}

// The picture's seed, or an exception that says what a second must be.
function seedOf(second) {
  if (typeof second !== "number") {
    throw new TypeError(`julia-letters: ${wanted}, not ${describe(second)}`);
  }
  if (!Number.isInteger(second) || second < firstSecond || second > lastSecond) {
    throw new RangeError(`julia-letters: ${wanted}, not ${describe(second)}`);
  }
  // The second's low 32 bits, also before 1970 and past 2^32.
  return ((second % 2 ** 32) + 2 ** 32) % 2 ** 32;
}

// next(value) at once, or once value settles where it is a Promise: the
// first call compiles, instantiates and starts the program at once where
// the engine lets it, with no wait between the steps.
function andThen(value, next) {
  return value instanceof Promise ? value.then(next) : next(value);
}

// A drawer of pictures: draw(seed) is the picture of the seed, drawn by the
// exports that instantiate(imports) gives, at once or as a Promise; the
// drawer comes the same way. The program hands the picture over from its
// stack, through the one function it imports.
function drawer(instantiate) {
  let drawn = null;
  let exports = null;
  const decoder = new TextDecoder();
  const imports = {
    julia_letters: {
      picture_drawn(pointer, size) {
        drawn = decoder.decode(new Uint8Array(exports.memory.buffer, pointer, size));
      },
    },
  };
  return andThen(instantiate(imports), (made) => {
    exports = made;
    exports._initialize?.();
    return (seed) => {
      drawn = null;
      exports.draw_picture(seed);
      if (drawn === null) throw new Error("julia-letters: the program drew no picture");
      return drawn;
    };
  });
}

// The WebAssembly module compiled, at once where the engine allows (it is
// small) or else as a Promise; null where there is no WebAssembly, and a
// refusal where compiling it is refused.
function compiled() {
  if (typeof WebAssembly !== "object" || WebAssembly === null) return null;
  const bytes = decoded(wasmBase64);
  try {
    return new WebAssembly.Module(bytes);
  } catch (tooLargeOrRefused) {
    // Some engines compile only small modules at once; a policy may refuse any.
  }
  return WebAssembly.compile(bytes);
}

// The instance's exports, made at once where the engine allows, else as a Promise.
function instantiated(module, imports) {
  try {
    return new WebAssembly.Instance(module, imports).exports;
  } catch (tooLargeOrRefused) {
    return WebAssembly.instantiate(module, imports).then((instance) => instance.exports);
  }
}

let chosen = null;

// The drawer every call shares, chosen at the first call: WebAssembly's,
// else, wherever WebAssembly is missing or refused at any step (compiling,
// instantiating or starting it), the plain build's. A Promise of it.
function choose() {
  if (chosen) return chosen;
  let wasm;
  try {
    wasm = andThen(compiled(), (module) => module && drawer((imports) => instantiated(module, imports)));
  } catch (refused) {
    wasm = null;
  }
  chosen = Promise.resolve(wasm).catch(() => null)
    .then((draw) => draw || import("./plain.js").then((plain) => drawer(plain.default)));
  // Where nothing could run, the next call tries again.
  chosen.catch(() => {
    chosen = null;
  });
  return chosen;
}

// The picture of the clock second `second`: a Promise of its 1,920
// characters, or one rejected with a TypeError or a RangeError where
// `second` is no whole number from firstSecond to lastSecond.
export async function picture(second) {
  const seed = seedOf(second);
  const draw = await choose();
  return draw(seed);
}
