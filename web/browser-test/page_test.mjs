// Opens the web page from its folder in a real browser, headless, as its
// user opens it, and checks what the user gets: the picture of the second it
// was opened in, byte for byte; a fresh picture on request; 79 columns that
// fit a phone's width and a desktop's; a message where WebAssembly is
// missing; no error in the console; no request outside the page's folder
// (the script's WebAssembly is a data: URL inside it).
// Saves a screenshot of the picture.
// Usage: node page_test.mjs chromium|firefox BROWSER PAGE SCREENSHOT PICTURES...
//   BROWSER     the browser's program
//   PAGE        the page's index.html
//   SCREENSHOT  where the screenshot goes (PNG)
//   PICTURES... a command that prints the picture of the seed appended to it
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

const [kind, executablePath, pagePath, screenshot, ...pictures] = process.argv.slice(2);
const pageUrl = pathToFileURL(resolve(pagePath)).href;
const folderUrl = pathToFileURL(dirname(resolve(pagePath))).href + "/";
const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? "ok" : "FAIL"}: ${what}`);
  if (!ok) failures.push(what);
};
const pictureOf = (second) =>
  execFileSync(pictures[0], [...pictures.slice(1), String(second)], { encoding: "latin1" }).replace(/\r/g, "");
const now = () => Math.floor(Date.now() / 1000);

// A profile of the run's own, and none of the browser's own connections:
// this machine's network is closed.
const profile = mkdtempSync(join(tmpdir(), "julia-page-test-"));
const options = { executablePath, headless: true, userDataDir: profile };
if (kind === "chromium") {
  options.args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                  "--disable-component-update", "--disable-sync"];
  // Chromium will not start as root with its sandbox; the page's users are not root.
  if (process.getuid?.() === 0) options.args.push("--no-sandbox");
} else {
  options.browser = "firefox";
  options.extraPrefsFirefox = { "network.proxy.type": 0, "app.update.enabled": false };
}
const browser = await puppeteer.launch(options);

// open(page): loads the page and waits for its picture; the clock seconds
// before and after the load bracket the second it drew.
async function open(page) {
  const first = now();
  await page.goto(pageUrl, { waitUntil: "load" });
  await page.waitForSelector("#picture[data-second]");
  return { first, last: now() };
}
const shown = (page) => page.$eval("#picture", (pre) => ({
  text: pre.textContent, second: Number(pre.dataset.second), drawn: Number(pre.dataset.drawn),
}));

try {
  const page = await browser.newPage();
  const errors = [];
  const outside = [];
  page.on("console", (message) => { if (message.type() === "error") errors.push(message.text()); });
  page.on("pageerror", (error) => errors.push(String(error)));
  // The script's own WebAssembly comes from a data: URL inside it.
  page.on("request", (request) => {
    const url = request.url();
    if (!url.startsWith(folderUrl) && !url.startsWith("data:")) outside.push(url.slice(0, 100));
  });

  await page.setViewport({ width: 1280, height: 900 });
  const { first, last } = await open(page);
  const picture = await shown(page);
  check(picture.second >= first && picture.second <= last,
        `the second shown, ${picture.second}, is one the load lasted (${first} to ${last})`);
  check(picture.text === pictureOf(picture.second), `the page shows the picture of second ${picture.second}`);
  check((await page.$eval("#when", (p) => p.textContent)).includes(`(second ${picture.second})`),
        "the page names the second under the picture");
  await (await page.$("main")).screenshot({ path: screenshot });

  // Another picture without a reload: the button draws this second's anew.
  const before = now();
  await page.click("#again");
  await page.waitForFunction((drawn) => Number(document.querySelector("#picture").dataset.drawn) > drawn, {},
                             picture.drawn);
  const redrawn = await shown(page);
  check(redrawn.second >= before && redrawn.second <= now() && redrawn.text === pictureOf(redrawn.second),
        `the button draws the picture of its second, ${redrawn.second}`);

  // All 79 columns fit, without scrolling, on a phone and on a desktop.
  for (const [name, width] of [["a phone", 360], ["a desktop", 1280]]) {
    await page.setViewport({ width, height: 800 });
    const fits = await page.$eval("#picture", (pre) => pre.scrollWidth <= pre.clientWidth);
    check(fits, `the 79 columns fit the width of ${name} (${width} px)`);
  }

  check(errors.length === 0, `no error in the console${errors.length ? ": " + errors.join("; ") : ""}`);
  check(outside.length === 0, `no request outside the page's folder${outside.length ? ": " + outside.join(" ") : ""}`);

  // Without WebAssembly the page says so instead of staying blank.
  const bare = await browser.newPage();
  await bare.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
  await bare.goto(pageUrl, { waitUntil: "load" });
  check(await bare.$eval("#unsupported", (p) => !p.hidden), "without WebAssembly the page says it cannot draw");
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}
if (failures.length) {
  console.log(`${failures.length} failed`);
  process.exit(1);
}
console.log(`${kind}: every check passed`);
