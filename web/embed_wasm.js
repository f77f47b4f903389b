// Writes a WebAssembly file as a script that holds its bytes in base64:
// the page compiles them without fetching anything.
// Usage: node embed_wasm.js IN.wasm OUT.js
'use strict';
const fs = require('fs');
const [input, output] = process.argv.slice(2);
if (!input || !output) {
  process.stderr.write('usage: node embed_wasm.js IN.wasm OUT.js\n');
  process.exit(2);
}
const bytes = fs.readFileSync(input);
fs.writeFileSync(output, 'var juliaLettersWasm = "' + bytes.toString('base64') + '";\n');
