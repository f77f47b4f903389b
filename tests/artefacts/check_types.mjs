// Type-checks a table of cases with one TypeScript, in one process: each
// line of the table is a case's name, its folder, its compiler options as
// tsc takes them and its files, split by tabs. The declaration files the
// cases share (the DOM's, React's, Preact's) are read once, which makes a
// case cost a fraction of a tsc run. Prints "ok: NAME" or the diagnostics
// and "FAIL: NAME"; the exit status is the number of failed cases (at most
// 100), or 2 for a wrong call.
// Usage: node check_types.mjs TYPESCRIPT_FOLDER TABLE
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { resolve } from "node:path";

const [typescriptFolder, tablePath, ...rest] = process.argv.slice(2);
if (!typescriptFolder || !tablePath || rest.length > 0) {
  console.error("usage: node check_types.mjs TYPESCRIPT_FOLDER TABLE");
  process.exit(2);
}
let ts;
let table;
try {
  ts = createRequire(import.meta.url)(resolve(typescriptFolder));
  table = readFileSync(tablePath, "utf8");
} catch (error) {
  console.error(`check_types.mjs: ${error.message}`);
  process.exit(2);
}
const cases = table.split("\n").filter((line) => line.trim() !== "");
if (cases.length === 0) {
  console.error(`check_types.mjs: no cases in ${tablePath}`);
  process.exit(2);
}

// Parsed files by path and by how they were parsed (a file is parsed anew
// where its language version or module format differs).
const parsed = new Map();
const failed = [];
for (const line of cases) {
  const [name, folder, flags, files, ...extra] = line.split("\t");
  const command = ts.parseCommandLine(flags ? flags.split(" ") : []);
  if (!name || !folder || !files || extra.length > 0 || command.errors.length > 0) {
    console.error(`check_types.mjs: a wrong line in ${tablePath}: ${line}`);
    process.exit(2);
  }
  const options = command.options;
  const host = ts.createCompilerHost(options);
  const read = host.getSourceFile;
  host.getSourceFile = (fileName, version, ...more) => {
    if (!fileName.includes("/node_modules/")) return read(fileName, version, ...more);
    const key = JSON.stringify([fileName, version, options.target, options.module, options.jsx]);
    if (!parsed.has(key)) parsed.set(key, read(fileName, version, ...more));
    return parsed.get(key);
  };
  host.getCurrentDirectory = () => resolve(folder);
  const program = ts.createProgram(files.split(" ").map((file) => resolve(folder, file)), options, host);
  const diagnostics = ts.getPreEmitDiagnostics(program);
  if (diagnostics.length === 0) {
    console.log(`ok: ${name}`);
  } else {
    console.log(ts.formatDiagnostics(diagnostics, host).trimEnd());
    console.log(`FAIL: ${name}`);
    failed.push(name);
  }
}
console.log(`TypeScript ${ts.version}: ${cases.length - failed.length} passed, ${failed.length} failed`);
process.exit(Math.min(failed.length, 100));
