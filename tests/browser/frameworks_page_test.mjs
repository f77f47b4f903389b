// The element as React and Preact render it, in a real browser: the npm
// package README's own examples, one for each framework, bundled by esbuild
// into a page of another site's making under a strict
// Content-Security-Policy, each draws the picture of its second, byte for
// byte the program's, calls its onload prop, and draws the next second's
// when its state changes. And a page rendered on a server: React's
// renderToString in this process, where there is no DOM and the element's
// module was imported first, as a framework's server render does; the page
// with the tag in its HTML is upgraded in the browser.
// Usage: node frameworks_page_test.mjs chromium|firefox|webkit BROWSER PACKAGE PICTURES...
//   PACKAGE     the package's folder, or its .tgz file
//   PICTURES... a command that prints the pictures of the seeds appended to it
import { readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import esbuild from "esbuild";
import { createElement } from "react";
import { renderToString } from "react-dom/server";
import { launch } from "./engines.mjs";
import { checks, commandLine, makeSite, pictureOf as printed, serve } from "./site.mjs";

const [kind, executablePath, packagePath, ...pictures] =
  commandLine("node frameworks_page_test.mjs chromium|firefox|webkit BROWSER PACKAGE PICTURES...", 2);
const { check, inCase, finish } = checks(`the element in React and Preact in ${kind}`);
const pictureOf = (second) => printed(pictures, second);

const { folder: site, installed } = makeSite(packagePath, "julia-frameworks-page-");
const readme = readFileSync(join(installed, "README.md"), "utf8");
const examples = [...readme.matchAll(/^```tsx\n([^]*?)^```$/gm)].map(([, code]) => code);
const frameworks = {
  react: { example: examples.find((code) => /from "react"/.test(code)),
           mount: 'import { createRoot } from "react-dom/client";\ncreateRoot(root).render(<Picture />);' },
  preact: { example: examples.find((code) => /from "preact\//.test(code)),
            mount: 'import { render } from "preact";\nrender(<Picture />, root);' },
};
const page = (script, body = '<div id="root"></div>') => `<!DOCTYPE html><html lang="en"><head><meta charset="utf-8">
<title>A site's page</title></head><body>${body}<script type="module" src="${script}"></script></body></html>`;
// React, Preact and their JSX runtimes come from the tests' own modules.
const modules = join(dirname(fileURLToPath(import.meta.url)), "node_modules");
for (const [name, { example, mount }] of Object.entries(frameworks)) {
  if (!example) throw new Error(`the package's README has no example for ${name}`);
  writeFileSync(join(site, `${name}-example.tsx`), example);
  writeFileSync(join(site, `${name}-mount.tsx`),
                `import { Picture } from "./${name}-example.tsx";\nconst root = document.getElementById("root")!;\n${mount}\n`);
  await esbuild.build({ entryPoints: [join(site, `${name}-mount.tsx`)], bundle: true, format: "esm", platform: "browser",
                        jsx: "automatic", jsxImportSource: name, nodePaths: [modules], outfile: join(site, `${name}.js`),
                        define: { "process.env.NODE_ENV": '"production"' }, logLevel: "silent", absWorkingDir: site });
  writeFileSync(join(site, `${name}.html`), page(`${name}.js`));
}

// The server's render: no DOM here, and the element's module imported first.
await inCase("imported where there is no DOM, the element's module defines nothing", async () => {
  await import(pathToFileURL(join(installed, "element.js")));
  check(typeof globalThis.customElements === "undefined" && typeof globalThis.HTMLElement === "undefined",
        "the element's module imported where there is no DOM defines nothing");
});
const rendered = renderToString(createElement("julia-letters", { id: "served", second: 1797903812 }));
writeFileSync(join(site, "served.html"), page("node_modules/julia-letters/element.js", rendered));

const server = await serve(site, { strict: "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'" });
const engine = await launch(kind, executablePath);
try {
  const tab = await engine.tab();
  const state = () => tab.run(() => {
    const host = document.querySelector("julia-letters");
    const pre = host?.shadowRoot?.querySelector("pre");
    return { second: pre?.dataset.second, text: pre?.textContent, caption: document.querySelector("figcaption")?.textContent };
  });
  for (const name of Object.keys(frameworks)) {
    await inCase(`${name}: the README's example draws, and draws again as its state changes`, async () => {
      await tab.goto(server.at("strict", `${name}.html`));
      await tab.until(() => /second \d+$/.test(document.querySelector("figcaption")?.textContent ?? ""));
      let got = await state();
      check(got.second === "1797903812" && got.text === pictureOf(1797903812) &&
            got.caption === "The picture of second 1797903812",
            `${name}: the README's example draws second 1797903812 and its onload prop is called (${got.caption})`);
      await tab.click("button");
      await tab.until(() => /1797903813$/.test(document.querySelector("figcaption").textContent));
      got = await state();
      check(got.second === "1797903813" && got.text === pictureOf(1797903813),
            `${name}: its state changed, it draws the next second's picture and its onload prop is called again`);
    });
  }
  await inCase("a page React rendered on a server is upgraded", async () => {
    await tab.goto(server.at("strict", "served.html"));
    await tab.until(() => document.getElementById("served").shadowRoot?.querySelector("pre")?.dataset.second !== undefined);
    const got = await state();
    check(/^<julia-letters id="served" second="1797903812"><\/julia-letters>$/.test(rendered) &&
          got.second === "1797903812" && got.text === pictureOf(1797903812),
          `a page React rendered on a server is upgraded: ${rendered}`);
  });
  await tab.close();
} finally {
  await engine.close();
  server.close();
}
finish();
