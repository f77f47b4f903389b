// Makes the page's one script, julia-letters.js: the program's WebAssembly
// as base64 (the page compiles it without fetching anything), the
// JavaScript that runs the program, and page.js, which draws the picture.
// One file is one request, and the picture arrives sooner. page.js arrives
// without its comment lines and indentation: its users read the source.
// Usage: node page_script.js PROGRAM.wasm PROGRAM.js PAGE.js OUT.js
'use strict';
const fs = require('fs');
const [wasm, program, page, output] = process.argv.slice(2);
if (!output) {
  process.stderr.write('usage: node page_script.js PROGRAM.wasm PROGRAM.js PAGE.js OUT.js\n');
  process.exit(2);
}
const pageLines = fs.readFileSync(page, 'utf8').split('\n').map((line) => line.trim());
fs.writeFileSync(output, 'var juliaLettersWasm = "' + fs.readFileSync(wasm).toString('base64') + '";\n' +
                         fs.readFileSync(program, 'utf8') + '\n' +
                         pageLines.filter((line) => line && !line.startsWith('//')).join('\n') + '\n');
