// Builds the page's two classic scripts with esbuild, for a page that runs
// no module scripts (none runs from file://) and fetches nothing more:
//   julia-letters.js        page.js with the package's modules it imports
//                           (the library, its WebAssembly and the drawing
//                           it shares with the element), in one file: one
//                           request, and the picture arrives sooner;
//   julia-letters-plain.js  the plain-JavaScript build (plain.js) as the
//                           global juliaLettersPlain, which plain_script.js
//                           loads only where WebAssembly cannot run.
// The page imports the package's modules from ../js/; they are taken from
// the build's package, which holds the modules made from the program.
// Usage: node build_page.mjs ESBUILD PACKAGE PAGE.js OUT
//   ESBUILD  the folder of esbuild's package, as the lock file pins it
import { createRequire } from "node:module";
import { basename, dirname, join, resolve } from "node:path";

const [esbuildFolder, packageFolder, page, out] = process.argv.slice(2);
if (!out) {
  console.error("usage: node build_page.mjs ESBUILD PACKAGE PAGE.js OUT");
  process.exit(2);
}
const { build } = createRequire(join(resolve(esbuildFolder), "package.json"))("esbuild");

// The package's modules from the build; the library's plain build, for the
// page, its loader by script.
const fromPackage = {
  name: "the build's package",
  setup(builder) {
    builder.onResolve({ filter: /^\.\.\/js\/[\w-]+\.js$/ }, ({ path }) => ({ path: join(resolve(packageFolder), basename(path)) }));
    builder.onResolve({ filter: /^\.\/plain\.js$/ }, () => ({ path: join(dirname(resolve(page)), "plain_script.js") }));
  },
};

// Whitespace and names made short; the code itself as it stands.
const common = { bundle: true, format: "iife", minifyWhitespace: true, minifyIdentifiers: true, legalComments: "none",
                 logLevel: "warning" };
try {
  await build({
    ...common,
    entryPoints: [page],
    outfile: join(out, "julia-letters.js"),
    plugins: [fromPackage],
    // Chromium's hint to compile every function of the script with the
    // script: nearly all of them run as the page loads, and each compiled
    // on its first call costs a slow phone a millisecond or so. Strict, as
    // the modules it is made of are.
    banner: { js: '//# allFunctionsCalledOnLoad\n"use strict";' },
  });
  await build({
    ...common,
    entryPoints: [join(packageFolder, "plain.js")],
    outfile: join(out, "julia-letters-plain.js"),
    globalName: "juliaLettersPlain",
    banner: { js: '"use strict";' },
  });
} catch (failed) {
  // esbuild has said what failed.
  process.exit(1);
}
