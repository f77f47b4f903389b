// The three browser engines behind the same few calls, for page_test.mjs
// and the page benchmark: Chromium and Firefox driven by puppeteer-core,
// WebKit (WebKitGTK's MiniBrowser) by selenium-webdriver through
// WebKitWebDriver, under an Xvfb display of its own. Each is the machine's
// own browser; none is downloaded.
//
// engine = await launch(kind, browserProgram, { noWasm })
//   engine.tab()  a fresh tab (in WebKit, a fresh session and window):
//     goto(url), run(fn, ...args), until(fn, ...args), click(selector),
//     key(name, modifiers) (modifiers: names such as "Shift" held down),
//     size(width, height, zoom) (the page's width it got), back(),
//     screenshot(selector, path),
//     clipboard(), colorScheme(light|dark), installabilityErrors(),
//     close(); tab.seen holds what the page printed in its
//     console, threw and failed to load, or is null where the driver cannot
//     tell (WebKit)
//   engine.can    what this engine's driver can do beyond that
//   engine.close()
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, mkdirSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { delimiter, join } from "node:path";
import puppeteer from "puppeteer-core";
import { Builder, By, Key } from "selenium-webdriver";

export const kinds = ["chromium", "firefox", "webkit"];
const wait = (milliseconds) => new Promise((done) => setTimeout(done, milliseconds));

// A program on PATH, or null.
export function onPath(name) {
  for (const folder of (process.env.PATH || "").split(delimiter)) {
    if (folder && existsSync(join(folder, name))) return join(folder, name);
  }
  return null;
}

// How long a wait for the page may take: a draw takes well under a second,
// and a page that never draws fails the test this long after.
const patience = 30000;

// until(check, what): polls check() until it is true, for patience at most.
async function poll(check, what) {
  const end = Date.now() + patience;
  for (;;) {
    if (await check()) return;
    if (Date.now() > end) throw new Error(`waited ${patience / 1000} s for ${what}`);
    await wait(20);
  }
}

export async function launch(kind, executablePath, { noWasm = false } = {}) {
  if (kind === "webkit") return launchWebKit(executablePath, { noWasm });
  // A profile of the run's own, and none of the browser's own connections:
  // this machine's network is closed. Scrollbars as on a desktop with a
  // mouse: classic ones, that take room beside the page.
  const profile = mkdtempSync(join(tmpdir(), "julia-page-test-"));
  // The profile goes with the run, also one that a signal ends.
  const removeProfile = () => rmSync(profile, { recursive: true, force: true });
  process.on("exit", removeProfile);
  // The browser's own temporary files in the profile too, which goes with the run.
  const options = { executablePath, headless: true, userDataDir: profile, env: { ...process.env, TMPDIR: profile } };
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
                                  "widget.gtk.overlay-scrollbars.enabled": false, "ui.useOverlayScrollbars": 0,
                                  // The test reads back what the page put on the clipboard.
                                  "dom.events.testing.asyncClipboard": true };
    if (noWasm) options.extraPrefsFirefox["javascript.options.wasm"] = false;
  }
  const browser = await puppeteer.launch(options);
  return {
    kind,
    can: { console: true, zoom: true, accessibility: kind === "chromium", forcedColors: kind === "chromium",
           print: kind === "chromium", readClipboard: true, touch: kind === "chromium",
           colorScheme: kind === "chromium", layoutShifts: kind === "chromium", installability: kind === "chromium" },
    async tab() {
      const page = await browser.newPage();
      const seen = { console: [], thrown: [], failed: [], urls: [] };
      page.on("console", (message) => {
        if (["error", "warn", "warning"].includes(message.type())) seen.console.push(message.text());
      });
      page.on("pageerror", (error) => seen.thrown.push(String(error)));
      page.on("request", (request) => seen.urls.push(request.url()));
      page.on("requestfailed", (request) => seen.failed.push(request.url()));
      page.on("response", (response) => { if (response.status() >= 400) seen.failed.push(response.url()); });
      const run = (fn, ...args) => page.evaluate(fn, ...args);
      return {
        seen,
        page,
        goto: (url) => page.goto(url, { waitUntil: "load" }),
        run,
        until: (fn, ...args) => page.waitForFunction(fn, { timeout: patience }, ...args),
        click: (selector) => page.click(selector),
        async key(name, modifiers = []) {
          for (const modifier of modifiers) await page.keyboard.down(modifier);
          await page.keyboard.press(name);
          for (const modifier of [...modifiers].reverse()) await page.keyboard.up(modifier);
        },
        async size(width, height, zoom = 1) {
          await page.setViewport({ width, height, deviceScaleFactor: zoom });
          return width;
        },
        // Firefox's driver goes back but does not say when it has.
        async back() {
          const before = await run(() => location.href);
          await run(() => { setTimeout(() => history.back()); });
          await poll(() => run(() => location.href).then((href) => href !== before, () => false),
                     "the tab to go back");
        },
        screenshot: async (selector, path) => (await page.$(selector)).screenshot({ path }),
        async clipboard() {
          if (kind === "chromium") {
            const origin = await run(() => location.origin);
            if (origin !== "null") {
              await browser.defaultBrowserContext().overridePermissions(origin, ["clipboard-read",
                                                                                 "clipboard-sanitized-write"]);
            }
          }
          return run(() => navigator.clipboard.readText());
        },
        colorScheme: (scheme) => page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]),
        async installabilityErrors() {
          const cdp = await page.createCDPSession();
          const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
          await cdp.detach();
          return installabilityErrors;
        },
        close: () => page.close(),
      };
    },
    async close() {
      await browser.close();
      process.off("exit", removeProfile);
      removeProfile();
    },
  };
}

