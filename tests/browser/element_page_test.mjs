// The element on pages built the way other sites' pages are, in a real
// browser, measured as a reader sees it: where each row's first and last
// letter stand against the element's box.
// - Layouts (one case a row of the table below): wherever a page puts it
//   (a flex row, side by side, an inline-block, a table cell, a float,
//   absolutely positioned, inline in a paragraph, grid columns of several
//   kinds), the element is as wide as the case says, and its picture is
//   all there: 24 rows of 79 letters, each row starting and ending where
//   the others do, the last letter inside the box.
// - Inherited text styles (one case a row): under any of them, a reader's
//   own text-spacing override among them, the picture stands exactly where
//   it stands on a page without them, with the letters as drawn.
// - Its height is the picture's from the moment it is defined: the text
//   after it does not move when the picture arrives.
// - A second set as a property before the element is defined is taken when
//   it is, and later assignments redraw.
// - The page's colour is the picture's, and a page that hides it hides it.
// Usage: node element_page_test.mjs chromium|firefox|webkit BROWSER PACKAGE PICTURES...
//   PACKAGE     the package's folder, or its .tgz file
//   PICTURES... a command that prints the pictures of the seeds appended to it
import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { launch } from "./engines.mjs";
import { checks, commandLine, makeSite, pictureOf as printed, serve } from "./site.mjs";

const [kind, executablePath, packagePath, ...pictures] =
  commandLine("node element_page_test.mjs chromium|firefox|webkit BROWSER PACKAGE PICTURES...", 2);
const { check, inCase, finish } = checks(`the element on other sites' pages in ${kind}`);
const pictureOf = (second) => printed(pictures, second);
const leftOut = (what, why) => console.log(`left out in ${kind}: ${what}, as ${why}`);
const shown = 1797903812;
const expected = pictureOf(shown);

// Layouts: each case's stylesheet, its markup, and the width of each of its
// elements in CSS px (a range where the page's own font decides it). The
// element's own width is 48.5rem: 776 px.
const element = `<julia-letters second="${shown}"></julia-letters>`;
const layouts = [
  ["a block in a column of 700 px", ".column { width: 700px; }", `<div class="column">${element}</div>`, [700]],
  ["a flex row, beside a label", ".row { display: flex; gap: 16px; }",
   `<div class="row"><span>Today's picture:</span>${element}</div>`, [776]],
  ["a flex row of 300 px, beside a label", ".row { display: flex; width: 300px; }",
   `<div class="row"><span>Picture</span>${element}</div>`, [[200, 280]]],
  ["two side by side in a flex row of 1,000 px", ".row { display: flex; gap: 20px; width: 1000px; }",
   `<div class="row">${element}${element}</div>`, [490, 490]],
  ["a flex column, its items at the start", ".stack { display: flex; flex-direction: column; align-items: flex-start; }",
   `<div class="stack"><h2>Pictures</h2>${element}</div>`, [776]],
  ["an inline-block parent", ".inline { display: inline-block; }", `<span class="inline">${element}</span>`, [776]],
  ["a table cell beside another", "", `<table><tr><th>Picture</th><td>${element}</td></tr></table>`, [776]],
  ["floated", "julia-letters { float: left; }", `${element}<p>Text beside it.</p>`, [776]],
  ["absolutely positioned", ".stage { position: relative; height: 800px; } julia-letters { position: absolute; left: 10px; top: 10px; }",
   `<div class="stage">${element}</div>`, [776]],
  ["inline in a paragraph of 1,000 px", "p { width: 1000px; }", `<p>Here is a picture: ${element} and text after it.</p>`, [1000]],
  ["grid columns auto auto, 1,000 px", ".grid { display: grid; grid-template-columns: auto auto; width: 1000px; }",
   `<div class="grid">${element}${element}</div>`, [500, 500]],
  ["grid columns 1fr 2fr, 900 px", ".grid { display: grid; grid-template-columns: 1fr 2fr; width: 900px; }",
   `<div class="grid">${element}${element}</div>`, [300, 600]],
  ["three grid columns minmax(0, 1fr), 960 px", ".grid { display: grid; grid-template-columns: repeat(3, minmax(0, 1fr)); width: 960px; }",
   `<div class="grid">${element}${element}${element}</div>`, [320, 320, 320]],
];
// Inherited text styles: each case's stylesheet for the column the element
// stands in (or the whole page), and the column's attributes.
const styles = [
  ["right to left", "", 'dir="rtl"'],
  ["text-align: center", ".column { text-align: center; }"],
  ["text-align: right", ".column { text-align: right; }"],
  ["text-align: justify", ".column { text-align: justify; text-align-last: justify; }"],
  ["text-indent: 5em", ".column { text-indent: 5em; }"],
  ["letter-spacing: 0.3em", ".column { letter-spacing: 0.3em; }"],
  ["letter-spacing: -0.1em", ".column { letter-spacing: -0.1em; }"],
  ["word-spacing: 1em", ".column { word-spacing: 1em; }"],
  ["text-transform: lowercase", ".column { text-transform: lowercase; }"],
  ["text-transform: full-width", ".column { text-transform: full-width; }"],
  ["font-variant: all-small-caps", ".column { font-variant: all-small-caps; }"],
  ["font-feature-settings: small capitals", '.column { font-feature-settings: "smcp", "c2sc"; }'],
  ["line-height: 3", ".column { line-height: 3; }"],
  ["line-height: 0.5", ".column { line-height: 0.5; }"],
  ["writing-mode: vertical-rl", ".column { writing-mode: vertical-rl; }"],
  ["writing-mode: vertical-lr, text-orientation: upright", ".column { writing-mode: vertical-lr; text-orientation: upright; }"],
  ["white-space: normal", ".column { white-space: normal; }"],
  ["white-space: nowrap", ".column { white-space: nowrap; }"],
  ["a page font of 40 px serif", ".column { font: 40px / 2 serif; }"],
  ["font-size-adjust: 1", ".column { font-size-adjust: 1; }"],
  ["a reader's text-spacing override",
   "* { line-height: 1.5 !important; letter-spacing: 0.12em !important; word-spacing: 0.16em !important; } " +
   "p { margin-bottom: 2em !important; }"],
];

