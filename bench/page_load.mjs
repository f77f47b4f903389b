// The web page's load against the same page whose script only sets the
// picture's text (no program: the least a page that draws with a script
// costs), where WebAssembly runs against the page whose script only draws
// the picture with it (the least a page that draws with WebAssembly
// costs), and against the page holding the picture as static text, in
// headless Chromium and Firefox and in WebKit: the time from navigation
// start to the picture on the page and to the Largest Contentful Paint (in
// WebKit, which reports no LCP, the first contentful paint, and no time to
// the picture, which its driver cannot watch for), the median of LOADS
// loads of each (30 unless told), the pages alternating in one
// sitting, and the page's difference from the static page in milliseconds;
// the page as it is (WebAssembly), with an address that names a second,
// and, in Chromium, with WebAssembly refused by its policy (the
// plain-JavaScript build); Chromium again with its CPU slowed 4 times, as
// Lighthouse's mobile setting slows it, and there where its main thread's
// time goes before the picture's first paint, from its trace. All are
// served from 127.0.0.1. Given BASELINE, another build of the page (an
// earlier release's), it is loaded in turn with the others, and each row
// gives its median too and the page's difference from it.
// Usage: node bench/page_load.mjs [PAGE] [LOADS] [BASELINE]
//   PAGE      the page's index.html (default build-wasm/web/index.html)
//   BASELINE  another build's index.html
import { createRequire } from "node:module";
import { cpSync, existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { dirname, extname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { execFileSync } from "node:child_process";
import { gzipSync } from "node:zlib";

const here = dirname(fileURLToPath(import.meta.url));
// puppeteer-core is the browser tests' (npm ci --prefix tests/browser),
// and so are their engines, WebKit's among them.
const puppeteer = createRequire(join(here, "../tests/browser/package.json"))("puppeteer-core");
const engines = await import(join(here, "../tests/browser/engines.mjs"));
const page = resolve(process.argv[2] ?? "build-wasm/web/index.html");
const loads = Number(process.argv[3] ?? 30);
const baseline = process.argv[4] && resolve(process.argv[4]);
const missing = [page, baseline].filter((wanted) => wanted && !existsSync(wanted));
if (missing.length || !Number.isInteger(loads) || loads < 1) {
  console.error("usage: node bench/page_load.mjs [PAGE] [LOADS] [BASELINE]" +
                (missing.length ? ` (no ${missing.join(", no ")})` : " (LOADS: a whole number, 1 or more)"));
  process.exit(2);
}
const folder = dirname(page);
const which = (command) => execFileSync("sh", ["-c", `command -v ${command}`], { encoding: "utf8" }).trim();

// The static twin: the same head and style, the picture in the markup, no script.
const work = mkdtempSync(join(tmpdir(), "julia-page-bench-"));
const site = join(work, "site");
cpSync(folder, site, { recursive: true });
// The baseline's files beside the page's, under names of their own.
if (baseline) {
  const from = dirname(baseline);
  writeFileSync(join(site, "baseline.html"), readFileSync(baseline, "utf8")
    .replace('<script src="julia-letters.js">', '<script src="baseline.js">'));
  writeFileSync(join(site, "baseline.js"), readFileSync(join(from, "julia-letters.js"), "utf8")
    .replaceAll("julia-letters-plain.js", "baseline-plain.js"));
  cpSync(join(from, "julia-letters-plain.js"), join(site, "baseline-plain.js"));
}
const policies = { wasm: "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'", plain: "default-src 'self'; script-src 'self'" };
const { types } = await import(join(here, "../tests/browser/site.mjs"));
const server = createServer((request, response) => {
  const [, policy, name] = /^\/(\w+)\/([\w.-]+)$/.exec(request.url) || [];
  if (!(policy in policies) || !readdirSync(site).includes(name)) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { "Content-Type": types[extname(name)], "Content-Security-Policy": policies[policy] });
  response.end(readFileSync(join(site, name)));
});
await new Promise((listening) => server.listen(0, "127.0.0.1", listening));
const url = (policy, name) => `http://127.0.0.1:${server.address().port}/${policy}/${name}`;

async function launch(kind) {
  const profile = join(work, `profile-${kind}`);
  if (kind.startsWith("chromium")) {
    const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                  "--disable-component-update", "--disable-sync"];
    if (process.getuid?.() === 0) args.push("--no-sandbox");
    return puppeteer.launch({ executablePath: which("chromium"), headless: true, userDataDir: profile, args });
  }
  return puppeteer.launch({ browser: "firefox", executablePath: which("firefox-esr"), headless: true,
                            userDataDir: profile, extraPrefsFirefox: { "network.proxy.type": 0 } });
}

