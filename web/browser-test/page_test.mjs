// Opens the web page in a real browser, headless, as its users open it, and
// checks what they get, each time the picture of the second it was opened in,
// byte for byte:
// - from its folder (file://), and with a fresh picture on request;
// - from a server on 127.0.0.1 that sends a strict Content-Security-Policy,
//   with no error or warning in the console and no failed request;
// - where WebAssembly is refused (a policy without 'wasm-unsafe-eval'),
//   missing, or turned off in the browser: from the plain-JavaScript build;
// - where its script is refused, or its program cannot load: one visible
//   sentence, and no button;
// - all 79 columns inside the visible box at widths from 320 to 2560 px,
//   with classic scrollbars taking room, at 100 and 200 % zoom;
// - its label right for seconds before 1970, past 2038 and in year 9999;
// - the picture an image to assistive technology, named with its second; a
//   button with a border in forced colours; a printout of the picture and
//   its label only.
// Saves a screenshot of the picture.
// Usage: node page_test.mjs chromium|firefox BROWSER PAGE SCREENSHOT PICTURES...
//   BROWSER     the browser's program
//   PAGE        the page's index.html
//   SCREENSHOT  where the screenshot goes (PNG)
//   PICTURES... a command that prints the picture of the seed appended to it
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { dirname, extname, join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

const [kind, executablePath, pagePath, screenshot, ...pictures] = process.argv.slice(2);
if (!["chromium", "firefox"].includes(kind) || !executablePath || !pagePath || !screenshot || !pictures.length) {
  console.error("usage: node page_test.mjs chromium|firefox BROWSER PAGE SCREENSHOT PICTURES...");
  process.exit(2);
}
for (const file of [executablePath, pagePath]) {
  if (!existsSync(file)) {
    console.error(`no ${file}`);
    process.exit(2);
  }
}
const folder = dirname(resolve(pagePath));
const fileUrl = pathToFileURL(resolve(pagePath)).href;
const folderUrl = pathToFileURL(folder).href + "/";
const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? "ok" : "FAIL"}: ${what}`);
  if (!ok) failures.push(what);
};
const seed = (second) => ((second % 2 ** 32) + 2 ** 32) % 2 ** 32;
const pictureOf = (second) =>
  execFileSync(pictures[0], [...pictures.slice(1), String(seed(second))], { encoding: "latin1" }).replace(/\r/g, "");
// The seconds as the program's clock counts them: cut off toward zero.
const now = () => Math.trunc(Date.now() / 1000);

// The page's folder over http, each path under a policy of its own; under
// /broken/ the plain-JavaScript build is missing.
const policies = {
  strict: "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'",
  "no-wasm": "default-src 'self'; script-src 'self'",
  "no-script": "default-src 'self'; script-src 'none'",
  broken: "default-src 'self'; script-src 'self'",
};
const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css",
                 ".svg": "image/svg+xml" };
const server = createServer((request, response) => {
  const [, policy, name] = /^\/([^/]+)\/([^/?]*)/.exec(request.url) || [];
  const file = join(folder, name || "");
  if (!(policy in policies) || !/^[\w.-]+$/.test(name || "") || !existsSync(file) ||
      (policy === "broken" && name === "julia-letters-plain.js")) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { "Content-Type": types[extname(name)] || "application/octet-stream",
                            "Content-Security-Policy": policies[policy] });
  response.end(readFileSync(file));
});
await new Promise((listening) => server.listen(0, "127.0.0.1", listening));
const served = (policy) => `http://127.0.0.1:${server.address().port}/${policy}/index.html`;

// A profile of the run's own, and none of the browser's own connections:
// this machine's network is closed. Scrollbars as on a desktop with a
// mouse: classic ones, that take room beside the page.
const profiles = [];
async function launch({ noWasm = false } = {}) {
  const profile = mkdtempSync(join(tmpdir(), "julia-page-test-"));
  profiles.push(profile);
  const options = { executablePath, headless: true, userDataDir: profile };
  if (kind === "chromium") {
    options.args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                    "--disable-component-update", "--disable-sync"];
    options.ignoreDefaultArgs = ["--hide-scrollbars"];
    // Chromium will not start as root with its sandbox; the page's users are not root.
    if (process.getuid?.() === 0) options.args.push("--no-sandbox");
    if (noWasm) options.args.push("--js-flags=--jitless");
  } else {
    options.browser = "firefox";
    options.extraPrefsFirefox = { "network.proxy.type": 0, "app.update.enabled": false,
                                  "widget.gtk.overlay-scrollbars.enabled": false, "ui.useOverlayScrollbars": 0 };
    if (noWasm) options.extraPrefsFirefox["javascript.options.wasm"] = false;
  }
  return puppeteer.launch(options);
}

// watch(page): what the page says in its console, throws, and fails to load.
function watch(page) {
  const seen = { console: [], thrown: [], failed: [], urls: [] };
  page.on("console", (message) => {
    if (["error", "warn", "warning"].includes(message.type())) seen.console.push(message.text());
  });
  page.on("pageerror", (error) => seen.thrown.push(String(error)));
  page.on("request", (request) => seen.urls.push(request.url()));
  page.on("requestfailed", (request) => seen.failed.push(request.url()));
  page.on("response", (response) => { if (response.status() >= 400) seen.failed.push(response.url()); });
  return seen;
}

