// Opens the web page in a real browser, headless or on a display of its own,
// as its users open it, and checks what they get, each picture byte for byte
// the plain program's of its second:
// - from its folder (file://), and from a server on 127.0.0.1 that sends a
//   strict Content-Security-Policy, with nothing in the console and no failed
//   request where the driver can tell;
// - the picture of the second its load lasted, or of the second its address
//   names (-1, 0, 2^31, 2^32, year 9999), on the WebAssembly path and on the
//   plain-JavaScript one; its label and address always that second's, also
//   while the clock ticks during a drawing;
// - the previous and the next second, and now, from the buttons and the arrow
//   keys (not from a field), each button with a focus ring; the address
//   following without a step in the history, so Back leaves the page; an
//   address edited by hand; the picture's text copied exactly, or selected
//   where the clipboard is refused;
// - bad addresses: the picture of now, one sentence, no exception, a page
//   that still answers;
// - WebAssembly refused at any step (compiling: a policy without
//   'wasm-unsafe-eval'; instantiating, as WebKit refuses; missing; turned off
//   in the browser): the plain-JavaScript build draws. Its script refused, or
//   its program missing: one visible sentence, and no buttons;
// - all 79 columns inside the visible box at widths from 320 to 2560 px, with
//   classic scrollbars taking room, at 100 and 200 % zoom where the driver
//   can zoom;
// - an arrow key with a modifier left to the browser;
// - in Chromium, on a phone's touch screen: the buttons touch-sized, the
//   previous and the next side by side, swipes that step a second, a
//   vertical drag that scrolls, and a line that speaks of swipes;
// - in Chromium, the picture an image to assistive technology named with its
//   second, a button with a border in forced colours, a printout of the
//   picture and its label only.
// Saves a screenshot of the picture. Says each check it leaves out, and why.
// Usage: node page_test.mjs chromium|firefox|webkit BROWSER PAGE SCREENSHOT PICTURES...
//   BROWSER     the browser's program (for WebKit, MiniBrowser)
//   PAGE        the page's index.html
//   SCREENSHOT  where the screenshot goes (PNG)
//   PICTURES... a command that prints the pictures of the seeds appended to it, one after the other
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { createServer } from "node:http";
import { dirname, extname, join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { kinds, launch } from "./engines.mjs";
import { checks, types } from "./site.mjs";

const [kind, executablePath, pagePath, screenshot, ...pictures] = process.argv.slice(2);
if (!kinds.includes(kind) || !executablePath || !pagePath || !screenshot || !pictures.length) {
  console.error("usage: node page_test.mjs chromium|firefox|webkit BROWSER PAGE SCREENSHOT PICTURES...");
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
// Under the mutation run, the first failed check ends the test.
const { check, inCase, finish } = checks(`the page in ${kind}`);
const leftOut = (what, why) => console.log(`left out in ${kind}: ${what}, as ${why}`);
const seed = (second) => ((second % 2 ** 32) + 2 ** 32) % 2 ** 32;
// The seconds as the program's clock counts them: cut off toward zero.
const now = () => Math.trunc(Date.now() / 1000);
const utc = (second) => new Date(second * 1000).toISOString().replace("T", " ").replace(/\.000Z$/, " UTC");
// The seconds a Date can show, either side of 1970.
const limit = 8640000000000;
// Each seed's picture from one run of PICTURES for many seeds: the
// WebAssembly build under Node.js takes longer to start than to draw.
const drawnBy = new Map();
function drawPictures(seconds) {
  const seeds = [...new Set(seconds.map(seed))].filter((wanted) => !drawnBy.has(wanted));
  if (!seeds.length) return;
  const text = execFileSync(pictures[0], [...pictures.slice(1), ...seeds.map(String)],
                            { encoding: "latin1", maxBuffer: 64 << 20 }).replace(/\r/g, "");
  const lines = text.split("\n");
  if (!text.endsWith("\n") || lines.length !== 24 * seeds.length + 1) {
    throw new Error(`${pictures.join(" ")} printed ${lines.length - 1} lines for ${seeds.length} seeds, not 24 each`);
  }
  seeds.forEach((drawn, i) => drawnBy.set(drawn, lines.slice(24 * i, 24 * i + 24).join("\n") + "\n"));
}
const pictureOf = (second) => {
  drawPictures([second]);
  return drawnBy.get(seed(second));
};
// The seconds the checks name, each with the next and the one before, and
// the next five minutes: those the run's clock will show.
{
  const named = [-limit, -1, 0, 2 ** 31, 2 ** 32, 1797903812, 253402300799, limit];
  const start = now();
  drawPictures([...named.flatMap((second) => [second - 1, second, second + 1]),
                ...Array.from({ length: 300 }, (_, i) => start - 2 + i)]);
}

// The page's folder over http, as /POLICY/SETUP/FILE: each policy a header
// of its own; under "broken" the plain-JavaScript build is missing. SETUP
// names a script of the test's own that index.html runs before the page's
// script (the policies allow a script of the page's own origin): it changes
// what the browser offers the page.
const policies = {
  strict: "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'",
  "no-wasm": "default-src 'self'; script-src 'self'",
  "no-script": "default-src 'self'; script-src 'none'",
  broken: "default-src 'self'; script-src 'self'",
};
const setups = {
  as: "",
  "wasm-missing": "delete globalThis.WebAssembly;",
  // WebKit compiles a module that a policy refuses, and refuses it only when
  // it is instantiated, at once or in the background.
  "wasm-refused-late": `{
    const refusal = () => new WebAssembly.CompileError("Refused to create a WebAssembly object because " +
      "'unsafe-eval' or 'wasm-unsafe-eval' is not an allowed source of script in the Content Security Policy");
    WebAssembly.Instance = function Instance() { throw refusal(); };
    WebAssembly.instantiate = () => Promise.reject(refusal());
  }`,
  // A clock that moves 700 ms each time it is read: seconds tick during a drawing.
  ticking: "{ const start = Date.now(); let reads = 0; Date.now = () => start + 700 * ++reads; }",
  "before-1970": "Date.now = () => -1500;",
  // Whether the picture fits in the frame that first paints it: the
  // page's own fitting, asked for when the text is set, runs before this.
  "first-frame": `new MutationObserver((changes, observer) => {
    const picture = document.getElementById("picture");
    if (!picture || !picture.textContent) return;
    observer.disconnect();
    requestAnimationFrame(() => {
      picture.dataset.firstFrame = picture.scrollWidth <= picture.clientWidth ? "fits" : "overflows";
    });
  }).observe(document, { subtree: true, childList: true, characterData: true });`,
};
const server = createServer((request, response) => {
  const [, policy, setup, name] = /^\/([^/]+)\/([^/]+)\/([^/?#]*)/.exec(request.url) || [];
  const file = join(folder, name || "");
  const known = policy in policies && setup in setups && /^[\w.-]+$/.test(name || "");
  if (known && name === "setup.js") {
    response.writeHead(200, { "Content-Type": "text/javascript" }).end(setups[setup]);
    return;
  }
  if (!known || !existsSync(file) || (policy === "broken" && name === "julia-letters-plain.js")) {
    response.writeHead(404).end();
    return;
  }
  let body = readFileSync(file);
  if (name === "index.html" && setup !== "as") {
    body = String(body).replace('<script src="julia-letters.js">', '<script src="setup.js"></script>$&');
  }
  response.writeHead(200, { "Content-Type": types[extname(name)] || "application/octet-stream",
                            "Content-Security-Policy": policies[policy] });
  response.end(body);
});
await new Promise((listening) => server.listen(0, "127.0.0.1", listening));
const served = (policy, setup = "as") => `http://127.0.0.1:${server.address().port}/${policy}/${setup}/index.html`;

// open(tab, url): loads the page and waits for its picture; the clock
// seconds before and after the load bracket the second it drew. A fresh
// load each time, not a move within the page.
async function open(tab, url) {
  await tab.goto("about:blank");
  const first = now();
  await tab.goto(url);
  await drawnOrNot(tab);
  return { first, last: now() };
}
// drawnOrNot(tab): waits until the page has drawn its picture, and fails at
// once where it says it cannot.
async function drawnOrNot(tab) {
  await tab.until(() => Boolean(document.querySelector("#picture[data-second]") ||
                                document.querySelector("#cannot-draw").checkVisibility()));
  if (!(await tab.run(() => Boolean(document.querySelector("#picture[data-second]"))))) {
    throw new Error(`${addressOf(tab)}: the page says it cannot draw`);
  }
}
const addressOf = (tab) => tab.page?.url() || "the page";
// What the page shows: the picture, its second and label, the address, the
// sentence under it, and whether the plain-JavaScript build was loaded.
const shown = (tab) => tab.run(() => {
  const pre = document.querySelector("#picture");
  const notice = document.querySelector("#notice");
  return { text: pre.textContent, second: Number(pre.dataset.second), drawn: Number(pre.dataset.drawn),
           label: pre.getAttribute("aria-label"), role: pre.getAttribute("role"),
           when: document.querySelector("#when").textContent, hash: location.hash,
           notice: notice.checkVisibility() ? notice.textContent : "",
           plain: typeof juliaLettersPlain !== "undefined" && typeof juliaLettersPlain.default === "function" };
});
// Visible as a reader sees it: laid out, and not hidden by its visibility either.
const visible = (tab, selector) => tab.run((wanted) =>
  document.querySelector(wanted).checkVisibility({ visibilityProperty: true }), selector);
// The picture, label and address of SECOND, and where WANTED the plain build.
const names = (picture, second) => picture.second === second && picture.text === pictureOf(second) &&
  picture.when.includes(`(second ${second})`) && picture.when.includes(utc(second)) &&
  picture.label.includes(`(second ${second})`) && picture.hash === `#${second}`;
const describe = (picture) => `second ${picture.second}, address ${picture.hash.slice(0, 40)}, "${picture.when}"`;

// expectPicture(tab, url, what): the page at url shows the picture of a
// second its load lasted, and names it; returns the picture.
async function expectPicture(tab, url, what) {
  const { first, last } = await open(tab, url);
  const picture = await shown(tab);
  check(picture.second >= first && picture.second <= last && names(picture, picture.second),
        `${what}: the picture of a second the load lasted (${first} to ${last}): ${describe(picture)}`);
  return picture;
}
// quiet(tab, what): nothing in the console, nothing thrown, no failed request.
function quiet(tab, what, { policyErrors = false } = {}) {
  if (!tab.seen) return leftOut(`${what}: the console`, "its driver cannot read it");
  // Firefox reports a policy's refusal of WebAssembly as an error of the page's own.
  const thrown = tab.seen.thrown.filter((error) => !(policyErrors && error.includes("Content-Security-Policy")));
  const console = policyErrors ? [] : tab.seen.console;
  const problems = [...console, ...thrown, ...tab.seen.failed.map((url) => "failed: " + url)];
  check(problems.length === 0, `${what}: nothing in the console and no failed request: ${problems.join("; ")}`);
}
// redrawn(tab, before, act): does act and waits for the next drawing.
async function redrawn(tab, act) {
  const { drawn } = await shown(tab);
  await act();
  await tab.until((before) => Number(document.querySelector("#picture").dataset.drawn) > before, drawn);
  return shown(tab);
}

let launched = await launch(kind, executablePath);
try {
  // The widths first: a few seconds, and a run that stops at its first
  // failure (the mutation run's) soon reaches the checks of the layout.
  // Every width, with classic scrollbars taking room: all 79 columns inside
  // the visible box. At 200 % zoom a window shows half as many CSS pixels,
  // each two device pixels wide.
  await inCase("at every width: all 79 columns inside the visible box, in the first frame too", async () => {
    const tab = await launched.tab();
    await open(tab, fileUrl);
    const widths = [320, 360, 375, 412, 480, 540, 600, 720, 768, 800, 1024, 1280, 1440, 1680, 1920, 2560];
    for (let width = 450; width <= 1026; width += 16) widths.push(width);
    const zooms = [[1, widths.sort((a, b) => a - b)]];
    const shrunk = [];
    if (launched.can.zoom) zooms.push([2, [640, 1024, 1280, 1920, 2560]]);
    else leftOut("200 % zoom", "its driver cannot zoom");
    for (const [zoom, list] of zooms) {
      for (const window of list) {
        const width = window / zoom;
        const got = await tab.size(width, 300, zoom);
        if (got !== width) {
          leftOut(`${window} px`, `its window is ${got} px at the least`);
          continue;
        }
        // What the next frame paints: the page has had its resize event.
        const box = await tab.run(async () => {
          await new Promise((painted) => requestAnimationFrame(() => requestAnimationFrame(painted)));
          const pre = document.querySelector("#picture");
          const root = document.documentElement;
          return { inner: window.innerWidth, scrollbar: window.innerWidth - root.clientWidth,
                   right: pre.getBoundingClientRect().right, visible: root.clientWidth, pageWidth: root.scrollWidth,
                   scroll: pre.scrollWidth, client: pre.clientWidth, font: parseFloat(getComputedStyle(pre).fontSize),
                   fitted: pre.style.fontSize };
        });
        const where = `${window} px at ${zoom * 100} % (a page of ${box.inner} px)`;
        check(box.scrollbar > 0, `${where}: a vertical scrollbar takes ${box.scrollbar} px`);
        check(box.scroll <= box.client && box.right <= box.visible && box.pageWidth <= box.visible,
              `${where}: all 79 columns inside the visible box (${JSON.stringify(box)})`);
        if (width === 320) check(box.font >= 6, `${where}: letters of ${box.font} px, at least 6`);
        // Glyphs 0.6 em wide fit by the stylesheet alone; WebKit rounds
        // their advances, and the script shrinks the letters to fit.
        if (kind !== "webkit") check(box.fitted === "", `${where}: the stylesheet's size fits by itself`);
        if (zoom === 1 && box.fitted !== "") shrunk.push(width);
      }
    }
    // Where the letters must shrink, they have shrunk in the first frame
    // that shows them: the user sees no jump.
    for (const width of shrunk.slice(0, 3)) {
      await tab.size(width, 300);
      await open(tab, served("strict", "first-frame"));
      await tab.until(() => document.querySelector("#picture").dataset.firstFrame);
      const first = await tab.run(() => document.querySelector("#picture").dataset.firstFrame);
      check(first === "fits", `${width} px: the picture ${first} in the first frame that paints it`);
    }
    await tab.close();
  });

  // The checks of one load each, before the longer ones: a run that stops at
  // its first failure (the mutation run's) reaches each of them soon.
  await inCase("over http with a strict policy: the picture of the load's second, and nothing else", async () => {
    const tab = await launched.tab();
    await expectPicture(tab, served("strict"), "over http with a strict policy");
    quiet(tab, "with the strict policy");
    check(!(await shown(tab)).plain, "where WebAssembly runs, the plain-JavaScript build is not loaded");
    await tab.close();
  });

  // WebAssembly refused, late or early, or missing: the plain-JavaScript build draws.
  for (const [what, url] of [["a policy that refuses WebAssembly", served("no-wasm")],
                             ["WebAssembly refused when it is instantiated", served("strict", "wasm-refused-late")],
                             ["no WebAssembly at all", served("strict", "wasm-missing")]]) {
    await inCase(`with ${what}: the plain-JavaScript build draws`, async () => {
      const tab = await launched.tab();
      const picture = await expectPicture(tab, url, `with ${what}`);
      quiet(tab, `with ${what}`, { policyErrors: url.includes("/no-wasm/") });
      check(picture.plain && (await visible(tab, "#again")),
            `with ${what}, the plain-JavaScript build draws, and the buttons are there`);
      await tab.close();
    });
  }

  // Nothing can run: one sentence says so, and there are no buttons; where
  // the page's script ran, the buttons take no room either.
  for (const [what, url, message, ran] of [["its script refused", served("no-script"), "#no-script", false],
                                           ["its program missing", served("broken", "wasm-missing"), "#cannot-draw", true]]) {
    await inCase(`with ${what}: one sentence says why, and no buttons`, async () => {
      const tab = await launched.tab();
      await tab.goto(url);
      await tab.until((selector) => document.querySelector(selector).checkVisibility({ visibilityProperty: true }),
                      message);
      const laidOut = await tab.run(() => document.getElementById("again").checkVisibility());
      check(await visible(tab, message) && !(await visible(tab, "#again")) && !(ran && laidOut),
            `with ${what}, the page says why it shows no picture, and shows no buttons` +
            (ran ? ", nor keeps their room" : ""));
      await tab.close();
    });
  }

  // The clock ticks while the page draws: the label and the address name
  // the picture's second. Before 1970 the second is cut toward zero.
  for (const [what, setup, expected] of [["a clock that ticks during the drawing", "ticking", null],
                                         ["the clock at -1.5 s", "before-1970", -1]]) {
    await inCase(`with ${what}: the picture, label and address of one second`, async () => {
      const tab = await launched.tab();
      await tab.goto(served("strict", setup));
      await drawnOrNot(tab);
      const picture = await shown(tab);
      check(names(picture, picture.second) && (expected === null || picture.second === expected),
            `with ${what}: the picture, label and address of one second: ${describe(picture)}`);
      await tab.close();
    });
  }

  // The picture, its label, the buttons, the keys, the address, the copy and
  // Back, from its folder, under the strict policy, and on the plain path.
  if (launched.can.touch) await inCase("on a phone's touch screen: touch-sized buttons and swipes", () => phone(launched));
  else leftOut("a phone's touch screen", "only Chromium's driver emulates one");
  for (const [page, where, options] of [[fileUrl, "from its folder", { screenshot }],
                                        [served("strict"), "under the strict policy", {}],
                                        [served("no-wasm"), "on the plain path, WebAssembly refused by the policy",
                                         { plain: true, policyErrors: true }]]) {
    await inCase(`${where}: the buttons, the keys, the address, the copy and Back`,
                 () => interactions(launched, page, where, options));
  }

  // The accessibility tree, forced colours and print: Chromium's protocol.
  if (launched.can.accessibility) {
    await inCase("the accessibility tree, forced colours and print", async () => {
      const tab = await launched.tab();
      const picture = await expectPicture(tab, fileUrl, "from its folder, for the accessibility tree");
      const tree = await tab.page.accessibility.snapshot({ interestingOnly: true });
      const images = [];
      const walk = (node) => { if (node.role === "img" || node.role === "image") images.push(node.name); (node.children || []).forEach(walk); };
      walk(tree);
      check(images.some((name) => name.includes(`(second ${picture.second})`)),
            `assistive technology sees an image named with its second: ${images.join(" | ")}`);
      // puppeteer's own call does not know this feature; the protocol does.
      const session = await tab.page.createCDPSession();
      await session.send("Emulation.setEmulatedMedia", { features: [{ name: "forced-colors", value: "active" }] });
      const border = await tab.run(() => {
        const style = getComputedStyle(document.querySelector("#again"));
        return { width: parseFloat(style.borderTopWidth), style: style.borderTopStyle, color: style.borderTopColor };
    });
    check(border.width >= 1 && border.style === "solid" && !/rgba\(.*, 0\)$/.test(border.color) &&
          border.color !== "transparent", `in forced colours the button has a border: ${JSON.stringify(border)}`);
    await session.send("Emulation.setEmulatedMedia", { features: [] });
    await tab.page.emulateMediaType("print");
    const printed = [];
    for (const selector of ["#picture", "#when", "h1", "#again", ".about", "#notice"]) {
      if (await visible(tab, selector)) printed.push(selector);
    }
    check(printed.join(" ") === "#picture #when", `a printout shows the picture and its label only: ${printed}`);
    await tab.close();
    });
  } else {
    leftOut("the accessibility tree, forced colours and print", "its driver emulates none of them");
  }

  // Addresses of seconds, on both paths, from the folder and under the policy.
  for (const [path, pages] of [["WebAssembly", [fileUrl, served("strict")]], ["plain JavaScript", [served("no-wasm")]]]) {
    await inCase(`${path}: each address of a second draws its picture`, () => addresses(launched, path, pages));
  }

  // Bad addresses: the picture of now and one sentence; the page answers
  // after. From the folder, and on the plain path.
  for (const [page, where] of [[fileUrl, "from its folder"], [served("no-wasm"), "on the plain path"]]) {
    await inCase(`${where}: each bad address draws now and says so, and the page draws after`, async () => {
      const tab = await launched.tab();
      const range = `from -${limit} to ${limit}`;
      const bad = [["letters", "abc"], ["a sign alone", "-"], ["a fraction", "1.5"], ["an exponent", "1e9"],
                   ["hexadecimal", "0x10"], ["a space before", "%2012"], ["a space after", "12%20"],
                   ["a plus sign", "+12"], ["a broken escape", "%E0%A4%A"], ["past the last second", `${limit + 1}`],
                   ["before the first second", `-${limit + 1}`], ["a megabyte of digits", "9".repeat(1000000)]];
      for (const [what, fragment] of bad) {
        const { first, last } = await open(tab, `${page}#${fragment}`);
        const picture = await shown(tab);
        const outside = /^-?\d+$/.test(fragment);
        check(picture.second >= first && picture.second <= last && names(picture, picture.second) &&
              picture.notice.includes("The address named no second") && (!outside || picture.notice.includes(range)),
              `${where}, an address of ${what}: the picture of now and "${picture.notice}"`);
        const next = await redrawn(tab, () => tab.click("#next"));
        check(names(next, picture.second + 1) && next.notice === "", `${where}, after an address of ${what}, the page still draws`);
      }
      // Firefox reports the policy's refusal of WebAssembly as an error of the page's own.
      const thrown = tab.seen?.thrown.filter((error) => !error.includes("Content-Security-Policy"));
      if (thrown) check(thrown.length === 0, `${where}, bad addresses throw nothing: ${thrown.join("; ")}`);
      // The first and the last second the page can show are seconds.
      for (const second of [-limit, limit]) {
        await open(tab, `${page}#${second}`);
        const picture = await shown(tab);
        check(names(picture, second) && picture.notice === "", `${where}, the address of second ${second}: ${describe(picture)}`);
      }
      await tab.close();
    });
  }

  await launched.close();

  // WebAssembly turned off in the browser: the plain-JavaScript build draws.
  launched = await launch(kind, executablePath, { noWasm: true });
  await inCase("with WebAssembly turned off in the browser: the plain-JavaScript build draws", async () => {
    const tab = await launched.tab();
    const picture = await expectPicture(tab, served("strict"), "with WebAssembly turned off in the browser");
    check(picture.plain, "with WebAssembly turned off, the plain-JavaScript build draws");
    quiet(tab, "with WebAssembly turned off");
    await tab.close();
  });
  await inCase("with WebAssembly turned off in the browser: each address of a second draws its picture",
               () => addresses(launched, "plain JavaScript, WebAssembly turned off,", [fileUrl]));
} finally {
  await launched.close();
  server.close();
}

// phone(engine): the page on a phone's touch screen (Chromium's emulation:
// a mobile viewport, touch, a coarse pointer), at widths from 320 px: the
// previous and the next second side by side, every button at least 44 x 44
// CSS px, all 79 columns inside the box, the line under the picture
// speaking of swipes; a horizontal swipe across the picture steps a second
// (to the left the next) and names it in the address without scrolling the
// page sideways, and a vertical drag scrolls the page and leaves the
// picture alone. A desktop's page speaks of the arrow keys instead.
async function phone(engine) {
  const tab = await engine.tab();
  const cdp = await tab.page.createCDPSession();
  const layout = () => tab.run(() => {
    const box = (id) => {
      const { top, left, width, height } = document.getElementById(id).getBoundingClientRect();
      return { top, left, width, height };
    };
    const pre = document.getElementById("picture");
    const buttons = ["previous", "again", "next", "copy"].map((id) => box(id));
    return { coarse: matchMedia("(pointer: coarse)").matches, previous: box("previous"), next: box("next"),
             smallest: Math.min(...buttons.map((b) => Math.min(b.width, b.height))),
             fits: pre.scrollWidth <= pre.clientWidth, sideways: document.documentElement.scrollWidth > innerWidth,
             swipes: document.querySelector(".by-swipe").checkVisibility(),
             keys: document.querySelector(".by-key").checkVisibility() };
  });
  {
    await tab.size(1280, 900);
    const picture = await expectPicture(tab, fileUrl, "on a desktop");
    const desktop = await layout();
    check(!desktop.coarse && desktop.keys && !desktop.swipes && names(picture, picture.second),
          "on a desktop: the line under the picture speaks of the arrow keys, not of swipes");
  }
  await cdp.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  for (const width of [320, 360, 375, 390, 412]) {
    await cdp.send("Emulation.setDeviceMetricsOverride", { width, height: 640, deviceScaleFactor: 2, mobile: true });
    await open(tab, fileUrl);
    const got = await layout();
    check(got.coarse && got.previous.top === got.next.top && got.next.left > got.previous.left,
          `a phone ${width} px wide: the previous and the next second side by side`);
    check(got.smallest >= 44, `a phone ${width} px wide: every button at least 44 x 44 CSS px (${got.smallest})`);
    check(got.fits && !got.sideways, `a phone ${width} px wide: all 79 columns inside the box, nothing sideways`);
    check(got.swipes && !got.keys, `a phone ${width} px wide: the line under the picture speaks of swipes`);
  }
  // A drag across the picture's middle, by the given pixels, in six moves.
  const drag = async (across, down) => {
    const { x, y } = await tab.run(() => {
      const box = document.getElementById("picture").getBoundingClientRect();
      return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
    });
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y }] });
    for (let move = 1; move <= 6; ++move) {
      await cdp.send("Input.dispatchTouchEvent",
                     { type: "touchMove", touchPoints: [{ x: x + (across * move) / 6, y: y + (down * move) / 6 }] });
    }
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  };
  const start = await shown(tab);
  const next = await redrawn(tab, () => drag(-120, 6));
  check(names(next, start.second + 1) && (await tab.run(() => scrollX)) === 0,
        `a swipe to the left draws the next second, named in the address, the page not moved sideways: ${describe(next)}`);
  const previous = await redrawn(tab, () => drag(120, -6));
  check(names(previous, start.second), `a swipe to the right draws the previous second: ${describe(previous)}`);
  await tab.run(() => scrollTo(0, 0));
  await drag(4, -200);
  await tab.run(() => new Promise((done) => setTimeout(done, 300)));
  const scrolled = await tab.run(() => scrollY);
  check(scrolled > 0 && (await shown(tab)).second === start.second,
        `a vertical drag scrolls the page (by ${scrolled} px) and leaves the picture alone`);
  // The page's own reading of a touch, apart from what the browser makes
  // of it (a drag it scrolls by, it cancels): touches sent to the picture.
  const touched = (across, down) => tab.run((dx, dy) => {
    const box = document.getElementById("picture");
    const { left, top, width, height } = box.getBoundingClientRect();
    const at = (x, y) => new Touch({ identifier: 1, target: box, clientX: x, clientY: y });
    const first = at(left + width / 2, top + height / 2);
    const last = at(left + width / 2 + dx, top + height / 2 + dy);
    box.dispatchEvent(new TouchEvent("touchstart", { touches: [first], changedTouches: [first], bubbles: true }));
    box.dispatchEvent(new TouchEvent("touchend", { touches: [], changedTouches: [last], bubbles: true }));
  }, across, down);
  const base = await redrawn(tab, () => touched(-120, 6));
  check(names(base, start.second + 1), `a swipe's touches, sent to the picture, step a second: ${describe(base)}`);
  // Far enough across to be a swipe, but more down than across: a scroll.
  for (const [across, down] of [[-90, -100], [90, 120], [-90, 60]]) await touched(across, down);
  await tab.run(() => new Promise((done) => setTimeout(done, 300)));
  check((await shown(tab)).second === base.second,
        "a drag more down than across, or not twice as far across as down, steps no second");
  // In the larger view a swipe scrolls the picture, and steps no second.
  const unlarged = await shown(tab);
  await tab.click("#larger");
  await touched(-120, 6);
  await tab.run(() => new Promise((done) => setTimeout(done, 300)));
  check((await shown(tab)).second === unlarged.second, "in the larger view, a swipe across the picture steps no second");
  await tab.click("#larger");
  await tab.close();
}