const { folder: site } = makeSite(packagePath, "julia-element-page-");
const page = (title, css, body) => {
  const name = `case-${title.replace(/[^a-z0-9]+/gi, "-")}`;
  writeFileSync(join(site, `${name}.css`), `body { margin: 0; font: 16px serif; } ${css}`);
  writeFileSync(join(site, `${name}.html`), `<!DOCTYPE html><html lang="en"><head><meta charset="utf-8">
<title>${title}</title><link rel="stylesheet" href="${name}.css"></head><body>${body}
<script type="module" src="node_modules/julia-letters/element.js"></script></body></html>`);
  return `${name}.html`;
};
// A second set as a property, and the element defined after it.
writeFileSync(join(site, "early.js"), `const early = document.getElementById("early");
early.second = ${shown};
document.documentElement.dataset.shadowed = String(Object.hasOwn(early, "second"));
import("./node_modules/julia-letters/element.js");
`);
writeFileSync(join(site, "early.html"), `<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>Early</title></head>
<body><julia-letters id="early"></julia-letters><script type="module" src="early.js"></script></body></html>`);

const server = await serve(site, { strict: "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'" });
const at = (path) => server.at("strict", path);

// Each element's box, its picture as a reader sees it (text-transform
// applied), and for each row where its first and last letters stand and
// how tall they are, from the box's left and top, once drawn and fitted.
function measure() {
  const drawn = () => [...document.querySelectorAll("julia-letters")].every((host) =>
    host.shadowRoot?.querySelector("pre")?.dataset.second !== undefined);
  return new Promise((done) => {
    const look = () => {
      if (!drawn()) return setTimeout(look, 20);
      requestAnimationFrame(() => requestAnimationFrame(() => done([...document.querySelectorAll("julia-letters")].map((host) => {
        const pre = host.shadowRoot.querySelector("pre");
        const box = host.getBoundingClientRect();
        const text = pre.firstChild;
        const range = document.createRange();
        const letter = (offset) => {
          range.setStart(text, offset);
          range.setEnd(text, offset + 1);
          // WebKit adds an empty rect at the end of the line before.
          return [...range.getClientRects()].filter((rect) => rect.width > 0).pop() ?? range.getBoundingClientRect();
        };
        const rows = [];
        for (let row = 0; row < 24 && text; ++row) {
          const first = letter(row * 80);
          const last = letter(row * 80 + 78);
          rows.push({ left: first.left - box.left, right: last.right - box.left, top: first.top - box.top,
                      height: first.height });
        }
        return { width: box.width, height: box.height, rows, text: pre.textContent, seen: pre.innerText };
      }))));
    };
    look();
  });
}
const near = (a, b) => Math.abs(a - b) <= 0.5;
// What is wrong with one element's picture, or "".
function faults(got, width) {
  const said = [];
  const [lowest, highest] = Array.isArray(width) ? width : [width - 1, width + 1];
  if (!(got.width >= lowest && got.width <= highest)) said.push(`${got.width} px wide`);
  if (got.text !== expected) said.push("another picture");
  const seen = got.seen.endsWith("\n") ? got.seen : got.seen + "\n";
  if (seen !== expected) said.push(`letters shown otherwise: ${JSON.stringify(seen.slice(0, 20))}`);
  const [first] = got.rows;
  if (got.rows.length !== 24 || !first) return [...said, `${got.rows.length} rows`].join(", ");
  if (!got.rows.every((row) => near(row.left, first.left) && near(row.right, first.right))) said.push("rows that do not line up");
  if (first.left < -0.5 || first.right > got.width + 0.5 || first.right - first.left < got.width / 2) {
    said.push(`letters from ${first.left} to ${first.right} px`);
  }
  const step = got.rows[1].top - first.top;
  if (!(step > 0) || !got.rows.every((row, i) => near(row.top, first.top + i * step))) said.push(`rows out of step: ${got.rows.map((row) => row.top).join(" ")}`);
  return said.join(", ");
}
// What differs between two elements' pictures as they stand in their boxes, or "".
function moved(got, reference) {
  if (got.rows.length !== reference.rows.length) return `${got.rows.length} rows`;
  for (const [i, row] of got.rows.entries()) {
    for (const [key, value] of Object.entries(row)) {
      if (!near(value, reference.rows[i][key])) return `row ${i + 1}'s ${key} is ${value} px, not ${reference.rows[i][key]}`;
    }
  }
  return near(got.height, reference.height) ? "" : `${got.height} px tall, not ${reference.height}`;
}

