// Makes the page's two scripts from the npm package's modules, for a page
// that runs no module scripts (none runs from file://) and fetches nothing:
//   julia-letters.js        the library (index.js), its WebAssembly (wasm.js),
//                           the drawing it shares with the element (box.js)
//                           and the page's own script (page.js), in one
//                           scope: one file is one request, and the picture
//                           arrives sooner;
//   julia-letters-plain.js  the plain-JavaScript build (plain.js), which the
//                           library loads only where WebAssembly cannot run.
// The library's two lines that reach its other modules become the page's
// own; a module that has changed them stops the build. Comment lines and
// indentation are left out: the page's users read the sources.
// Usage: node page_script.js PACKAGE PAGE.js OUT
'use strict';
const fs = require('fs');
const path = require('path');
const [packageFolder, page, out] = process.argv.slice(2);
if (!out) {
  process.stderr.write('usage: node page_script.js PACKAGE PAGE.js OUT\n');
  process.exit(2);
}
const read = (name) => fs.readFileSync(path.join(packageFolder, name), 'utf8');
const fail = (why) => {
  process.stderr.write('page_script.js: ' + why + '\n');
  process.exit(1);
};

// once(text, from, to): text with from, which must stand there once, replaced by to.
function once(text, from, to, where) {
  if (text.split(from).length !== 2) fail(`${where} no longer holds ${from} once`);
  return text.replace(from, () => to);
}

// A module of the package as a classic script's text: its default export
// given to NAME.
function defaultExport(name, as) {
  const text = read(name);
  return once(text, '\nexport default ', '\nvar ' + as + ' = ', name);
}

let library = read('index.js');
library = once(library, 'import wasmBase64 from "./wasm.js";',
               'const wasmBase64 = juliaLettersWasm;', 'index.js');
library = once(library, 'import("./plain.js")', `new Promise((resolve, reject) => {
  const script = document.createElement("script");
  script.src = "julia-letters-plain.js";
  script.onload = () => resolve({ default: juliaLettersPlain });
  script.onerror = () => reject(new Error("cannot load julia-letters-plain.js"));
  document.head.appendChild(script);
})`, 'index.js');
// A module of the package as a classic script's text, where it imports
// nothing: its exports are names of the page's one scope.
function ownScope(text, name) {
  text = text.replace(/^export (?=const |function |async function )/gm, '');
  if (/^\s*(import|export)\b/m.test(text)) fail(`${name} imports or exports more than the page knows of`);
  return text;
}
library = ownScope(library, 'index.js');
const box = ownScope(read('box.js'), 'box.js');

const stripped = (text) => text.split('\n').map((line) => line.trim())
  .filter((line) => line && !line.startsWith('//')).join('\n') + '\n';
// Chromium's hint to compile every function of the script with the script:
// nearly all of them run as the page loads, and each compiled on its first
// call costs a slow phone a millisecond or so before the picture is shown.
const compileAtOnce = '//# allFunctionsCalledOnLoad\n';
fs.writeFileSync(path.join(out, 'julia-letters.js'), compileAtOnce + stripped(
  '"use strict";\n{\n' + defaultExport('wasm.js', 'juliaLettersWasm') + '\n' + library + '\n' + box + '\n' +
  fs.readFileSync(page, 'utf8') + '\n}'));
fs.writeFileSync(path.join(out, 'julia-letters-plain.js'), defaultExport('plain.js', 'juliaLettersPlain'));