// open(page, url): loads the page and waits for its picture; the clock
// seconds before and after the load bracket the second it drew.
async function open(page, url) {
  const first = now();
  await page.goto(url, { waitUntil: "load" });
  await drawnOrNot(page);
  return { first, last: now() };
}
// drawnOrNot(page): waits until the page has drawn its picture, and fails at
// once where it says it cannot.
async function drawnOrNot(page) {
  await page.waitForFunction(() => document.querySelector("#picture[data-second]") ||
                                   document.querySelector("#cannot-draw").checkVisibility(), { timeout: 60000 });
  if (!(await page.$("#picture[data-second]"))) throw new Error(`${page.url()}: the page says it cannot draw`);
}
const shown = (page) => page.$eval("#picture", (pre) => ({
  text: pre.textContent, second: Number(pre.dataset.second), drawn: Number(pre.dataset.drawn),
  label: pre.getAttribute("aria-label"), role: pre.getAttribute("role"),
}));
const visible = (page, selector) => page.$eval(selector, (element) => element.checkVisibility());

// expectPicture(page, url, what): the page at url shows the picture of a
// second its load lasted, and names it; returns the picture.
async function expectPicture(page, url, what) {
  const { first, last } = await open(page, url);
  const picture = await shown(page);
  check(picture.second >= first && picture.second <= last && picture.text === pictureOf(picture.second),
        `${what}: the picture of second ${picture.second}, a second the load lasted (${first} to ${last})`);
  return picture;
}

