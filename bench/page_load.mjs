// Time from navigation start to the picture on the web page, in headless
// Chromium: the median and spread of 20 loads of the page from its folder.
// Usage: node bench/page_load.mjs [PAGE] [LOADS]
//   PAGE   the page's index.html (default build-wasm/web/index.html)
import { createRequire } from "node:module";
import { mkdtempSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { execFileSync } from "node:child_process";

const here = dirname(fileURLToPath(import.meta.url));
// puppeteer-core is the browser tests' (npm ci --prefix web/browser-test).
const puppeteer = createRequire(join(here, "../web/browser-test/package.json"))("puppeteer-core");
const page = resolve(process.argv[2] ?? "build-wasm/web/index.html");
const loads = Number(process.argv[3] ?? 20);
const chromium = execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
const profile = mkdtempSync(join(tmpdir(), "julia-page-bench-"));
const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync"];
if (process.getuid?.() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args });
const times = [];
try {
  for (let load = 0; load < loads; ++load) {
    const tab = await browser.newPage();
    // The moment the page shows its picture, on the page's own clock, which
    // starts at navigation.
    await tab.evaluateOnNewDocument(() => {
      new MutationObserver((_, observer) => {
        const picture = document.getElementById("picture");
        if (picture && picture.dataset.second) {
          window.pictureShownAt = performance.now();
          observer.disconnect();
        }
      }).observe(document, { subtree: true, attributes: true, childList: true });
    });
    await tab.goto(pathToFileURL(page).href, { waitUntil: "load" });
    await tab.waitForFunction(() => window.pictureShownAt !== undefined);
    times.push(await tab.evaluate(() => window.pictureShownAt));
    await tab.close();
  }
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}
times.sort((a, b) => a - b);
const folder = dirname(page);
const bytes = ["index.html", "julia-letters.js"].reduce((sum, file) => sum + statSync(join(folder, file)).size, 0);
console.log(`navigation start to the picture, ${loads} loads in headless Chromium:`);
console.log(`  median ${times[loads >> 1].toFixed(1)} ms, fastest ${times[0].toFixed(1)} ms, slowest ${times[loads - 1].toFixed(1)} ms`);
console.log(`  the page's files: ${bytes} bytes`);
