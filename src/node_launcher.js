#!/usr/bin/env node
// julia-letters under Node.js: the program built for WebAssembly or, where
// this Node.js runs no WebAssembly (--jitless, --no-expose-wasm), the same
// program built as plain JavaScript, beside it. Where neither can start, one
// line on standard error says why, and the exit status is 1.
'use strict';
const path = require('path');
const program = typeof WebAssembly === 'object' ? 'julia-letters-wasm.js' : 'julia-letters-plain.js';
try {
  require(path.join(__dirname, program));
} catch (error) {
  process.stderr.write('julia-letters: cannot start ' + program + ': ' +
                       String(error && error.message ? error.message : error).split('\n')[0] + '\n');
  process.exitCode = 1;
}
