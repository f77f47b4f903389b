// The web page as a person who keeps and sends pictures uses it, in a real
// browser, served under a strict Content-Security-Policy and from file://:
// - the title names the picture shown (its UTC time and second), at the
//   first draw and after a step; the static title and link previews stay;
// - Share: with the Web Share API, the share sheet gets the address, the
//   title and the picture's PNG; without it, the address goes on the
//   clipboard, and where the clipboard is refused it is selected;
// - Save as PNG: a file named julia-letters-SECOND.png, a PNG of the
//   picture's proportions at twice its CSS size or more, every letter of
//   the picture's text in its cell and no ink where it has a space, in the
//   page's colours, its name under it, light or dark as the page is;
// - the larger view: letters of 12 CSS px or more, every column reached by
//   scrolling sideways, and back, fitted; on a phone (Chromium's touch
//   emulation) a pinch that starts on the picture zooms the page;
// - nothing moves once painted (Chromium's layout shifts), served and from
//   file://, with and without an address, with WebAssembly and without;
// - served, a manifest (name, icons of 192 and 512 px, start address,
//   standalone, colours) and, in Chromium, no installability errors; after
//   one visit, the page and the address of any second load offline with
//   the exact picture, where the engine has service workers; a new version
//   served is taken at the next visit online, and its files serve offline
//   after it, the old version's removed. From file://, no manifest and no
//   worker.
// Says each check it leaves out, and why.
// Usage: node keep_page_test.mjs chromium|firefox|webkit BROWSER PAGE PICTURES...
//   PAGE        the page's index.html, in its folder of the page's files
//   PICTURES... a command that prints the pictures of the seeds appended to it
import { cpSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { launch } from "./engines.mjs";
import { checks, commandLine, pictureOf as printed, serve } from "./site.mjs";

const [kind, executablePath, pagePath, ...pictures] =
  commandLine("node keep_page_test.mjs chromium|firefox|webkit BROWSER PAGE PICTURES...", 2);
const { check, inCase, finish } = checks(`the page's pictures kept and sent in ${kind}`);
const leftOut = (what, why) => console.log(`left out in ${kind}: ${what}, as ${why}`);
const pictureOf = (second) => printed(pictures, second);
const utc = (second) => new Date(second * 1000).toISOString().replace("T", " ").replace(/\.000Z$/, " UTC");
const titleOf = (second) => `${utc(second)} (second ${second}) · julia-letters`;

// The page's files in a folder of the run's own, served as /POLICY/FILE.
// Once "next" is set, a new release is served: its worker has another
// version, and its page and its plain build say so in a mark of their own.
// The server caches as the usual static servers do: each file dated as
// the release dates it (the commit's date, so weeks old), fresh for ten
// minutes.
const folder = mkdtempSync(join(tmpdir(), "julia-keep-page-"));
process.on("exit", () => rmSync(folder, { recursive: true, force: true }));
cpSync(dirname(resolve(pagePath)), folder, { recursive: true });
const release = { next: false };
const changed = (name, bytes) => {
  if (!release.next) return bytes;
  if (name.endsWith("sw.js")) return String(bytes).replace(/const version = "([^"]*)"/, 'const version = "$1-next"');
  if (name.endsWith("index.html")) return String(bytes).replace("<head>", '<head><meta name="release" content="next">');
  if (name.endsWith("julia-letters-plain.js")) return String(bytes) + "\n// the next release\n";
  return bytes;
};
const day = 24 * 60 * 60 * 1000;
const cached = () => ({ "Last-Modified": new Date(Date.now() - (release.next ? 2 : 40) * day).toUTCString(),
                        "Cache-Control": "max-age=600" });
const policies = { strict: "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'",
                   "no-wasm": "default-src 'self'; script-src 'self'" };
const server = await serve(folder, policies, () => false, changed, cached);
const served = (policy = "strict") => server.at(policy, "index.html");
const fileUrl = pathToFileURL(join(folder, "index.html")).href;

// Loads url afresh and waits for its picture.
async function open(tab, url) {
  await tab.goto("about:blank");
  await tab.goto(url);
  await tab.until(() => Boolean(document.querySelector("#picture[data-second]")));
}
const shown = (tab) => tab.run(() => ({ second: Number(document.getElementById("picture").dataset.second),
                                        text: document.getElementById("picture").textContent,
                                        title: document.title, release: document.querySelector('meta[name="release"]')?.content,
                                        notice: document.getElementById("notice").textContent }));
