// The npm package's library on pages of another site's making, in a real
// browser, as its users put it there: installed into the site's folder and
// imported by a module script of the page's own with no bundler, and the
// same script bundled by esbuild and by webpack 5. Each page draws the
// pictures of seconds -1, 0, 2^31, 2^32 and 253402300799, byte for byte
// the program's, under a strict Content-Security-Policy, where WebAssembly
// draws and the plain build is not fetched, and under a policy that refuses
// WebAssembly, where the plain build is fetched and draws. The README's
// example for a page, as it stands, shows the picture of a second its load
// lasted.
// Usage: node library_page_test.mjs chromium|firefox|webkit BROWSER PACKAGE README PICTURES...
//   PACKAGE     the package's folder, or its .tgz file
//   PICTURES... a command that prints the pictures of the seeds appended to it
import { execFileSync } from "node:child_process";
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, normalize, resolve } from "node:path";
import esbuild from "esbuild";
import webpack from "webpack";
import { kinds, launch } from "./engines.mjs";

const [kind, executablePath, packagePath, readme, ...pictures] = process.argv.slice(2);
if (!kinds.includes(kind) || !executablePath || !packagePath || !readme || !pictures.length) {
  console.error("usage: node library_page_test.mjs chromium|firefox|webkit BROWSER PACKAGE README PICTURES...");
  process.exit(2);
}
for (const file of [executablePath, packagePath, readme]) {
  if (!existsSync(file)) {
    console.error(`no ${file}`);
    process.exit(2);
  }
}
const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? "ok" : "FAIL"}: ${what}`);
  if (!ok) failures.push(what);
};
const seed = (second) => ((second % 2 ** 32) + 2 ** 32) % 2 ** 32;
const now = () => Math.trunc(Date.now() / 1000);
const pictureOf = (second) => {
  const text = execFileSync(pictures[0], [...pictures.slice(1), String(seed(second))], { encoding: "latin1" });
  return text.replace(/\r/g, "");
};
const seconds = [-1, 0, 2 ** 31, 2 ** 32, 253402300799];
const expected = seconds.map(pictureOf).join("");

// The site: the package in its node_modules, as npm puts it there.
const site = mkdtempSync(join(tmpdir(), "julia-library-page-"));
process.on("exit", () => rmSync(site, { recursive: true, force: true }));
const installed = join(site, "node_modules", "julia-letters");
if (packagePath.endsWith(".tgz")) {
  execFileSync("npm", ["install", "--offline", "--no-audit", "--no-fund", "--prefix", site, resolve(packagePath)],
               { stdio: "ignore" });
} else {
  mkdirSync(installed, { recursive: true });
  cpSync(packagePath, installed, { recursive: true });
}
// The page's own script, as a user writes it: the pictures of the seconds
// its address lists, one after the other.
const script = `import { picture } from "julia-letters";
const art = document.getElementById("art");
const wanted = location.hash.slice(1).split(",").map(Number);
Promise.all(wanted.map((second) => picture(second))).then(
  (texts) => { art.textContent = texts.join(""); art.dataset.done = "drawn"; },
  (error) => { art.textContent = String(error); art.dataset.done = "failed"; });
