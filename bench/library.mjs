// Warm calls of the library's picture(second) against a straightforward
// JavaScript port of the same rules (js_port.mjs), which is what a user
// would write instead: in one run, in Node.js and in Chromium, the two
// alternating in rounds of 500 seconds, the ratio of their medians. Both
// draw the same pictures, which it checks first.
// Usage: node bench/library.mjs PACKAGE [CHROMIUM]
//   PACKAGE   the package's folder (a WebAssembly build's js/)
//   CHROMIUM  the browser's program; without it, Node.js only
import { createServer } from "node:http";
import { readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

const [packageFolder, chromium] = process.argv.slice(2);
if (!packageFolder) {
  console.error("usage: node bench/library.mjs PACKAGE [CHROMIUM]");
  process.exit(2);
}
const here = new URL(".", import.meta.url).pathname;

// The measurement itself, as text, so that Node.js and the page run the same code.
async function measure(picture, picturePort) {
  const seeds = Array.from({ length: 500 }, (_, i) => (i * 2654435761) % 4294967296);
  for (const second of seeds.slice(0, 100)) {
    if (await picture(second) !== picturePort(second)) throw new Error(`second ${second}: another picture`);
  }
  const library = [];
  const port = [];
  for (let round = 0; round < 12; ++round) {
    let start = performance.now();
    for (const second of seeds) await picture(second);
    library.push((performance.now() - start) / seeds.length);
    start = performance.now();
    for (const second of seeds) picturePort(second);
    port.push((performance.now() - start) / seeds.length);
  }
  const median = (values) => values.sort((a, b) => a - b)[values.length >> 1];
  return { library: median(library) * 1000, port: median(port) * 1000 };
}
const report = (where, { library, port }) =>
  console.log(`${where}: a warm call ${library.toFixed(1)} µs, the port's ${port.toFixed(1)} µs: ${(library / port).toFixed(2)} ×`);

const { picture } = await import(pathToFileURL(join(resolve(packageFolder), "index.js")).href);
const { picturePort } = await import(pathToFileURL(join(here, "js_port.mjs")).href);
report(`Node.js ${process.version}`, await measure(picture, picturePort));

if (chromium) {
  const { launch } = await import(pathToFileURL(join(here, "../tests/browser/engines.mjs")).href);
  const files = { "/": resolve(packageFolder), "/bench/": here };
  const server = createServer((request, response) => {
    const [prefix, folder] = Object.entries(files).find(([start]) => request.url.startsWith(start) && start !== "/") ||
      ["/", files["/"]];
    const name = request.url.slice(prefix.length) || "index.html";
    if (name === "index.html") {
      response.writeHead(200, { "Content-Type": "text/html" }).end("<!DOCTYPE html><title>bench</title>");
      return;
    }
    let body;
    try {
      body = readFileSync(join(folder, name));
    } catch (missing) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": "text/javascript" }).end(body);
  });
  await new Promise((listening) => server.listen(0, "127.0.0.1", listening));
  const engine = await launch("chromium", chromium);
  try {
    const tab = await engine.tab();
    await tab.goto(`http://127.0.0.1:${server.address().port}/index.html`);
    const result = await tab.run(new Function(`return (async () => {
      const { picture } = await import("/index.js");
      const { picturePort } = await import("/bench/js_port.mjs");
      return (${measure.toString()})(picture, picturePort);
    })();`));
    report("Chromium", result);
    await tab.close();
  } finally {
    await engine.close();
    server.close();
  }
}
