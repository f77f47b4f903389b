// The npm package's library and its element on pages of another site's
// making, in a real browser, as its users put them there: installed into
// the site's folder and
// imported by a module script of the page's own with no bundler, and the
// same script bundled by esbuild and by webpack 5. Each page draws the
// pictures of seconds -1, 0, 2^31, 2^32 and 253402300799, byte for byte
// the program's, under a strict Content-Security-Policy, where WebAssembly
// draws and the plain build is not fetched, and under a policy that refuses
// WebAssembly, where the plain build is fetched and draws. The README's
// example for a page, as it stands, shows the picture of a second its load
// lasted, and its example of the element the picture of its second. Several <julia-letters> elements on one page, in a 300 px
// sidebar and a 1,000 px column, each draw their own second's picture
// (without the attribute, now), named with its second and UTC time, as
// selectable text, all 79 columns inside their own boxes; a bad attribute
// gives the picture of now and a sentence that says so; a changed
// attribute redraws; under both policies, and where nothing can run, one
// sentence in each.
// Usage: node library_page_test.mjs chromium|firefox|webkit BROWSER PACKAGE README PICTURES...
//   PACKAGE     the package's folder, or its .tgz file
//   PICTURES... a command that prints the pictures of the seeds appended to it
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import esbuild from "esbuild";
import webpack from "webpack";
import { launch } from "./engines.mjs";
import { checks, commandLine, makeSite, pictureOf as printed, serve } from "./site.mjs";

const [kind, executablePath, packagePath, readme, ...pictures] =
  commandLine("node library_page_test.mjs chromium|firefox|webkit BROWSER PACKAGE README PICTURES...", 3);
const { check, inCase, finish } = checks(`the library on another site's pages in ${kind}`);
const now = () => Math.trunc(Date.now() / 1000);
const pictureOf = (second) => printed(pictures, second);
const seconds = [-1, 0, 2 ** 31, 2 ** 32, 253402300799];
const expected = seconds.map(pictureOf).join("");

// The site: the package in its node_modules, as npm puts it there.
const { folder: site, installed } = makeSite(packagePath, "julia-library-page-");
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
// And its example of the element, as it stands.
const embed = /^## Use it in your code$[^]*?^```html\n[^]*?^```$[^]*?^```html\n([^]*?)^```$/m.exec(readFileSync(readme, "utf8"));
if (!embed || !/<julia-letters /.test(embed[1])) throw new Error(`${readme} has no example of the element`);
writeFileSync(join(site, "readme-element.html"), page(embed[1]));

// Another site's page of elements: a sidebar and a column, its layout in
// a stylesheet of its own (the policies allow no style in the markup).
writeFileSync(join(site, "elements.css"), `body { margin: 0; display: flex; gap: 20px; font: 16px serif; }
#sidebar { flex: 0 0 300px; } #column { flex: 0 0 1000px; }`);
writeFileSync(join(site, "elements.html"), `<!DOCTYPE html><html lang="en"><head><meta charset="utf-8">
<title>Another site</title><link rel="stylesheet" href="elements.css"></head><body>
<aside id="sidebar"><julia-letters id="zero" second="0"></julia-letters><julia-letters id="now"></julia-letters></aside>
<main id="column"><julia-letters id="minus" second=" -1 "></julia-letters><julia-letters id="bad" second="soon"></julia-letters>
<julia-letters id="far" second="253402300799"></julia-letters></main>
<script type="module" src="node_modules/julia-letters/element.js"></script></body></html>`);

// The site over http: /POLICY/PATH, each policy a header of its own; the
// scripts each page's load fetched. Under "broken" the plain build is missing.
const policies = {
  strict: "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'",
  "no-wasm": "default-src 'self'; script-src 'self'",
  broken: "default-src 'self'; script-src 'self'",
  none: null,
};
const server = await serve(site, policies, (policy, name) => policy === "broken" && name.endsWith("/plain.js"));
const { at, fetched } = server;