`;
const page = (body) => `<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>A site's page</title>
</head><body><h1>Another site</h1>${body}</body></html>`;
mkdirSync(join(site, "source"));
writeFileSync(join(site, "source", "usage.js"), script);
// Natively, the package's import entry in place of its name, as an import map would put it.
const entry = JSON.parse(readFileSync(join(installed, "package.json"), "utf8")).exports["."].import.default;
mkdirSync(join(site, "native"));
writeFileSync(join(site, "native", "usage.js"),
              script.replace('"julia-letters"', JSON.stringify("../node_modules/julia-letters/" + entry.slice(2))));
writeFileSync(join(site, "native", "index.html"), page('<pre id="art"></pre><script type="module" src="usage.js"></script>'));
await esbuild.build({ entryPoints: [join(site, "source", "usage.js")], bundle: true, format: "esm", splitting: true,
                      platform: "browser", outdir: join(site, "esbuild"), logLevel: "silent", absWorkingDir: site });
writeFileSync(join(site, "esbuild", "index.html"), page('<pre id="art"></pre><script type="module" src="usage.js"></script>'));
const packed = await new Promise((done) => webpack({
  mode: "production", context: site, entry: "./source/usage.js", target: "web",
  output: { path: join(site, "webpack"), filename: "usage.js", publicPath: "auto" },
}, (error, stats) => done(error || (stats.hasErrors() ? stats.toString("errors-only") : null))));
if (packed) throw new Error(`webpack: ${packed}`);
writeFileSync(join(site, "webpack", "index.html"), page('<pre id="art"></pre><script src="usage.js"></script>'));
// The README's example for a page, as it stands, beside node_modules.
const example = /^## Use it in your code$[^]*?^```html\n([^]*?)^```$/m.exec(readFileSync(readme, "utf8"));
if (!example) throw new Error(`${readme} has no example for a page under "Use it in your code"`);
writeFileSync(join(site, "readme.html"), page(example[1]));

// The site over http: /POLICY/PATH, each policy a header of its own; the
// scripts each page's load fetched.
const policies = {
  strict: "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'",
  "no-wasm": "default-src 'self'; script-src 'self'",
  none: null,
};
const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".json": "application/json" };
let fetched = [];
const server = createServer((request, response) => {
  const [, policy, name] = /^\/([^/]+)\/([^?#]*)/.exec(request.url) || [];
  const file = normalize(join(site, name || ""));
  if (!(policy in policies) || !file.startsWith(site + "/") || !existsSync(file) || !extname(file)) {
    response.writeHead(404).end();
    return;
  }
  fetched.push(name);
  const headers = { "Content-Type": types[extname(file)] || "application/octet-stream" };
  if (policies[policy]) headers["Content-Security-Policy"] = policies[policy];
  response.writeHead(200, headers).end(readFileSync(file));
});
await new Promise((listening) => server.listen(0, "127.0.0.1", listening));
const at = (policy, path) => `http://127.0.0.1:${server.address().port}/${policy}/${path}`;

const engine = await launch(kind, executablePath);
try {
  const tab = await engine.tab();
  // The text the page at url drew in its #art, once done() holds in the page.
  const drawn = async (url, done = () => Boolean(document.querySelector("#art")?.dataset.done)) => {
    await tab.goto("about:blank");
    fetched = [];
    await tab.goto(url);
    try {
      await tab.until(done);
    } catch (timeout) {
      throw new Error(`${url} drew nothing; it fetched ${fetched}; its console: ${JSON.stringify(tab.seen)}`);
    }
    return tab.run(() => document.querySelector("#art").textContent);
  };
  for (const variant of ["native", "esbuild", "webpack"]) {
    for (const policy of ["strict", "no-wasm"]) {
      const text = await drawn(at(policy, `${variant}/index.html#${seconds.join(",")}`));
      const scripts = fetched.filter((name) => name.endsWith(".js"));
      check(text === expected, `${variant}, ${policy} policy: the pictures of seconds ${seconds.join(", ")}` +
            (text === expected ? "" : ` (got ${text.length} characters: ${text.slice(0, 80)})`));
      const plain = scripts.filter((name) => !/(^|\/)(usage|index|wasm)\.js$/.test(name));
      if (policy === "strict") {
        check(plain.length === 0, `${variant}, strict policy: WebAssembly drew, and the plain build was not fetched (${scripts})`);
      } else {
        check(plain.length === 1, `${variant}, a policy that refuses WebAssembly: the plain build was fetched (${scripts})`);
      }
    }
  }
  const first = now();
  const text = await drawn(at("none", "readme.html"), () => Boolean(document.querySelector("#art")?.textContent));
  const last = now();
  const matches = [];
  for (let second = first; second <= last; ++second) if (text === pictureOf(second)) matches.push(second);
  check(matches.length > 0, `the README's example for a page: the picture of a second its load lasted`);
  await tab.close();
} finally {
  await engine.close();
  server.close();
}
console.log(`${failures.length ? "FAILED" : "passed"}: the library on another site's pages in ${kind}`);
process.exit(failures.length ? 1 : 0);
