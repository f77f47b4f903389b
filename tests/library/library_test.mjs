// The npm package's library as its users call it, under Node.js: picture()
// from import and from require, on each path, against the pictures of the
// program's own code. Checks that
// - importing and requiring it writes nothing, reads no clock and ends no process;
// - the pinned seconds (-1, 0, 2^31, 2^32, 253402300799 and both ends of the
//   range) give their pictures, from import and from require;
// - every value that is no whole second from -8640000000000 to
//   8640000000000 rejects, with a TypeError or a RangeError that says what a
//   second must be, and never throws at once;
// - a hundred overlapping calls give each second its own picture, in order;
// - the library chooses once: one WebAssembly instance for every call, from
//   import and require alike, or none on the plain path, and 10,000 calls
//   (500 under --jitless) grow the resident memory by less than 16 MiB.
// SETUP changes what the runtime offers before the library is loaded: "as"
// (nothing), "wasm-missing", "compile-refused", "instantiate-refused",
// "start-refused"; PATH is the path that must draw: "wasm" or "plain".
// Usage: node library_test.mjs SETUP wasm|plain PACKAGE PICTURES...
//   PACKAGE     the package's folder
//   PICTURES... a command that prints the pictures of the seeds appended to it
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

const [setup, path, given, ...pictures] = process.argv.slice(2);
const folder = given && resolve(given);
const setups = ["as", "wasm-missing", "compile-refused", "instantiate-refused", "start-refused"];
if (!setups.includes(setup) || !["wasm", "plain"].includes(path) || !folder || !pictures.length ||
    !fs.existsSync(join(folder, "package.json"))) {
  console.error(`usage: node library_test.mjs ${setups.join("|")} wasm|plain PACKAGE PICTURES...`);
  process.exit(2);
}
const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? "ok" : "FAIL"}: ${what}`);
  if (!ok) failures.push(what);
};
const limit = 8640000000000;
const seed = (second) => ((second % 2 ** 32) + 2 ** 32) % 2 ** 32;
const expected = new Map();
function expect(seconds) {
  const seeds = [...new Set(seconds.map(seed))].filter((wanted) => !expected.has(wanted));
  if (!seeds.length) return;
  const text = execFileSync(pictures[0], [...pictures.slice(1), ...seeds.map(String)], { encoding: "latin1" })
    .replace(/\r/g, "");
  if (text.length !== 1920 * seeds.length) throw new Error(`${pictures.join(" ")} printed ${text.length} bytes`);
  seeds.forEach((drawn, i) => expected.set(drawn, text.slice(1920 * i, 1920 * i + 1920)));
}
const pictureOf = (second) => expected.get(seed(second));

// What the runtime offers, and a count of the instances WebAssembly makes.
let instances = 0;
const real = globalThis.WebAssembly;
const refusal = () => new (real?.CompileError ?? Error)("refused by the test's setup");
if (setup === "wasm-missing") {
  delete globalThis.WebAssembly;
} else if (real) {
  const { Instance, instantiate, compile } = real;
  real.Instance = function (module, imports) {
    if (setup === "instantiate-refused") throw refusal();
    const made = new Instance(module, imports);
    // An instance refused at its start would draw nothing: it is no instance of the library's.
    if (setup !== "start-refused") {
      instances += 1;
      return made;
    }
    const refused = () => { throw new real.RuntimeError("refused at its start"); };
    return { exports: { ...made.exports, _initialize: refused, draw_picture: refused } };
  };
  real.instantiate = (...args) => setup === "instantiate-refused" ? Promise.reject(refusal()) :
    instantiate(...args).then((made) => (instances += 1, made));
  if (setup === "compile-refused") {
    real.Module = function () { throw refusal(); };
    real.compile = () => Promise.reject(refusal());
  } else {
    real.compile = compile;
  }
}

// Importing and requiring: no clock read, nothing written, no exit.
const spied = [];
const spy = (object, name) => {
  const original = object[name];
  object[name] = function (...args) {
    spied.push(name);
    return original.apply(this, args);
  };
  return () => { object[name] = original; };
};
const restores = [spy(Date, "now"), spy(performance, "now"), spy(fs, "writeSync"), spy(fs, "writeFileSync"),
                  spy(process.stdout, "write"), spy(process.stderr, "write"), spy(process, "exit"),
                  spy(console, "log"), spy(console, "error")];
const RealDate = Date;
globalThis.Date = new Proxy(RealDate, { construct(target, args) { spied.push("new Date"); return new target(...args); } });
const library = await import(pathToFileURL(join(folder, "index.js")).href);
const required = createRequire(import.meta.url)(join(folder, "index.cjs"));
// The element too, where there is no DOM, as a server's render imports it.
const element = await import(pathToFileURL(join(folder, "element.js")).href);
const elementDefined = createRequire(import.meta.url)(join(folder, "element.cjs"));
globalThis.Date = RealDate;
restores.forEach((restore) => restore());
check(spied.length === 0, `importing and requiring it calls nothing of the clock, the output or the exit (${spied})`);
check(typeof library.picture === "function" && typeof required.picture === "function",
      "import and require both give picture()");
check(required.firstSecond === library.firstSecond && required.lastSecond === library.lastSecond &&
      library.firstSecond === -limit && library.lastSecond === limit,
      `require gives firstSecond and lastSecond as import does (${required.firstSecond}, ${required.lastSecond})`);
{
  // The clock's second from both, cut toward zero either side of 1970.
  const now = Date.now;
  const seen = [];
  for (const milliseconds of [-1500, -1, 0, 999, 1797903812999]) {
    Date.now = () => milliseconds;
    seen.push([library.currentSecond(), required.currentSecond?.()]);
  }
  Date.now = now;
  check(JSON.stringify(seen) === JSON.stringify([[-1, -1], [0, 0], [0, 0], [0, 0], [1797903812, 1797903812]]),
        `require gives currentSecond() as import does: ${JSON.stringify(seen)}`);
}
check(typeof element.JuliaLettersElement === "function" && await elementDefined === undefined &&
      typeof globalThis.customElements === "undefined",
      "the element, imported and required where there is no DOM, defines nothing and throws nothing");

// The pinned seconds, and both ends.
const pinned = [-1, 0, 2 ** 31, 2 ** 32, 253402300799, -limit, limit];
const sample = Array.from({ length: 100 }, (_, i) => (i * 2654435761) % 4294967296 - 2 ** 31);
expect([...pinned, ...sample]);
for (const second of pinned) {
  check(await library.picture(second) === pictureOf(second), `import: the picture of second ${second}`);
  check(await required.picture(second) === pictureOf(second), `require: the picture of second ${second}`);
}

// Refusals: a rejected Promise, never an exception at once, never a picture.
const wanted = "a second must be a whole number from -8640000000000 to 8640000000000";
const bad = [[0.5, RangeError], [-1.5, RangeError], [NaN, RangeError], [Infinity, RangeError],
             [-Infinity, RangeError], [limit + 1, RangeError], [-limit - 1, RangeError], [2 ** 53, RangeError],
             ["1", TypeError], ["", TypeError], [null, TypeError], [undefined, TypeError], [{}, TypeError],
             [[1], TypeError], [1n, TypeError], [new Number(1), TypeError], [() => 1, TypeError]];
for (const [value, kind] of bad) {
  for (const [from, picture] of [["import", library.picture], ["require", required.picture]]) {
    let outcome;
    try {
      const promise = picture(value);
      outcome = promise instanceof Promise ? await promise.then((text) => `the picture ${text.slice(0, 10)}…`,
                                                                 (error) => error) : "no Promise";
    } catch (thrown) {
      outcome = `an exception at once: ${thrown}`;
    }
    check(outcome instanceof kind && outcome.message.includes(wanted),
          `${from}: ${typeof value === "bigint" ? `${value}n` : JSON.stringify(value) ?? String(value)} rejects ` +
          `with a ${kind.name} that says what a second must be (${outcome})`);
  }
  if (value === undefined) {
    const none = await library.picture().then(() => null, (error) => error);
    check(none instanceof TypeError && none.message.includes(wanted), "no argument at all rejects with a TypeError");
  }
}

// A hundred calls at once, from both.
const all = await Promise.all(sample.map((second, i) => (i % 2 ? required : library).picture(second)));
check(all.every((text, i) => text === pictureOf(sample[i])), "a hundred calls at once: each second its own picture, in order");

// One choice, one instance, flat memory: 10,000 calls, or 500 where the
// runtime interprets every line (--jitless), each a hundred times slower.
// The instances are counted before them too, and a library that has failed
// already is not called 10,000 times more: one that made an instance for
// each call, or drew nothing, would take minutes to say what it said.
const oneInstance = (calls) => check(instances === (path === "wasm" ? 1 : 0),
  `${instances} WebAssembly instances made, for ${calls} from import and require: the ${path} path`);
oneInstance("the calls above");
if (failures.length === 0) {
  const calls = process.execArgv.includes("--jitless") ? 500 : 10000;
  const before = process.memoryUsage().rss;
  let wrong = 0;
  for (let i = 0; i < calls; ++i) {
    const second = sample[i % sample.length];
    if (await library.picture(second) !== pictureOf(second)) wrong += 1;
  }
  const grown = (process.memoryUsage().rss - before) / 2 ** 20;
  check(wrong === 0, `${calls} calls: each the picture of its second`);
  check(grown < 16, `${calls} calls grow the resident memory by ${grown.toFixed(1)} MiB, under 16`);
  oneInstance(`${calls} calls more`);
}

console.log(`${failures.length ? "FAILED" : "passed"}: the library with WebAssembly ${setup === "as" ? "as the runtime has it" : setup}`);
process.exitCode = failures.length ? 1 : 0;