// One load: milliseconds from navigation start to the picture, and to the LCP.
async function load(browser, address, throttle = 1) {
  const tab = await browser.newPage();
  // Lighthouse's mobile setting slows the CPU 4 times.
  if (throttle !== 1) await (await tab.createCDPSession()).send("Emulation.setCPUThrottlingRate", { rate: throttle });
  await tab.evaluateOnNewDocument(() => {
    const seen = () => {
      const picture = document.getElementById("picture");
      if (picture && picture.textContent.length >= 1920 && window.pictureAt === undefined) {
        window.pictureAt = performance.now();
      }
    };
    new MutationObserver(seen).observe(document, { subtree: true, childList: true, characterData: true });
    window.lcpAt = undefined;
    try {
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) window.lcpAt = entry.startTime;
      }).observe({ type: "largest-contentful-paint", buffered: true });
    } catch (unsupported) {
      window.lcpAt = null;
    }
  });
  await tab.goto(address, { waitUntil: "load" });
  await tab.waitForFunction(() => window.pictureAt !== undefined);
  // The LCP entry comes with the paint after the picture.
  await tab.evaluate(() => new Promise((painted) => requestAnimationFrame(() => setTimeout(painted, 50))));
  const times = await tab.evaluate(() => ({ picture: window.pictureAt, lcp: window.lcpAt }));
  await tab.close();
  return times;
}

// One load in WebKit: milliseconds from navigation start to the first
// contentful paint, which WebKit's paint timing keeps for the page to read.
async function loadInWebKit(engine, address) {
  const tab = await engine.tab();
  await tab.goto(address);
  const fcp = await tab.run(async () => {
    await new Promise((painted) => requestAnimationFrame(() => setTimeout(painted, 50)));
    const entry = performance.getEntriesByType("paint").find((paint) => paint.name === "first-contentful-paint");
    return entry ? entry.startTime : null;
  });
  await tab.close();
  return { fcp };
}

// Where the slowed main thread's time goes, from navigation start to the
// picture's first paint, in Chromium's trace of one load: the script as a
// whole, its JavaScript compiled, the module compiled (at once, and each
// function at its first call) and instantiated, and the frame's style,
// layout and paint. Tracing slows it further: these are shares, not times.
const traced = {
  "the script": ["EvaluateScript"],
  "its JavaScript compiled": ["v8.compile", "V8.CompileCode"],
  "the module compiled": ["wasm.SyncCompile", "wasm.CompileLazy"],
  "instantiated": ["wasm.SyncInstantiate"],
  "style": ["UpdateLayoutTree"],
  "layout": ["Layout"],
  "paint": ["PrePaint", "Paint", "Layerize", "Commit"],
};
async function mainThreadCosts(browser, address) {
  const tab = await browser.newPage();
  await (await tab.createCDPSession()).send("Emulation.setCPUThrottlingRate", { rate: 4 });
  await tab.tracing.start({ categories: ["devtools.timeline", "blink.user_timing", "loading", "v8",
                                         "disabled-by-default-v8.compile", "v8.wasm"] });
  await tab.goto(address, { waitUntil: "load" });
  await tab.evaluate(() => new Promise((painted) => requestAnimationFrame(() => setTimeout(painted, 100))));
  const events = JSON.parse(Buffer.from(await tab.tracing.stop()).toString()).traceEvents;
  await tab.close();
  const start = events.find((event) => event.name === "navigationStart" &&
                            event.args?.data?.documentLoaderURL?.startsWith(address.split("#")[0]));
  const main = events.filter((event) => event.pid === start.pid && event.tid === start.tid && event.ts >= start.ts);
  const painted = Math.max(...main.filter((event) => event.name === "largestContentfulPaint::Candidate")
    .map((event) => event.ts));
  const within = main.filter((event) => event.ts < painted && event.dur);
  return Object.fromEntries(Object.entries(traced).map(([part, names]) =>
    [part, within.filter((event) => names.includes(event.name)).reduce((sum, event) => sum + event.dur / 1000, 0)]));
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[sorted.length >> 1];
};

