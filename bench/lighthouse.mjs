// Lighthouse's audits of the web page in its mobile setting (its default:
// a phone's screen, a slowed processor and network, simulated), with the
// machine's own Chromium, the page served on 127.0.0.1 under the strict
// Content-Security-Policy: RUNS runs each of the page without an address and
// with one. Prints each run's four scores and the audits that failed, and
// fails unless every run has performance 95 or more, accessibility and SEO
// 100, and no failed best-practices audit but the one of legible font sizes.
// Usage: npm ci --prefix bench/lighthouse && node bench/lighthouse.mjs PAGE_FOLDER [RUNS]
//   PAGE_FOLDER  the page's files, as the WebAssembly build makes them in web/
import { existsSync } from "node:fs";
import { resolve } from "node:path";
import { createRequire } from "node:module";
import { serve } from "../tests/browser/site.mjs";
import { onPath } from "../tests/browser/engines.mjs";

const [folder, runs = "3"] = process.argv.slice(2);
if (!folder || !existsSync(resolve(folder, "index.html")) || !/^[1-9]\d*$/.test(runs)) {
  console.error("usage: node bench/lighthouse.mjs PAGE_FOLDER [RUNS]");
  process.exit(2);
}
const require = createRequire(new URL("lighthouse/package.json", import.meta.url));
const { default: lighthouse } = await import(require.resolve("lighthouse"));
const chromeLauncher = await import(require.resolve("chrome-launcher"));
const chromium = process.env.CHROMIUM || onPath("chromium");
if (!chromium) {
  console.error("no chromium on PATH (or in CHROMIUM)");
  process.exit(2);
}

const server = await serve(resolve(folder), { strict: "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'" });
// The browser's own connections off: this machine's network is closed.
const flags = ["--headless=new", "--disable-gpu", "--no-first-run", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", "--disable-quic"];
if (process.getuid?.() === 0) flags.push("--no-sandbox");
const scores = [];
let bad = 0;
for (const address of ["", "#1797903812"]) {
  for (let run = 1; run <= Number(runs); ++run) {
    const chrome = await chromeLauncher.launch({ chromePath: chromium, chromeFlags: flags });
    try {
      const { lhr } = await lighthouse(server.at("strict", "index.html") + address,
                                       { port: chrome.port, output: "json", logLevel: "error" });
      const score = (id) => Math.round(lhr.categories[id].score * 100);
      const failedAudits = (id) => lhr.categories[id].auditRefs.map((ref) => lhr.audits[ref.id])
        .filter((audit) => audit.score !== null && audit.score < 1 &&
                           !["notApplicable", "informative", "manual"].includes(audit.scoreDisplayMode))
        .map((audit) => audit.id);
      const row = { address: address || "none", run, performance: score("performance"),
                    accessibility: score("accessibility"), "best-practices": score("best-practices"), seo: score("seo"),
                    cls: lhr.audits["cumulative-layout-shift"].numericValue, lcp: Math.round(lhr.audits["largest-contentful-paint"].numericValue),
                    failed: ["performance", "accessibility", "best-practices", "seo"].flatMap(failedAudits).join(" ") };
      scores.push(row);
      // Lighthouse 12 counts the picture's letters, fitted to a phone's
      // width, against legible font sizes there: the picture is a picture.
      const good = row.performance >= 95 && row.accessibility === 100 && row.seo === 100 &&
        failedAudits("best-practices").every((id) => id === "font-size");
      if (!good) bad += 1;
      console.log(`${good ? "ok" : "FAIL"}: ${JSON.stringify(row)}`);
    } finally {
      await chrome.kill();
    }
  }
}
server.close();
console.table(scores);
process.exit(bad ? 1 : 0);