let browser = await launch();
try {
  {
    const page = await browser.newPage();
    const seen = watch(page);
    await page.setViewport({ width: 1280, height: 900 });
    const picture = await expectPicture(page, fileUrl, "from its folder");
    check((await page.$eval("#when", (p) => p.textContent)).includes(`(second ${picture.second})`),
          "the page names the second under the picture");
    check(picture.role === "img" && picture.label.includes(`(second ${picture.second})`),
          `the picture is an image named with its second: ${picture.label}`);
    await (await page.$("main")).screenshot({ path: screenshot });

    // Another picture without a reload: the button draws this second's anew.
    const before = now();
    await page.click("#again");
    await page.waitForFunction((drawn) => Number(document.querySelector("#picture").dataset.drawn) > drawn, {},
                               picture.drawn);
    const redrawn = await shown(page);
    check(redrawn.second >= before && redrawn.second <= now() && redrawn.text === pictureOf(redrawn.second),
          `the button draws the picture of its second, ${redrawn.second}`);
    check(seen.console.length + seen.thrown.length === 0,
          `from its folder, nothing in the console: ${[...seen.console, ...seen.thrown].join("; ")}`);
    const outside = seen.urls.filter((url) => !url.startsWith(folderUrl));
    check(outside.length === 0, `no request outside the page's folder: ${outside.join(" ")}`);

    // The accessibility tree and forced colours through Chromium's protocol.
    if (kind === "chromium") {
      const tree = await page.accessibility.snapshot({ interestingOnly: true });
      const images = [];
      const walk = (node) => { if (node.role === "img" || node.role === "image") images.push(node.name); (node.children || []).forEach(walk); };
      walk(tree);
      check(images.some((name) => name.includes(`(second ${redrawn.second})`)),
            `assistive technology sees an image named with its second: ${images.join(" | ")}`);
      // puppeteer's own call does not know this feature; the protocol does.
      const session = await page.createCDPSession();
      await session.send("Emulation.setEmulatedMedia", { features: [{ name: "forced-colors", value: "active" }] });
      const border = await page.$eval("#again", (button) => {
        const style = getComputedStyle(button);
        return { width: parseFloat(style.borderTopWidth), style: style.borderTopStyle, color: style.borderTopColor };
      });
      check(border.width >= 1 && border.style === "solid" && !/rgba\(.*, 0\)$/.test(border.color) &&
            border.color !== "transparent", `in forced colours the button has a border: ${JSON.stringify(border)}`);
      await session.send("Emulation.setEmulatedMedia", { features: [] });
      // Firefox's driver cannot emulate print; the stylesheet is the same.
      await page.emulateMediaType("print");
      const printed = [];
      for (const selector of ["#picture", "#when", "h1", "#again", ".about"]) {
        if (await visible(page, selector)) printed.push(selector);
      }
      check(printed.join(" ") === "#picture #when", `a printout shows the picture and its label only: ${printed}`);
      await page.emulateMediaType(null);
    }
    await page.close();
  }

  {
    const page = await browser.newPage();
    const seen = watch(page);
    await expectPicture(page, served("strict"), "over http with a strict policy");
    const problems = [...seen.console, ...seen.thrown, ...seen.failed.map((url) => "failed: " + url)];
    check(problems.length === 0, `with the strict policy, nothing in the console and no failed request: ${problems.join("; ")}`);
    check(!seen.urls.some((url) => url.endsWith("/julia-letters-plain.js")),
          "where WebAssembly runs, the plain-JavaScript build is not loaded");
    await page.close();
  }

  // WebAssembly refused or missing: the plain-JavaScript build draws.
  for (const [what, url, hide] of [["a policy that refuses to compile WebAssembly", served("no-wasm"), false],
                                   ["no WebAssembly at all", served("strict"), true]]) {
    const page = await browser.newPage();
    const seen = watch(page);
    if (hide) await page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
    await expectPicture(page, url, `with ${what}`);
    // Firefox reports the policy's refusal as an error of the page's own.
    const thrown = seen.thrown.filter((error) => !error.includes("Content-Security-Policy"));
    check(thrown.length === 0 && seen.urls.some((url) => url.endsWith("/julia-letters-plain.js")),
          `with ${what}, the plain-JavaScript build draws, and nothing is thrown: ${thrown.join("; ")}`);
    check(await visible(page, "#again"), `with ${what}, the button is there`);
    await page.close();
  }

  // Nothing can run: one sentence says so, and there is no button.
  for (const [what, url, hide] of [["its script refused", served("no-script"), false],
                                   ["its program missing", served("broken"), true]]) {
    const page = await browser.newPage();
    if (hide) await page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
    await page.goto(url, { waitUntil: "load" });
    const message = what === "its script refused" ? "#no-script" : "#cannot-draw";
    await page.waitForFunction((selector) => document.querySelector(selector).checkVisibility(), { timeout: 60000 },
                               message);
    check(await visible(page, message) && !(await visible(page, "#again")),
          `with ${what}, the page says why it shows no picture, and shows no button`);
    await page.close();
  }

  // Seconds the program's 32-bit clock wraps, or cuts toward zero.
  for (const milliseconds of [-1500, 2 ** 31 * 1000 + 500, 253402300799000]) {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument((fixed) => { Date.now = () => fixed; }, milliseconds);
    await page.goto(fileUrl, { waitUntil: "load" });
    await drawnOrNot(page);
    const picture = await shown(page);
    const second = Math.trunc(milliseconds / 1000);
    const label = await page.$eval("#when", (p) => p.textContent);
    const utc = new Date(second * 1000).toISOString().replace("T", " ").replace(/\.000Z$/, " UTC");
    check(picture.second === second && picture.text === pictureOf(second) && label.includes(utc),
          `at ${milliseconds} ms: the picture and label of second ${second}, ${utc} (shown: ${picture.second}, "${label}")`);
    await page.close();
  }

  // Every width, with classic scrollbars taking room: all 79 columns inside
  // the visible box. At 200 % zoom a window shows half as many CSS pixels,
  // each two device pixels wide.
  {
    const page = await browser.newPage();
    await page.goto(fileUrl, { waitUntil: "load" });
    await drawnOrNot(page);
    const widths = [320, 360, 375, 412, 480, 540, 600, 720, 768, 800, 1024, 1280, 1440, 1680, 1920, 2560];
    for (const [zoom, list] of [[1, widths], [2, [640, 1024, 1280, 1920, 2560]]]) {
      for (const window of list) {
        const width = window / zoom;
        await page.setViewport({ width, height: 300, deviceScaleFactor: zoom });
        const box = await page.evaluate(() => {
          const pre = document.querySelector("#picture");
          const root = document.documentElement;
          return { scrollbar: window.innerWidth - root.clientWidth, right: pre.getBoundingClientRect().right,
                   visible: root.clientWidth, pageWidth: root.scrollWidth, scroll: pre.scrollWidth,
                   client: pre.clientWidth, font: parseFloat(getComputedStyle(pre).fontSize) };
        });
        const where = `${window} px at ${zoom * 100} %`;
        check(box.scrollbar > 0, `${where}: a vertical scrollbar takes ${box.scrollbar} px`);
        check(box.scroll <= box.client && box.right <= box.visible && box.pageWidth <= box.visible,
              `${where}: all 79 columns inside the visible box (${JSON.stringify(box)})`);
        if (width === 320) check(box.font >= 6, `${where}: letters of ${box.font} px, at least 6`);
      }
    }
    await page.close();
  }
  await browser.close();

  // WebAssembly turned off in the browser: the plain-JavaScript build draws.
  browser = await launch({ noWasm: true });
  {
    const page = await browser.newPage();
    const seen = watch(page);
    await expectPicture(page, served("strict"), "with WebAssembly turned off in the browser");
    check(seen.thrown.length === 0 && seen.urls.some((url) => url.endsWith("/julia-letters-plain.js")),
          `with WebAssembly turned off, the plain-JavaScript build draws: ${seen.thrown.join("; ")}`);
  }
} finally {
  await browser.close();
  server.close();
  for (const profile of profiles) rmSync(profile, { recursive: true, force: true });
}
if (failures.length) {
  console.log(`${failures.length} failed`);
  process.exit(1);
}
console.log(`${kind}: every check passed`);