async function redrawn(tab, act) {
  const drawn = await tab.run(() => Number(document.getElementById("picture").dataset.drawn));
  await act();
  await tab.until((before) => Number(document.getElementById("picture").dataset.drawn) > before, drawn);
}

// The saved file, as the page's link would download it: its name, and in
// the page, the PNG's size and, cell by cell, whether there is ink (a pixel
// far from the background's colour) where the picture has a letter.
async function saved(tab) {
  await tab.run(() => {
    // The policy lets no one fetch the file's blob: address; its blob is kept as it is made.
    const made = URL.createObjectURL;
    URL.createObjectURL = (blob) => {
      window.savedBlob = blob;
      return made(blob);
    };
    window.saving = new Promise((done) => {
      HTMLAnchorElement.prototype.click = function () {
        done({ name: this.download, href: this.href });
      };
    });
  });
  await tab.click("#save");
  return tab.run(async () => {
    const { name } = await window.saving;
    const blob = window.savedBlob;
    const bytes = new Uint8Array(await blob.arrayBuffer());
    const image = await createImageBitmap(blob);
    const canvas = document.createElement("canvas");
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const at = (x, y) => pixels.subarray(4 * (y * image.width + x), 4 * (y * image.width + x) + 3);
    const paper = at(1, 1);
    const inked = (x0, y0, x1, y1) => {
      for (let y = Math.round(y0); y < y1; ++y) {
        for (let x = Math.round(x0); x < x1; ++x) {
          const pixel = at(x, y);
          if (Math.abs(pixel[0] - paper[0]) + Math.abs(pixel[1] - paper[1]) + Math.abs(pixel[2] - paper[2]) > 150) {
            return true;
          }
        }
      }
      return false;
    };
    // The drawing's measures, from its width: letters of SIZE px, 0.6 of
    // it wide, lines 1.15 of it apart, a margin of SIZE all round.
    const size = image.width / 49.4;
    const rows = document.getElementById("picture").textContent.split("\n").slice(0, 24);
    const wrong = [];
    rows.forEach((row, y) => [...row].forEach((letter, x) => {
      const left = size + x * 0.6 * size;
      const top = size + y * 1.15 * size;
      const ink = inked(left + 0.15 * size, top + 0.15 * size, left + 0.45 * size, top + 0.85 * size);
      if (ink !== (letter !== " ")) wrong.push(`row ${y + 1}, column ${x + 1}: ${ink ? "ink" : "none"} for "${letter}"`);
    }));
    const caption = inked(size, size * 1.5 + 24 * 1.15 * size, image.width - size, image.height);
    const page = getComputedStyle(document.documentElement).backgroundColor.match(/\d+/g).slice(0, 3).map(Number);
    return { name, png: bytes[1] === 0x50 && bytes[2] === 0x4e && bytes[3] === 0x47, type: blob.type,
             width: image.width, height: image.height, wrong, caption, paper: [...paper], page,
             second: document.getElementById("picture").dataset.second };
  });
}