// interactions(engine, page, where, options): the page's picture and label,
// its buttons, keys, focus rings and address, an address edited by hand, the
// copy, and Back, on the path PLAIN says.
async function interactions(engine, page, where, { plain = false, policyErrors = false, screenshot: shot = null } = {}) {
  {
    const tab = await engine.tab();
    await tab.size(1280, 900);
    const picture = await expectPicture(tab, page, where);
    check(picture.role === "img" && picture.notice === "" && picture.plain === plain,
          `${where}: the picture is an image named with its second, without a sentence under it: ${picture.label}`);
    if (shot) await tab.screenshot("main", shot);

    const stepped = await redrawn(tab, () => tab.click("#next"));
    check(names(stepped, picture.second + 1), `${where}: the next-second button: ${describe(stepped)}`);
    const back = await redrawn(tab, () => tab.click("#previous"));
    check(names(back, picture.second), `${where}: the previous-second button: ${describe(back)}`);
    await tab.run(() => document.activeElement.blur());
    const right = await redrawn(tab, () => tab.key("ArrowRight"));
    await redrawn(tab, () => tab.key("ArrowLeft"));
    const left = await redrawn(tab, () => tab.key("ArrowLeft"));
    check(names(right, picture.second + 1) && names(left, picture.second - 1),
          `${where}: the arrow keys step a second on and back: ${describe(right)}; ${describe(left)}`);
    // A burst of steps, as a held key makes them, is announced once it
    // settles, with the second it stopped on; nothing else on the page
    // speaks up as it draws, and no button is named with an arrow.
    const burst = await tab.run(() => {
      window.announced = [];
      const live = [...document.querySelectorAll("[aria-live], [role=status], [role=alert], [role=log]")];
      for (const region of live) {
        new MutationObserver(() => { if (region.textContent) window.announced.push(`${region.id}: ${region.textContent}`); })
          .observe(region, { subtree: true, childList: true, characterData: true });
      }
      const named = (button) => {
        const copy = button.cloneNode(true);
        copy.querySelectorAll("[aria-hidden=true]").forEach((hidden) => hidden.remove());
        return copy.textContent.trim();
      };
      return { live: live.map((region) => region.id), names: [...document.querySelectorAll("button")].map(named) };
    });
    // Twelve key presses at once, as a held key sends them however slowly
    // this machine draws.
    await tab.run(() => {
      for (let i = 0; i < 12; ++i) document.dispatchEvent(new KeyboardEvent("keydown", { key: "ArrowRight", bubbles: true }));
    });
    await tab.until((second) => Number(document.querySelector("#picture").dataset.second) === second, left.second + 12);
    await tab.run(() => new Promise((settled) => setTimeout(settled, 1500)));
    const announced = await tab.run(() => window.announced);
    check(burst.live.sort().join(" ") === "announcement notice" && announced.length === 1 &&
          announced[0].includes(`(second ${left.second + 12})`),
          `${where}: twelve steps are announced once, as they settle, with the last: ${announced.join(" | ")}`);
    check(burst.names.every((name) => !/[←→↑↓]/.test(name)) && burst.names.includes("Previous second"),
          `${where}: no button's name holds an arrow: ${burst.names.join(", ")}`);
    // A moment of one's own: the local date and time entered, to the
    // second, draw its picture, named in the address; the field follows
    // every step and every address, and the page says which time zone it
    // reads.
    const local = (second) => tab.run((at) => {
      const date = new Date(at * 1000);
      const two = (n) => String(n).padStart(2, "0");
      return `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}T` +
        `${two(date.getHours())}:${two(date.getMinutes())}:${two(date.getSeconds())}`;
    }, second);
    const picker = await tab.run(() => {
      const input = document.getElementById("moment");
      return { type: input.type, step: input.step, label: document.querySelector("label[for=moment]")?.textContent,
               value: input.value, zone: document.getElementById("zone").textContent,
               named: Intl.DateTimeFormat().resolvedOptions().timeZone, visible: input.checkVisibility() };
    });
    const shownNow = await shown(tab);
    check(picker.type === "datetime-local" && picker.step === "1" && /moment/.test(picker.label ?? "") && picker.visible &&
          new Date(picker.value).getTime() / 1000 === shownNow.second && picker.zone.includes(picker.named) &&
          /UTC[+−]\d\d:\d\d/.test(picker.zone),
          `${where}: a labelled field of the local date and time, to the second, shows the picture's, in its time zone: ` +
          `${picker.value} ${picker.zone}`);
    const picked = 1797903812 + 86400 * 3 + 7;
    const typed = await local(picked);
    const entered = await redrawn(tab, () => tab.run((value) => {
      const input = document.getElementById("moment");
      input.value = value;
      input.dispatchEvent(new Event("change", { bubbles: true }));
    }, typed));
    check(names(entered, picked), `${where}: the moment entered draws its second's picture, named in the address: ${describe(entered)}`);
    const afterStep = await redrawn(tab, () => tab.click("#next"));
    const fieldSecond = () => tab.run(() => new Date(document.getElementById("moment").value).getTime() / 1000);
    const steppedField = await fieldSecond();
    check(names(afterStep, picked + 1) && steppedField === picked + 1,
          `${where}: the field follows a step: ${steppedField}`);
    const addressedAgain = await redrawn(tab, () => tab.run(() => { location.hash = "#0"; }));
    const addressedField = await fieldSecond();
    check(names(addressedAgain, 0) && addressedField === 0, `${where}: the field follows the address: ${addressedField}`);
    const before = now();
    const current = await redrawn(tab, () => tab.click("#again"));
    check(current.second >= before && current.second <= now() && names(current, current.second),
          `${where}: the now button draws the picture of its second: ${describe(current)}`);

    // An arrow key with a modifier is the browser's (Alt+Left is Back):
    // the page leaves it, and its default, alone.
    await tab.run(() => {
      window.arrowsLeftAlone = [];
      addEventListener("keydown", (event) => {
        if (event.key.startsWith("Arrow")) window.arrowsLeftAlone.push(!event.defaultPrevented);
      });
    });
    for (const modifier of ["Alt", "Control", "Meta", "Shift"]) await tab.key("ArrowRight", [modifier]);
    await tab.run(() => new Promise((done) => setTimeout(done, 200)));
    const alone = await tab.run(() => window.arrowsLeftAlone);
    check((await shown(tab)).second === current.second && alone.length === 4 && alone.every(Boolean),
          `${where}: an arrow key with Alt, Ctrl, Meta or Shift is left to the browser (${alone})`);

    // In a field the arrow keys are the field's.
    await tab.run(() => {
      const field = document.createElement("input");
      field.id = "field";
      document.querySelector("main").append(field);
      field.focus();
    });
    await tab.key("ArrowLeft");
    await tab.run(() => new Promise((done) => setTimeout(done, 200)));
    check((await shown(tab)).second === current.second, `${where}: the arrow keys in a field leave the picture alone`);
    await tab.run(() => document.querySelector("#field").remove());

    // Every button shows where the keyboard's focus is.
    await tab.run(() => document.activeElement.blur());
    const rings = [];
    for (let button = 0; button < 4; ++button) {
      await tab.key("Tab");
      rings.push(await tab.run(() => {
        const style = getComputedStyle(document.activeElement);
        return `${document.activeElement.id}: ${style.outlineStyle} ${parseFloat(style.outlineWidth)}`;
      }));
    }
    check(rings.join(", ") === "previous: solid 2, again: solid 2, next: solid 2, copy: solid 2",
          `${where}: each button has a visible focus ring: ${rings.join(", ")}`);

    // An address edited by hand draws the second it names.
    const edited = await redrawn(tab, () => tab.run(() => { location.hash = "#1797903812"; }));
    check(names(edited, 1797903812), `${where}: an address edited by hand draws its second: ${describe(edited)}`);

    // The copy: exactly the 24 lines the page hands the clipboard.
    await tab.run(() => {
      const clipboard = navigator.clipboard;
      window.copied = [];
      if (clipboard) {
        const write = clipboard.writeText.bind(clipboard);
        clipboard.writeText = (text) => { window.copied.push(text); return write(text); };
      }
    });
    await tab.click("#copy");
    await tab.until(() => document.querySelector("#notice").checkVisibility());
    const copy = await tab.run(() => ({ copied: window.copied, notice: document.querySelector("#notice").textContent,
                                        selected: getSelection().rangeCount ? getSelection().getRangeAt(0).toString() : "" }));
    const text = pictureOf(1797903812);
    if (copy.notice.includes("on the clipboard")) {
      check(copy.copied.length === 1 && copy.copied[0] === text, `${where}: the copy hands the clipboard the picture's 24 lines exactly`);
      if (engine.can.readClipboard) {
        const read = await tab.clipboard().catch((error) => `(${error.message})`);
        check(read === text, `${where}: the clipboard holds the picture's 24 lines exactly: ${read.slice(0, 80)}`);
      } else {
        leftOut(`${where}: reading the clipboard back`, "its driver cannot");
      }
    } else {
      check(copy.selected === text, `${where}: where the clipboard is refused, the picture is selected: ${copy.notice}`);
    }
    // Refused: the text selected, and the page says to copy it.
    await tab.run(() => {
      getSelection().removeAllRanges();
      if (navigator.clipboard) navigator.clipboard.writeText = () => Promise.reject(new DOMException("refused", "NotAllowedError"));
    });
    const refused = await redrawn(tab, () => tab.click("#next"));
    await tab.click("#copy");
    await tab.until(() => /selected/.test(document.querySelector("#notice").textContent));
    const selected = await tab.run(() => getSelection().getRangeAt(0).toString());
    check(selected === pictureOf(refused.second), `${where}: where the clipboard is refused, the picture's text is selected exactly`);
    if (tab.seen) {
      quiet(tab, where, { policyErrors });
      // A data: address is no request: an engine's own (Chromium's calendar icon) is one.
      const outside = tab.seen.urls.filter((url) => !url.startsWith(page.slice(0, page.lastIndexOf("/") + 1)) &&
                                                   url !== "about:blank" && !url.startsWith("data:"));
      check(outside.length === 0, `${where}: no request outside the page's folder: ${outside.join(" ")}`);
    } else {
      leftOut(`${where}: the console and the requests`, "its driver cannot read them");
    }
    await tab.close();
  }

  // Each draw replaces the address: Back leaves the page.
  {
    const tab = await engine.tab();
    await tab.goto("about:blank");
    await tab.goto(page + "#0");
    await drawnOrNot(tab);
    for (const button of ["#next", "#next", "#again"]) await redrawn(tab, () => tab.click(button));
    await tab.back();
    const left = await tab.run(() => location.href);
    check(left === "about:blank", `${where}: Back from the page, after three drawings, leaves it: ${left}`);
    await tab.close();
  }

}

// addresses(engine, path, pages): each page's address of a second draws
// that second's picture on PATH.
async function addresses(engine, path, pages) {
  const tab = await engine.tab();
  for (const page of pages) {
    for (const second of [-1, 0, 2 ** 31, 2 ** 32, 253402300799]) {
      await open(tab, `${page}#${second}`);
      const picture = await shown(tab);
      check(names(picture, second) && picture.plain === path.startsWith("plain") && picture.notice === "",
            `${path}, ${page.startsWith("file:") ? "from its folder" : "over http"}: the address of second ${second} ` +
            `draws its picture: ${describe(picture)}`);
    }
  }
  await tab.close();
}

finish();
