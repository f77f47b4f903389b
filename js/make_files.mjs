// Makes the package's two generated modules from the program's builds:
//   wasm.js   the WebAssembly module, as base64: a module that fetches
//             nothing works from file:// and under any policy that lets it
//             run scripts of its own folder;
//   plain.js  the same program as plain JavaScript (wasm2js's output), as a
//             function that instantiates it with the imports WebAssembly's
//             instance would take.
// Usage: node make_files.mjs PROGRAM.wasm PLAIN.js FOLDER
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const [wasm, plain, folder] = process.argv.slice(2);
if (!folder) {
  console.error("usage: node make_files.mjs PROGRAM.wasm PLAIN.js FOLDER");
  process.exit(2);
}
const header = "// Made by make_files.mjs from the program's build: edit the program's sources instead.\n";

writeFileSync(join(folder, "wasm.js"),
              header + `export default "${readFileSync(wasm).toString("base64")}";\n`);

// wasm2js writes an ES module that imports its functions, instantiates the
// program at once and exports what it exports. What the package needs is
// its function asmFunc, which instantiates the program: binaryen before
// version 110 or so gives it the imports by their names alone (asmFunc(env),
// imported as "import { NAME } from 'MODULE'"), later ones by module, as
// WebAssembly's instance takes them (asmFunc(imports), "import * as MODULE").
const converted = readFileSync(plain, "utf8");
const start = converted.search(/^function /m);
const end = converted.search(/^var retasmFunc = /m);
const named = [...converted.matchAll(/^import \{ (\w+) \} from '(\w+)';$/gm)];
const byModule = /^function asmFunc\(imports\) \{$/m.test(converted) && /^import \* as \w+ from '\w+';$/m.test(converted);
const byName = /^function asmFunc\(env\) \{$/m.test(converted) && named.length > 0;
if (start < 0 || end < start || !(byModule || byName)) {
  console.error(`make_files.mjs: ${plain} is not wasm2js's output as this script knows it`);
  process.exit(1);
}
const environment = byModule ? "imports" :
  `{ abort() { throw new Error("abort"); }, ${named.map(([, name, module]) => `${name}: imports.${module}.${name}`).join(", ")} }`;
writeFileSync(join(folder, "plain.js"), header +
  "export default (function () {\n" + converted.slice(start, end) +
  "return function instantiate(imports) {\n" +
  `  return asmFunc(${environment});\n` +
  "};\n})();\n");
