// ESLint's rules for every JavaScript file of js/, web/, tests/ and bench/:
// its recommended ones, and no name that hides another. ESLint and its
// packages come from the browser tests' lock file (npm ci --prefix
// tests/browser); tests/style/style_test.sh runs it.
import { createRequire } from "node:module";

const require = createRequire(new URL("./tests/browser/package.json", import.meta.url));
const js = require("@eslint/js");
const globals = require("globals");

export default [
  { ignores: ["**/node_modules/", "build/", "build-*/"] },
  { files: ["**/*.js", "**/*.mjs", "**/*.cjs"] },
  js.configs.recommended,
  {
    languageOptions: { ecmaVersion: 2024, sourceType: "module", globals: { ...globals.node } },
    linterOptions: { reportUnusedDisableDirectives: "error" },
    // A caught error's name says what it is, used or not.
    rules: { "no-shadow": "error", "no-unused-vars": ["error", { caughtErrors: "none" }] },
  },
  { files: ["**/*.cjs"], languageOptions: { sourceType: "commonjs" } },
  // The package's modules and the page run in browsers too, and the
  // browser tests' page functions run in the page.
  { files: ["js/**", "web/**", "tests/browser/**", "bench/**"], languageOptions: { globals: { ...globals.browser, ...globals.node } } },
  { files: ["web/sw.js"], languageOptions: { globals: { ...globals.serviceworker } } },
  // The plain build's global, where the page loads it.
  { files: ["web/plain_script.js", "tests/browser/page_test.mjs"], languageOptions: { globals: { juliaLettersPlain: "readonly" } } },
  // The program's output for Node.js is prepended to emscripten's script, a CommonJS one.
  { files: ["src/node_output.js"], languageOptions: { sourceType: "script", globals: { ...globals.node, Module: "writable" } } },
];