try {
  // The static twin holds the picture the page draws.
  let browser = await launch("chromium");
  {
    const tab = await browser.newPage();
    await tab.goto(url("wasm", "index.html"));
    await tab.waitForSelector("#picture[data-second]");
    const text = await tab.$eval("#picture", (pre) => pre.textContent);
    const second = await tab.$eval("#picture", (pre) => Number(pre.dataset.second));
    await tab.close();
    const html = readFileSync(join(site, "index.html"), "utf8")
      .replace(/<script[^>]*><\/script>\n/g, "")
      .replace(/<pre id="picture"([^>]*)><\/pre>/, (_, attributes) =>
        `<pre id="picture"${attributes}>${text.replace(/&/g, "&amp;").replace(/</g, "&lt;")}</pre>`)
      .replace('<p class="message" id="no-script">', '<p class="message" id="no-script" hidden>');
    writeFileSync(join(site, "static.html"), html);
    // The script twin: the page as it is, its script only setting the text.
    writeFileSync(join(site, "text-only.js"), 'document.documentElement.classList.add("scripted");\n' +
                  `document.getElementById("picture").textContent = ${JSON.stringify(text)};\n`);
    writeFileSync(join(site, "text-only.html"), readFileSync(join(site, "index.html"), "utf8")
      .replace('<script src="julia-letters.js">', '<script src="text-only.js">'));
    // The drawing twin: its script only draws that picture with the
    // program's WebAssembly, the page's own, and sets the text: the least
    // that a page drawing it with WebAssembly costs.
    const { default: wasm } = await import(pathToFileURL(join(site, "element", "wasm.js")));
    writeFileSync(join(site, "draw-only.js"), `var juliaLettersWasm = ${JSON.stringify(wasm)};
document.documentElement.classList.add("scripted");
{
  const bytes = Uint8Array.fromBase64 ? Uint8Array.fromBase64(juliaLettersWasm) :
    Uint8Array.from(atob(juliaLettersWasm), (letter) => letter.charCodeAt(0));
  let drawn = "";
  const exports = new WebAssembly.Instance(new WebAssembly.Module(bytes), { julia_letters: {
    picture_drawn(pointer, size) { drawn = new TextDecoder().decode(new Uint8Array(exports.memory.buffer, pointer, size)); },
  } }).exports;
  exports._initialize?.();
  exports.draw_picture(${((second % 2 ** 32) + 2 ** 32) % 2 ** 32});
  document.getElementById("picture").textContent = drawn;
}
`);
    writeFileSync(join(site, "draw-only.html"), readFileSync(join(site, "index.html"), "utf8")
      .replace('<script src="julia-letters.js">', '<script src="draw-only.js">'));
  }
  await browser.close();

  const minibrowser = readdirSync("/usr/lib").map((lib) => join("/usr/lib", lib, "webkit2gtk-4.1/MiniBrowser"))
    .find((file) => { try { return statSync(file).isFile(); } catch (absent) { return false; } });
  for (const kind of ["chromium", "chromium, its CPU slowed 4 times", "firefox", "webkit"]) {
    if (kind === "webkit" && !minibrowser) {
      console.log("webkit: no MiniBrowser (Debian: libwebkit2gtk-4.1-0)");
      continue;
    }
    browser = kind === "webkit" ? await engines.launch("webkit", minibrowser) :
      await launch(kind.startsWith("chromium") ? "chromium" : kind);
    const throttle = kind === "chromium" ? 1 : kind.startsWith("chromium") ? 4 : 1;
    const measure = kind === "webkit" ? loadInWebKit : (opened, address) => load(opened, address, throttle);
    const paths = kind === "chromium" ? ["wasm", "wasm#1797903812", "plain"] : ["wasm", "wasm#1797903812"];
    for (const path of paths) {
      const [policy, fragment = ""] = path.split("#");
      const runs = { page: [], baseline: [], script: [], drawing: [], text: [] };
      for (let i = 0; i < loads; ++i) {
        runs.page.push(await measure(browser, url(policy, "index.html") + (fragment && "#" + fragment)));
        if (baseline) runs.baseline.push(await measure(browser, url(policy, "baseline.html") + (fragment && "#" + fragment)));
        runs.script.push(await measure(browser, url(policy, "text-only.html")));
        if (policy === "wasm") runs.drawing.push(await measure(browser, url(policy, "draw-only.html")));
        runs.text.push(await measure(browser, url(policy, "static.html")));
      }
      const row = (name, key) => {
        const pageTime = median(runs.page.map((r) => r[key]));
        const scriptTime = median(runs.script.map((r) => r[key]));
        const textTime = median(runs.text.map((r) => r[key]));
        const ms = (time) => `${time.toFixed(1).padStart(7)} ms`;
        const against = baseline ? (() => {
          const baselineTime = median(runs.baseline.map((r) => r[key]));
          return `; the baseline ${ms(baselineTime)}, the page ${(pageTime - baselineTime).toFixed(1)} ms after it`;
        })() : "";
        const drawing = runs.drawing.length ? (() => {
          const drawingTime = median(runs.drawing.map((r) => r[key]));
          return `; the drawing twin ${ms(drawingTime)} (${(drawingTime - textTime).toFixed(1)} ms after the static ` +
                 `page), the page ${(pageTime - drawingTime).toFixed(1)} ms after it`;
        })() : "";
        return `  ${name.padEnd(24)} ${ms(pageTime)} ${ms(scriptTime)} ${ms(textTime)}  ` +
               `${(pageTime / textTime).toFixed(2)}  ${(scriptTime / textTime).toFixed(2)}; ` +
               `the page ${(pageTime - textTime).toFixed(1)} ms after the static page${drawing}${against}`;
      };
      const what = policy === "wasm" ? "WebAssembly" : "plain JavaScript (WebAssembly refused)";
      console.log(`${kind}, ${what}${fragment && ", the address of second " + fragment}: ` +
                  `medians of ${loads} loads: the page, its script only setting the text, the page as static text; ` +
                  "the first and the second to the third");
      if (kind === "webkit") {
        console.log(row("first contentful paint", "fcp"));
        continue;
      }
      console.log(row("to the picture", "picture"));
      if (runs.page.every((r) => typeof r.lcp === "number")) console.log(row("Largest Contentful Paint", "lcp"));
      else console.log("  Largest Contentful Paint: not reported by this browser");
    }
    if (throttle !== 1) {
      const costs = { page: [], text: [] };
      for (let i = 0; i < 8; ++i) {
        costs.page.push(await mainThreadCosts(browser, url("wasm", "index.html")));
        costs.text.push(await mainThreadCosts(browser, url("wasm", "static.html")));
      }
      const parts = (runs) => Object.keys(traced).map((part) => [part, median(runs.map((r) => r[part]))])
        .filter(([, ms]) => ms > 0).map(([part, ms]) => `${part} ${ms.toFixed(1)} ms`).join(", ");
      console.log("  where the main thread's time goes before that paint, traced, medians of 8 loads: " +
                  `the page: ${parts(costs.page)}; the static page: ${parts(costs.text)}`);
    }
    await browser.close();
  }
  const files = readdirSync(folder).filter((name) => statSync(join(folder, name)).isFile());
  const bytes = files.reduce((sum, name) => sum + statSync(join(folder, name)).size, 0);
  const fetched = files.filter((name) => name !== "julia-letters-plain.js");
  const usual = fetched.reduce((sum, name) => sum + gzipSync(readFileSync(join(folder, name)), { level: 9 }).length, 0);
  console.log(`the page's ${files.length} files: ${bytes} bytes; the ${fetched.length} a usual load fetches: ${usual} bytes gzipped`);
} finally {
  server.close();
  rmSync(work, { recursive: true, force: true });
}