let engine = await launch(kind, executablePath);
try {
  const tab = await engine.tab();
  await tab.size(1280, 900);

  // The title, at the first draw and after a step; the static one and the previews.
  await inCase("the title names the picture, and after a step the next; the previews' title stays", async () => {
    const html = readFileSync(join(folder, "index.html"), "utf8");
    check(/<title>julia-letters<\/title>/.test(html) && /<meta property="og:title" content="[^"]+">/.test(html) &&
          /<meta property="og:description" content="[^"]+">/.test(html) && /<meta name="description"/.test(html),
          "the static title and description stay, with og:title and og:description for link previews");
    for (const [url, where] of [[served(), "served"], [fileUrl, "from file://"]]) {
      await open(tab, `${url}#1797903812`);
      let got = await shown(tab);
      check(got.title === titleOf(1797903812), `${where}: the title names the picture: ${got.title}`);
      await redrawn(tab, () => tab.click("#next"));
      got = await shown(tab);
      check(got.title === titleOf(1797903813), `${where}: after a step, the title names the next: ${got.title}`);
    }
  });

  // Share, with the Web Share API and without it, and the clipboard refused.
  await inCase("Share: by the Web Share API, cancelled, by the clipboard, and the clipboard refused", async () => {
    for (const [url, where] of [[served(), "served"], [fileUrl, "from file://"]]) {
      await open(tab, `${url}#0`);
      await tab.run(() => {
        window.shared = [];
        navigator.share = (data) => {
          window.shared.push({ title: data.title, url: data.url, text: data.text,
                               files: (data.files || []).map((file) => [file.name, file.type, file.size]) });
          return Promise.resolve();
        };
        navigator.canShare = (data) => Array.isArray(data.files) && data.files.every((file) => file instanceof File);
      });
      await tab.click("#share");
      await tab.until(() => window.shared.length > 0);
      const [call] = await tab.run(() => window.shared);
      const address = await tab.run(() => location.href.split("#")[0] + "#0");
      check(call.url === address && call.title === titleOf(0) && call.files.length === 1 &&
            call.files[0][0] === "julia-letters-0.png" && call.files[0][1] === "image/png" && call.files[0][2] > 1000,
            `${where}: Share opens the share sheet with the address, the title and the PNG: ${JSON.stringify(call)}`);
      // A share sheet the reader closes: nothing more, no clipboard, no sentence.
      await tab.run(() => {
        window.written = [];
        navigator.share = () => Promise.reject(new DOMException("closed", "AbortError"));
        navigator.clipboard.writeText = (text) => {
          window.written.push(text);
          return Promise.resolve();
        };
      });
      await tab.click("#share");
      await tab.run(() => new Promise((settled) => setTimeout(settled, 500)));
      const cancelled = await tab.run(() => ({ written: window.written, notice: document.getElementById("notice").textContent,
                                               selected: getSelection().toString() }));
      check(cancelled.written.length === 0 && cancelled.notice === "" && cancelled.selected === "",
            `${where}: a share sheet closed unshared does nothing more: ${JSON.stringify(cancelled)}`);
      await tab.run(() => {
        delete navigator.share;
        delete Navigator.prototype.share;
        delete navigator.clipboard.writeText;
      });
      if (engine.can.readClipboard) {
        await tab.click("#share");
        await tab.until(() => /clipboard/.test(document.getElementById("notice").textContent));
        const clipboard = await tab.clipboard();
        const { notice } = await shown(tab);
        check(clipboard === address && notice.includes("is on the clipboard") && notice.includes(address),
              `${where}: without the Web Share API, Share puts the address on the clipboard and says so: ${notice}`);
      } else {
        leftOut(`${where}: the address on the clipboard`, "its driver cannot read the clipboard");
      }
      await tab.run(() => {
        navigator.clipboard.writeText = () => Promise.reject(new DOMException("refused", "NotAllowedError"));
      });
      await tab.click("#share");
      await tab.until(() => /selected/.test(document.getElementById("notice").textContent));
      const selection = await tab.run(() => getSelection().toString());
      check(selection === address, `${where}: the clipboard refused, Share selects the address: ${selection}`);
    }
  });

  // The colour view: each letter in its step count's colour, at least 8
  // colours across the picture, each 4.5 : 1 or more against the page in
  // light and dark; the text the same; the PNG in those colours;
  // remembered on the next visit, and off again as before.
  await inCase("the colour view: its colours, its text, its PNG, remembered, and off again", async () => {
    const look = () => tab.run(() => {
      const rgb = (text) => text.match(/[\d.]+/g).slice(0, 3).map(Number);
      const luminance = (text) => {
        const [r, g, b] = rgb(text).map((v) => v / 255).map((v) => v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4);
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
      };
      const pre = document.getElementById("picture");
      const paper = luminance(getComputedStyle(document.documentElement).backgroundColor);
      const inks = [...new Set([...pre.querySelectorAll("span")].map((span) => getComputedStyle(span).color))];
      const contrasts = inks.map((ink) => { const [a, b] = [luminance(ink), paper].sort((x, y) => y - x); return (a + 0.05) / (b + 0.05); });
      return { pressed: document.getElementById("colours").getAttribute("aria-pressed"), spans: pre.children.length,
               inks: inks.length, least: Math.min(...contrasts), text: pre.textContent };
    });
    const schemesShown = engine.can.colorScheme ? ["light", "dark"] : ["light"];
    if (!engine.can.colorScheme) leftOut("the colour view on the dark page", "its driver cannot set the colour scheme");
    await open(tab, `${served()}#1797903812`);
    const off = await look();
    await tab.click("#colours");
    for (const scheme of schemesShown) {
      if (engine.can.colorScheme) await tab.colorScheme(scheme);
      const on = await look();
      check(off.pressed === "false" && off.spans === 0 && on.pressed === "true" && on.inks >= 8 && on.least >= 4.5 &&
            on.text === pictureOf(1797903812),
            `the colour view, ${scheme}: ${on.inks} colours, each ${on.least.toFixed(2)} : 1 or more against the page, the text the same`);
    }
    if (engine.can.colorScheme) await tab.colorScheme("light");
    await saved(tab);
    const inked = await tab.run(async (palette) => {
      const image = await createImageBitmap(window.savedBlob);
      const canvas = Object.assign(document.createElement("canvas"), { width: image.width, height: image.height });
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      const pixels = context.getImageData(0, 0, image.width, image.height).data;
      const seen = new Set();
      for (let i = 0; i < pixels.length; i += 4) seen.add("#" + [0, 1, 2].map((k) => pixels[i + k].toString(16).padStart(2, "0")).join(""));
      return palette.filter((colour) => seen.has(colour)).length;
    }, ["#db1f1f", "#ae5719", "#866913", "#477d12", "#128137", "#127d6b", "#167798", "#1f6bd6", "#4c4ce6", "#8948e5",
        "#b81fd6", "#cd1d93", "#d61f4c"]);
    check(inked >= 8, `the PNG saved in the colour view is in its colours: ${inked} of them`);
    await open(tab, `${served()}#1797903812`);
    const again = await look();
    check(again.pressed === "true" && again.inks >= 8, `the colour view is remembered on the next visit: ${again.inks} colours`);
    await tab.click("#colours");
    await open(tab, `${served()}#1797903812`);
    const plain = await look();
    check(plain.pressed === "false" && plain.spans === 0 && plain.text === pictureOf(1797903812),
          "the colour view turned off stays off, the picture as before");
  });

  // The PNG, served and from file://, and dark where the page is dark.
  await inCase("the PNG, served and from file://, and dark where the page is dark", async () => {
    const schemes = engine.can.colorScheme ? ["light", "dark"] : ["light"];
    if (!engine.can.colorScheme) leftOut("the PNG of the dark page", "its driver cannot set the colour scheme");
    for (const [url, where] of [[served(), "served"], [fileUrl, "from file://"]]) {
      for (const scheme of schemes) {
        if (engine.can.colorScheme) await tab.colorScheme(scheme);
        await open(tab, `${url}#1797903812`);
        const got = await saved(tab);
        const near = got.paper.every((value, i) => Math.abs(value - got.page[i]) <= 2);
        check(got.name === "julia-letters-1797903812.png" && got.png && got.type === "image/png",
              `${where}, ${scheme}: Save as PNG saves julia-letters-1797903812.png, a PNG`);
        check(got.width >= 2 * 49.4 * 16 - 1 && Math.abs(got.width / got.height - 49.4 / 30.1) < 0.01,
              `${where}, ${scheme}: the picture's proportions at twice its CSS size or more: ${got.width} x ${got.height}`);
        check(got.wrong.length === 0 && got.caption,
              `${where}, ${scheme}: every letter of the picture's text in its cell, no ink in its spaces, its name under it` +
              (got.wrong.length ? ` (${got.wrong.length} cells wrong: ${got.wrong.slice(0, 3).join("; ")})` : ""));
        check(near && (scheme === "dark") === got.paper[0] < 128,
              `${where}, ${scheme}: the PNG's paper is the page's: ${got.paper} against ${got.page}`);
      }
      if (engine.can.colorScheme) await tab.colorScheme("light");
    }
  });

  // The larger view, at a phone's width (WebKit's windows are wider).
  await inCase("the larger view: larger letters, reached by Tab, scrolled by its keys", async () => {
    const width = await tab.size(kind === "webkit" ? 460 : 375, 800);
    await open(tab, `${served()}#1797903812`);
    const view = () => tab.run(async () => {
      await new Promise((painted) => requestAnimationFrame(() => requestAnimationFrame(painted)));
      const pre = document.getElementById("picture");
      const text = pre.firstChild;
      const range = document.createRange();
      range.setStart(text, 78);
      range.setEnd(text, 79);
      const before = range.getBoundingClientRect().right;
      pre.scrollLeft = pre.scrollWidth;
      const after = range.getBoundingClientRect().right;
      const box = pre.getBoundingClientRect();
      pre.scrollLeft = 0;
      return { font: parseFloat(getComputedStyle(pre).fontSize), glyph: range.getBoundingClientRect().height,
               wider: pre.scrollWidth > pre.clientWidth, before, after, right: box.right,
               pressed: document.getElementById("larger").getAttribute("aria-pressed"),
               sideways: document.documentElement.scrollWidth > document.documentElement.clientWidth };
    });
    // Enlarged, then a step: each drawing fits its picture again, but not in the larger view.
    await tab.click("#larger");
    await redrawn(tab, () => tab.click("#next"));
    const larger = await view();
    check(larger.font >= 12 && larger.glyph >= 12 && larger.pressed === "true",
          `${width} px wide, the larger view: letters of ${larger.font} CSS px, ${larger.glyph} px high`);
    check(larger.wider && larger.before > larger.right && larger.after <= larger.right + 0.5 && !larger.sideways,
          `${width} px wide, the larger view: the last column reached by scrolling the picture sideways, the page not`);
    // By keyboard: Tab reaches the picture (the stop before the first
    // button), whose arrow keys scroll it and step no second, as the page
    // says; elsewhere they step a second.
    await tab.run(() => document.getElementById("previous").focus());
    await tab.key("Tab", ["Shift"]);
    const reached = await tab.run(() => document.activeElement?.id === "picture");
    const keyed = () => tab.run(() => {
      const pre = document.getElementById("picture");
      const said = [...document.querySelectorAll(".about .in-larger > span")].find((span) => span.checkVisibility());
      return { second: Number(pre.dataset.second), scrolled: pre.scrollLeft, said: said?.textContent.replace(/\s+/g, " ") };
    });
    const focused = await keyed();
    for (let i = 0; i < 6; ++i) await tab.key("ArrowRight");
    // An engine that scrolls smoothly has moved once its animation ran: 10 s at the most.
    for (let waited = 0; waited < 10000 && (await keyed()).scrolled === focused.scrolled; waited += 100) {
      await new Promise((later) => setTimeout(later, 100));
    }
    await tab.run(() => new Promise((settled) => setTimeout(settled, 300)));
    const scrolled = await keyed();
    check(reached && scrolled.second === focused.second && scrolled.scrolled > focused.scrolled,
          `${width} px wide, the larger view: Tab reaches the picture, and its arrow keys scroll it ` +
          `(by ${scrolled.scrolled - focused.scrolled} px), stepping no second`);
    check(/Tab to it/.test(scrolled.said ?? "") || /swipe across it scrolls it/.test(scrolled.said ?? ""),
          `${width} px wide, the larger view: the page says the picture scrolls, and how: ${scrolled.said}`);
    await tab.run(() => document.activeElement?.blur());
    const outside = await (async () => {
      await redrawn(tab, () => tab.key("ArrowRight"));
      return shown(tab);
    })();
    check(outside.second === focused.second + 1, `${width} px wide, the larger view: outside the picture the arrow keys step a second`);
    await tab.click("#larger");
    const back = await view();
    check(!back.wider && back.pressed === "false" && back.after <= back.right + 0.5 && back.font < larger.font,
          `${width} px wide, back from the larger view: all 79 columns fitted again (${back.font} px)`);
    const unfocusable = await tab.run(() => !document.getElementById("picture").hasAttribute("tabindex"));
    check(unfocusable, `${width} px wide, back from the larger view: the picture is no stop of the Tab key`);
  });

  // Nothing moves once painted.
  await inCase("nothing moves once painted", async () => {
    if (engine.can.layoutShifts) {
      for (const [url, place] of [[served(), "served"], [served("no-wasm"), "served, without WebAssembly"],
                                  [fileUrl, "from file://"]]) {
        for (const [address, width] of [["", 1280], ["#1797903812", 1280], ["", 375], ["#1797903812", 320]]) {
          const where = `${width} px wide, ${place}`;
          await tab.size(width, 800);
          await open(tab, url + address);
          const shifts = await tab.run(() => new Promise((done) => {
            new PerformanceObserver((list) => done(list.getEntries().filter((entry) => !entry.hadRecentInput)
              .map((entry) => [entry.value, ...entry.sources.map((source) => source.node?.id || source.node?.nodeName)])))
              .observe({ type: "layout-shift", buffered: true });
            setTimeout(() => done([]), 1000);
          }));
          check(shifts.length === 0, `${where}${address ? ", with an address" : ""}: nothing moved once painted` +
                (shifts.length ? ` (layout shifts, each with what moved: ${JSON.stringify(shifts)})` : ""));
        }
      }
      // The page's width stays as its scrollbar comes: in a window where the
      // page fits, the larger view makes it taller than the window. (Narrower
      // than the page's largest width, which no scrollbar reaches.)
      await tab.size(800, 2000);
      await open(tab, served());
      const tall = (on) => tab.run(async (enlarged) => {
        if (document.documentElement.classList.contains("larger") !== enlarged) document.getElementById("larger").click();
        await new Promise((painted) => requestAnimationFrame(() => requestAnimationFrame(painted)));
        return { height: Math.ceil(document.body.getBoundingClientRect().bottom), window: innerHeight,
                 width: document.querySelector("main").getBoundingClientRect().width };
      }, on);
      const [fitted, enlarged] = [await tall(false), await tall(true)];
      await tall(false);
      const height = Math.round((fitted.height + enlarged.height) / 2);
      await tab.size(800, height);
      await open(tab, served());
      const [before, after] = [await tall(false), await tall(true)];
      await tall(false);
      check(enlarged.height > fitted.height + 40 && before.height <= before.window && after.height > after.window &&
            before.width === after.width,
            `800 px wide, in a window ${height} px high: the page ${before.height} px high fits, ${after.height} px ` +
            `with larger letters does not, and its width stays ${before.width} px as the scrollbar comes (${after.width} px)`);
    } else {
      leftOut("the layout shifts", "it does not report them");
    }
  });

  // Installable, where served; neither manifest nor worker from file://.
  await inCase("installable where served; neither manifest nor worker from file://", async () => {
    await open(tab, served());
    const manifest = await tab.run(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      const fetched = await (await fetch(link.href)).json();
      const icons = await Promise.all(fetched.icons.filter((icon) => icon.type === "image/png").map(async (icon) => {
        const image = await createImageBitmap(await (await fetch(new URL(icon.src, link.href))).blob());
        return [icon.sizes, `${image.width}x${image.height}`];
      }));
      return { ...fetched, icons };
    });
    const sizes = manifest.icons.filter(([said, real]) => said === real).map(([said]) => said);
    check(manifest.name === "julia-letters" && sizes.includes("192x192") && sizes.includes("512x512") &&
          manifest.start_url && manifest.display === "standalone" && manifest.theme_color && manifest.background_color,
          `the manifest: name, icons of ${sizes.join(" and ")}, start address, standalone, colours`);
    if (engine.can.installability) {
      const errors = await tab.installabilityErrors();
      check(errors.length === 0, `no installability errors: ${JSON.stringify(errors)}`);
    } else {
      leftOut("the installability errors", "it does not report them");
    }
    await open(tab, fileUrl);
    const local = await tab.run(async () => ({ manifest: Boolean(document.querySelector('link[rel="manifest"]')),
                                               workers: (await navigator.serviceWorker?.getRegistrations?.()
                                                 .catch(() => []))?.length ?? 0 }));
    check(!local.manifest && local.workers === 0, `from file://, no manifest and no worker: ${JSON.stringify(local)}`);
  });

  // Offline, after one visit; then a new version, taken.
  await inCase("offline after one visit, and a new release taken at the next", async () => {
    const workers = await (async () => {
      await open(tab, served());
      return tab.run(() => "serviceWorker" in navigator);
    })();
    if (!workers) {
      leftOut("the page offline", "it has no service workers");
    } else {
      // Once the worker is active and its version's files are kept. Opening
      // a cache the worker has just deleted makes it anew, empty: a cache is
      // opened, to count its files, only once it stands alone.
      const keptFiles = () => tab.run(async () => {
        await navigator.serviceWorker.ready;
        const names = await caches.keys();
        if (names.length !== 1) return names.map((name) => `${name}:?`);
        return [`${names[0]}:${(await (await caches.open(names[0])).keys()).length}`];
      });
      const waitKept = async (version) => {
        const end = Date.now() + 30000;
        for (;;) {
          const kept = await keptFiles();
          if (kept.length === 1 && kept[0].startsWith(version + ":")) return kept;
          if (Date.now() > end) return kept;
          await new Promise((later) => setTimeout(later, 100));
        }
      };
      const version = await tab.run(async () => {
        const text = await (await fetch("sw.js")).text();
        return /const version = "([^"]*)"/.exec(text)[1];
      });
      const first = await waitKept(version);
      check(first.length === 1 && Number(first[0].split(":")[1]) >= 8, `one visit keeps the page's files: ${first}`);
      server.offline = true;
      for (const second of [1797903812, -1]) {
        await open(tab, `${served()}#${second}`).catch((error) => { throw new Error(`offline: ${error}`); });
        const got = await shown(tab);
        check(got.second === second && got.text === pictureOf(second),
              `offline, the address of second ${second} loads with its exact picture`);
      }
      server.offline = false;
      release.next = true;
      await open(tab, `${served()}#0`);
      const online = await shown(tab);
      check(online.release === "next", "online, the new release's page at the next visit");
      const next = await waitKept(`${version}-next`);
      check(next.length === 1 && next[0].startsWith(`${version}-next:`),
            `the new release's worker keeps its files, and the old version's are gone: ${next}`);
      // Even those the page did not fetch on that visit, which the browser's
      // own cache still holds fresh from the old release.
      const keptPlain = await tab.run(async (name) =>
        (await (await (await caches.open(name)).match("julia-letters-plain.js"))?.text()) ?? "", `${version}-next`);
      check(keptPlain.includes("// the next release"),
            "the new release's worker keeps the new release's files, not the copies the browser's cache holds");
      server.offline = true;
      await open(tab, `${served()}#1797903813`);
      const offline = await shown(tab);
      check(offline.release === "next" && offline.text === pictureOf(1797903813),
            "offline after it, the new release's page, with the exact picture");
      await open(tab, `${served().replace(/index\.html$/, "")}#1797903814`);
      const folderAddress = await shown(tab);
      check(folderAddress.release === "next" && folderAddress.text === pictureOf(1797903814),
            "offline, the page's folder's own address draws the new release's page too");
      server.offline = false;
    }
  });
  await tab.close();

  // On a phone: a pinch that starts on the picture zooms the page.
  await inCase("on a phone, a pinch on the picture zooms the page", async () => {
    if (engine.can.touch) {
      const phone = await engine.tab();
      const cdp = await phone.page.createCDPSession();
      await cdp.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
      await cdp.send("Emulation.setDeviceMetricsOverride", { width: 390, height: 800, deviceScaleFactor: 2, mobile: true });
      await open(phone, `${served()}#1797903812`);
      const { x, y, action } = await phone.run(() => {
        const box = document.getElementById("picture").getBoundingClientRect();
        return { x: box.left + box.width / 2, y: box.top + box.height / 2,
                 action: getComputedStyle(document.getElementById("picture")).touchAction };
      });
      // Two fingers on the picture, moving apart (the driver's own pinch
      // gesture zooms nothing in a headless browser).
      const fingers = (apart) => [{ x: x - apart, y, id: 1 }, { x: x + apart, y, id: 2 }];
      await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: fingers(10) });
      for (let move = 1; move <= 10; ++move) {
        await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: fingers(10 + 8 * move) });
        await new Promise((frame) => setTimeout(frame, 16));
      }
      await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      await new Promise((settled) => setTimeout(settled, 500));
      const scale = await phone.run(() => visualViewport.scale);
      check(scale > 1.2 && /pinch-zoom/.test(action) && /pan-y/.test(action),
            `on a phone, a pinch on the picture zooms the page (to ${scale}), its touch-action ${action}`);
      await phone.close();
    } else {
      leftOut("a pinch on a phone", "its driver has no touch screen");
    }
  });
} finally {
  await engine.close();
  server.close();
}
finish();