// A free port on 127.0.0.1, for a server that is started next.
async function freePort() {
  const server = createServer();
  await new Promise((listening) => server.listen(0, "127.0.0.1", listening));
  const { port } = server.address();
  await new Promise((closed) => server.close(closed));
  return port;
}

// WebKit: an X display of the run's own, WebKitWebDriver on a free port,
// and a session for each tab. GTK's classic scrollbars, from a settings
// file of the run's own; WebAssembly turned off through JavaScriptCore's
// own option. With no window manager, the window under the pointer has the
// keyboard's focus: each window is centred on the screen, where the pointer
// starts.
const screen = { width: 2700, height: 1700 };
async function launchWebKit(executablePath, { noWasm }) {
  const xvfb = onPath("Xvfb");
  const webDriver = onPath("WebKitWebDriver");
  if (!xvfb || !webDriver) throw new Error("WebKit needs Xvfb and WebKitWebDriver on PATH");
  const home = mkdtempSync(join(tmpdir(), "julia-page-test-webkit-"));
  mkdirSync(join(home, "gtk-3.0"));
  writeFileSync(join(home, "gtk-3.0", "settings.ini"), "[Settings]\ngtk-overlay-scrolling=false\n");
  const children = [];
  // The display, the driver and the settings end with the run, also one
  // that is stopped.
  const end = () => {
    children.forEach((child) => child.kill());
    rmSync(home, { recursive: true, force: true });
  };
  process.on("exit", end);
  for (const signal of ["SIGINT", "SIGTERM"]) process.once(signal, () => process.exit(1));
  // Xvfb picks a free display itself and writes its number.
  const display = await new Promise((resolve, reject) => {
    const child = spawn(xvfb, ["-displayfd", "1", "-screen", "0", `${screen.width}x${screen.height}x24`, "-nolisten", "tcp"],
                        { stdio: ["ignore", "pipe", "ignore"] });
    children.push(child);
    let said = "";
    child.stdout.on("data", (data) => {
      said += data;
      if (said.includes("\n")) resolve(":" + said.trim());
    });
    child.on("exit", () => reject(new Error("Xvfb ended before it named its display")));
  });
  // GSettings in memory: dconf would write its cache into the home, also
  // after a stopped run has removed it.
  const env = { ...process.env, DISPLAY: display, XDG_CONFIG_HOME: home, XDG_CACHE_HOME: join(home, "cache"),
                XDG_DATA_HOME: join(home, "data"), GSETTINGS_BACKEND: "memory" };
  if (noWasm) env.JSC_useWasm = "false";
  const port = await freePort();
  const driver = spawn(webDriver, [`--port=${port}`, "--host=127.0.0.1"], { env, stdio: "ignore" });
  children.push(driver);
  const server = `http://127.0.0.1:${port}`;
  await poll(async () => {
    try {
      return (await fetch(server + "/status")).ok;
    } catch (notYet) {
      return false;
    }
  }, "WebKitWebDriver to listen");
  const capabilities = { browserName: "MiniBrowser",
                         "webkitgtk:browserOptions": { binary: executablePath, args: ["--automation"] } };
  // A closed tab's session, its window left on a blank page, serves the
  // next tab: each session starts a browser of its own, which takes longer
  // than most checks. Every check loads its page afresh.
  const sessions = new Set();
  const idle = [];
  return {
    kind: "webkit",
    can: { console: false, zoom: false, accessibility: false, forcedColors: false, print: false,
           readClipboard: false, touch: false, colorScheme: false, layoutShifts: false, installability: false },
    async tab() {
      const session = idle.pop() || await new Builder().usingServer(server).withCapabilities(capabilities).build();
      sessions.add(session);
      const place = (width, height) => session.manage().window().setRect({
        x: Math.round((screen.width - width) / 2), y: Math.round((screen.height - height) / 2), width, height });
      await place(1024, 768);
      // A function and its arguments, run in the page; its promise awaited.
      const run = (fn, ...args) => session.executeAsyncScript(
        `const done = arguments[arguments.length - 1];
         Promise.resolve((${fn}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
           .then((value) => done({ value }), (error) => done({ error: String(error) }));`, ...args)
        .then((result) => {
          if (result && "error" in result) throw new Error(result.error);
          return result && result.value;
        });
      return {
        seen: null,
        goto: (url) => session.get(url),
        run,
        until: (fn, ...args) => poll(() => run(fn, ...args), `${fn} in the page`),
        click: async (selector) => (await session.findElement(By.css(selector))).click(),
        async key(name, modifiers = []) {
          const keys = { ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT, Tab: Key.TAB, Alt: Key.ALT,
                         Control: Key.CONTROL, Meta: Key.META, Shift: Key.SHIFT };
          let actions = session.actions();
          for (const modifier of modifiers) actions = actions.keyDown(keys[modifier]);
          actions = actions.sendKeys(keys[name] || name);
          for (const modifier of [...modifiers].reverse()) actions = actions.keyUp(keys[modifier]);
          await actions.perform();
        },
        // The window's size for a page of WIDTH, or the nearest the window
        // can take (MiniBrowser's are 447 px at least); returns the page's
        // width. No zoom: the driver has none.
        async size(width, height, zoom = 1) {
          if (zoom !== 1) throw new Error("WebKit's driver cannot zoom");
          let window = width;
          let inner = 0;
          for (let tries = 0; tries < 4 && inner !== width; ++tries) {
            await place(window, height);
            const before = inner;
            inner = await run(() => innerWidth);
            if (inner === before) break;
            window = Math.max(1, Math.min(screen.width, window + width - inner));
          }
          return inner;
        },
        back: () => session.navigate().back(),
        screenshot: async (selector, path) =>
          writeFileSync(path, await (await session.findElement(By.css(selector))).takeScreenshot(), "base64"),
        clipboard: () => { throw new Error("WebKit's driver cannot read the clipboard"); },
        async close() {
          await session.get("about:blank");
          idle.push(session);
        },
      };
    },
    async close() {
      for (const session of sessions) await session.quit().catch(() => {});
      for (const child of children.reverse()) child.kill();
      await wait(100);
      process.off("exit", end);
      rmSync(home, { recursive: true, force: true });
    },
  };
}
