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

// wasm2js --emscripten writes one function, instantiate(imports), which
// instantiates the program with the imports it is given: binaryen before
// version 110 or so takes them by their names alone, later ones by module,
// as WebAssembly's instance takes them; they are given both ways.
const converted = readFileSync(plain, "utf8");
if (!converted.startsWith("function instantiate(")) {
  console.error(`make_files.mjs: ${plain} is not wasm2js --emscripten's output`);
  process.exit(1);
}
writeFileSync(join(folder, "plain.js"), header +
  "export default (function () {\n" + converted + "\n" +
  "return function (imports) {\n" +
  '  const byName = { abort() { throw new Error("abort"); }, ...imports.julia_letters };\n' +
  "  return instantiate({ ...imports, ...byName, env: byName });\n" +
  "};\n})();\n");