const engine = await launch(kind, executablePath);
try {
  const tab = await engine.tab();
  await tab.size(1400, 900);
  const load = async (path) => {
    await tab.goto("about:blank");
    await tab.goto(at(path));
    return tab.run(measure);
  };
  // The first layout's element, which the text styles must leave as it is.
  let reference = null;
  const referenceOf = async () => reference ?? (await load(page(...layouts[0].slice(0, 3))))[0];
  for (const [title, css, body, widths] of layouts) {
    await inCase(`${title}: the whole picture at each width`, async () => {
      const got = await load(page(title, css, body));
      reference ??= got[0];
      const said = got.length === widths.length ?
        got.map((one, i) => faults(one, widths[i])).filter(Boolean).join("; ") : `${got.length} elements`;
      check(!said, `${title}: ${widths.map((width) => `${width} px`).join(", ")} wide, the whole picture` +
            (said ? ` (${said})` : ""));
    });
  }
  for (const [title, css, attributes = ""] of styles) {
    await inCase(`${title}: the picture as it is`, async () => {
      reference = await referenceOf();
      const [got] = await load(page(title, `.column { width: 700px; } ${css}`,
                                    `<div class="column" ${attributes}><p>The page's text.</p>${element}</div>`));
      const said = faults(got, 700) || moved(got, reference);
      check(!said, `${title}: the picture as it is` + (said ? ` (${said})` : ""));
    });
  }

  await inCase("the page's colour is the picture's, and a page that hides it hides it", async () => {
    // What the page does pass down: its colour, and whether it is shown.
    await tab.goto(at(page("colour", ".column { color: rgb(200, 0, 0); } .hidden { visibility: hidden; }",
                           `<div class="column">${element}</div><div class="hidden">${element}</div>`)));
    await tab.until(() => [...document.querySelectorAll("julia-letters")].every((host) =>
      host.shadowRoot?.querySelector("pre")?.dataset.second !== undefined));
    const [coloured, hidden] = await tab.run(() => [...document.querySelectorAll("julia-letters")].map((host) => {
      const pre = host.shadowRoot.querySelector("pre");
      return { color: getComputedStyle(pre).color, visible: pre.checkVisibility({ visibilityProperty: true }) };
    }));
    check(coloured.color === "rgb(200, 0, 0)" && coloured.visible && !hidden.visible,
          `the page's colour is the picture's, and a page that hides it hides it: ${JSON.stringify([coloured, hidden])}`);
  });

  await inCase("the text after an element stands still from the element's definition on", async () => {
    // The text after an element stands still from the moment the element
    // is defined, while its picture arrives.
    await tab.goto(at(page("heights", ".column { width: 640px; }", '<div class="column" id="column"></div>')));
    const [before, after, height] = await tab.run(async () => {
      await customElements.whenDefined("julia-letters");
      const host = document.createElement("julia-letters");
      host.setAttribute("second", "0");
      const next = document.createElement("p");
      next.textContent = "After the picture.";
      document.getElementById("column").append(host, next);
      const top = next.getBoundingClientRect().top;
      await new Promise((drawn) => host.addEventListener("load", drawn, { once: true }));
      await new Promise((painted) => requestAnimationFrame(() => requestAnimationFrame(painted)));
      return [top, next.getBoundingClientRect().top, host.getBoundingClientRect().height];
    });
    check(height > 300 && near(before, after),
          `the element is ${height} px tall from its definition on: the text after it stood at ${before} px and stands at ${after}`);
  });

  await inCase("rendered on a server, the README's rule holds the element's room", async () => {
    // Rendered on a server, the tags in its HTML and the element's module
    // run late: with the package README's rule, nothing moves when the
    // element is defined, at widths below and above the picture's largest;
    // without it, the text under each picture moves down.
    const readme = readFileSync(join(site, "node_modules", "julia-letters", "README.md"), "utf8");
    const rule = /```css\n(julia-letters:not\(:defined\)[^\n]*)\n```/.exec(readme)?.[1] ?? "";
    const late = (css) => {
      const name = `late-${css ? "held" : "bare"}`;
      const widths = [320, 640, 1000];
      writeFileSync(join(site, `${name}.css`), `body { margin: 0; font: 16px serif; } ${css} ` +
        widths.map((width) => `.w${width} { width: ${width}px; }`).join(" "));
      writeFileSync(join(site, `${name}.html`), `<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>late</title>
<link rel="stylesheet" href="${name}.css"></head><body>${widths.map((width) =>
        `<div class="w${width}"><p>Above.</p><julia-letters second="0"></julia-letters><p class="after">Under it.</p></div>`)
        .join("")}<script type="module" src="late.js"></script></body></html>`);
      return `${name}.html`;
    };
    writeFileSync(join(site, "late.js"), 'setTimeout(() => import("./node_modules/julia-letters/element.js"), 300);\n');
    const tops = () => tab.run(() => ({ defined: Boolean(customElements.get("julia-letters")),
      tops: [...document.querySelectorAll(".after")].map((after) => after.getBoundingClientRect().top) }));
    const moves = async (path) => {
      await tab.goto("about:blank");
      await tab.goto(at(path));
      const before = await tops();
      await tab.until(() => [...document.querySelectorAll("julia-letters")].every((host) =>
        host.shadowRoot?.querySelector("pre")?.dataset.second !== undefined));
      const after = await tops();
      return { early: !before.defined, moved: before.tops.map((top, i) => Math.abs(after.tops[i] - top)) };
    };
    const held = await moves(late(rule));
    const bare = await moves(late(""));
    check(rule && held.early && held.moved.every((by) => by <= 0.5) && bare.moved.every((by) => by > 50),
          `rendered on a server, the README's rule holds each element's room until it is defined: ` +
          `it moved the text under it by ${held.moved.map((by) => by.toFixed(1)).join(", ")} px ` +
          `(without it by ${bare.moved.map((by) => by.toFixed(0)).join(", ")} px)`);
  });

  await inCase("<julia-letters colours>: each letter in its step count's colour", async () => {
    // <julia-letters colours>: each letter in its step count's colour, at
    // least 8 colours, the text the same; without it, the text alone.
    await tab.goto(at(page("colours", ".column { width: 700px; }",
      `<div class="column"><julia-letters colours second="1797903812"></julia-letters>${element}</div>`)));
    await tab.until(() => [...document.querySelectorAll("julia-letters")].every((host) =>
      host.shadowRoot?.querySelector("pre")?.dataset.second !== undefined));
    const [inColour, plain] = await tab.run(() => [...document.querySelectorAll("julia-letters")].map((host) => {
      const pre = host.shadowRoot.querySelector("pre");
      return { spans: pre.children.length, text: pre.textContent,
               inks: new Set([...pre.querySelectorAll("span")].map((span) => getComputedStyle(span).color)).size };
    }));
    check(inColour.inks >= 8 && inColour.text === pictureOf(1797903812) && plain.spans === 0 && plain.text === expected,
          `<julia-letters colours>: ${inColour.inks} colours, the text the same; without it, the text alone`);
  });

  await inCase("printed on A4, no picture falls across a page break", async () => {
    if (tab.page?.pdf) {
      // Printed on A4, three pictures stacked: none falls across a page
      // break, as the printed text shows (pdftotext, page by page).
      const seconds = [1797903812, 1797903813, 1797903814];
      await tab.goto(at(page("printed", ".column { width: 700px; }", `<div class="column">${seconds.map((second, i) =>
        `<p>Picture ${i + 1}.</p><julia-letters second="${second}"></julia-letters>`).join("")}</div>`)));
      await tab.until(() => [...document.querySelectorAll("julia-letters")].every((host) =>
        host.shadowRoot?.querySelector("pre")?.dataset.second !== undefined));
      const pdf = join(site, "printed.pdf");
      writeFileSync(pdf, await tab.page.pdf({ format: "A4", printBackground: false }));
      // Each picture's rows, those no other picture has, and the pages they print on.
      const owner = new Map();
      seconds.forEach((second, i) => pictureOf(second).split("\n").map((row) => row.trim()).filter(Boolean)
        .forEach((row) => owner.set(row, owner.has(row) && owner.get(row) !== i ? -1 : i)));
      const pagesOf = seconds.map(() => new Set());
      execFileSync("pdftotext", ["-layout", pdf, "-"], { encoding: "utf8" }).split("\f").forEach((text, sheet) =>
        text.split("\n").forEach((line) => { if (owner.get(line.trim()) >= 0) pagesOf[owner.get(line.trim())].add(sheet + 1); }));
      const onPages = pagesOf.map((pages) => [...pages].join("+"));
      check(pagesOf.every((pages) => pages.size === 1) && new Set(onPages).size > 1,
            `printed on A4, no picture falls across a page break: the pictures on pages ${onPages.join(", ")}`);
    } else {
      leftOut("the pictures printed", "its driver prints no PDF");
    }
  });

  await inCase("a second set as a property before the definition, then changed and removed", async () => {
    // A second set as a property before the definition.
    await tab.goto(at("early.html"));
    const second = () => tab.run(() => document.getElementById("early").shadowRoot?.querySelector("pre")?.dataset.second);
    await tab.until(() => document.getElementById("early").shadowRoot?.querySelector("pre")?.dataset.second !== undefined);
    const [shadowed, own, text] = await tab.run(() => {
      const early = document.getElementById("early");
      return [document.documentElement.dataset.shadowed, Object.hasOwn(early, "second"),
              early.shadowRoot.querySelector("pre").textContent];
    });
    check(shadowed === "true" && !own && (await second()) === String(shown) && text === expected,
          `a second set as a property before the definition is drawn, and the accessor is the element's again`);
    await tab.run(() => { document.getElementById("early").second = 0; });
    await tab.until(() => document.getElementById("early").shadowRoot.querySelector("pre").dataset.second === "0");
    check((await tab.run(() => document.getElementById("early").shadowRoot.querySelector("pre").textContent)) === pictureOf(0),
          "a later assignment redraws");
    const first = Math.trunc(Date.now() / 1000);
    await tab.run(() => { document.getElementById("early").second = null; });
    await tab.until(() => document.getElementById("early").shadowRoot.querySelector("pre").dataset.second !== "0");
    const now = Number(await second());
    check(now >= first - 60 && (await tab.run(() => document.getElementById("early").hasAttribute("second"))) === false,
          `second = null removes the attribute: the picture of the second it was first shown in (${now})`);
  });
  await tab.close();
} finally {
  await engine.close();
  server.close();
}
finish();