const engine = await launch(kind, executablePath);
try {
  const tab = await engine.tab();
  // The text the page at url drew in its #art, once done() holds in the page.
  const drawn = async (url, done = () => Boolean(document.querySelector("#art")?.dataset.done)) => {
    await tab.goto("about:blank");
    fetched.length = 0;
    await tab.goto(url);
    try {
      await tab.until(done);
    } catch (timeout) {
      throw new Error(`${url} drew nothing; it fetched ${fetched}; its console: ${JSON.stringify(tab.seen)}`,
                      { cause: timeout });
    }
    return tab.run(() => document.querySelector("#art")?.textContent ?? null);
  };
  for (const variant of ["native", "esbuild", "webpack"]) {
    for (const policy of ["strict", "no-wasm"]) {
      await inCase(`${variant}, ${policy} policy: the pictures, and the plain build where WebAssembly is refused`,
                   async () => {
        const text = await drawn(at(policy, `${variant}/index.html#${seconds.join(",")}`));
        const scripts = fetched.filter((name) => name.endsWith(".js"));
        check(text === expected, `${variant}, ${policy} policy: the pictures of seconds ${seconds.join(", ")}` +
              (text === expected ? "" : ` (got ${text.length} characters: ${text.slice(0, 80)})`));
        const plain = scripts.filter((name) => !/(^|\/)(usage|index|wasm|base64)\.js$/.test(name));
        if (policy === "strict") {
          check(plain.length === 0, `${variant}, strict policy: WebAssembly drew, and the plain build was not fetched (${scripts})`);
        } else {
          check(plain.length === 1, `${variant}, a policy that refuses WebAssembly: the plain build was fetched (${scripts})`);
        }
      });
    }
  }
  // The elements: each its own picture, named, selectable, inside its box,
  // measured once the frames that fit their letters have passed.
  const elements = () => tab.run(async () => {
    await new Promise((painted) => requestAnimationFrame(() => requestAnimationFrame(painted)));
    return Object.fromEntries([...document.querySelectorAll("julia-letters")].map((host) => {
    const pre = host.shadowRoot.querySelector("pre");
    const note = host.shadowRoot.querySelector("p");
    const box = host.getBoundingClientRect();
    const picture = pre.getBoundingClientRect();
    return [host.id, { text: pre.textContent, second: pre.dataset.second, label: pre.getAttribute("aria-label"),
                       note: note.hidden ? "" : note.textContent, width: Math.round(box.width),
                       inside: pre.scrollWidth <= pre.clientWidth && picture.right <= box.right + 0.5,
                       selectable: getComputedStyle(pre).userSelect !== "none" }];
    }));
  });
  const settled = () => [...document.querySelectorAll("julia-letters")].every((host) => host.shadowRoot &&
    (host.shadowRoot.querySelector("pre").dataset.second !== undefined || !host.shadowRoot.querySelector("p").hidden));
  await tab.size(1400, 900);
  for (const policy of ["strict", "no-wasm"]) {
    await inCase(`elements, ${policy} policy: each its own picture, named, inside its box, redrawn`, async () => {
      const first = now();
      await drawn(at(policy, "elements.html"), settled);
      const last = now();
      const got = await elements();
      const where = `elements, ${policy} policy`;
      const ofSecond = (id, second, width) => {
        const element = got[id];
        check(element.second === String(second) && element.text === pictureOf(second) &&
              element.label.includes(`(second ${second})`) &&
              element.label.includes(new Date(second * 1000).toISOString().slice(0, 19).replace("T", " ")) &&
              element.selectable && element.inside && element.width === width,
              `${where}: #${id}, ${width} px wide, draws second ${second}, named, selectable, all 79 columns inside ` +
              `(${JSON.stringify({ ...element, text: element.text.slice(0, 20) })})`);
      };
      ofSecond("zero", 0, 300);
      ofSecond("minus", -1, 1000);
      ofSecond("far", 253402300799, 1000);
      check(Number(got.now.second) >= first && Number(got.now.second) <= last && got.now.note === "",
            `${where}: without the attribute, the picture of a second its load lasted`);
      ofSecond("now", Number(got.now.second), 300);
      check(Number(got.bad.second) >= first && Number(got.bad.second) <= last && /so this is the picture of now/.test(got.bad.note),
            `${where}: a bad attribute gives the picture of now, and says so: ${got.bad.note}`);
      const plain = fetched.filter((name) => name.endsWith("/plain.js"));
      check(plain.length === (policy === "strict" ? 0 : 1), `${where}: the plain build fetched ${plain.length} times`);
      // A changed attribute redraws.
      await tab.run(() => document.getElementById("zero").setAttribute("second", "1797903812"));
      await tab.until(() => document.getElementById("zero").shadowRoot.querySelector("pre").dataset.second === "1797903812");
      Object.assign(got, await elements());
      ofSecond("zero", 1797903812, 300);
    });
  }
  await inCase("elements where nothing can run: each says so in one sentence", async () => {
    await drawn(at("broken", "elements.html"), settled);
    const got = await elements();
    check(Object.values(got).every((element) => element.text === "" && /could not be drawn/.test(element.note)),
          `elements where nothing can run: each says so in one sentence (${got.zero.note})`);
  });

  await inCase("the README's example of the element", async () => {
    await drawn(at("none", "readme-element.html"), settled);
    const [element] = Object.values(await elements());
    const second = Number(/second="(\d+)"/.exec(embed[1])[1]);
    check(element.text === pictureOf(second) && element.second === String(second),
          `the README's example of the element draws the picture of second ${second}`);
  });

  await inCase("the README's example for a page", async () => {
    const first = now();
    const text = await drawn(at("none", "readme.html"), () => Boolean(document.querySelector("#art")?.textContent));
    const last = now();
    const matches = [];
    for (let second = first; second <= last; ++second) if (text === pictureOf(second)) matches.push(second);
    check(matches.length > 0, `the README's example for a page: the picture of a second its load lasted`);
  });
  await tab.close();
} finally {
  await engine.close();
  server.close();
}
finish();
