// Another site, for the tests of the npm package on other people's pages:
// a folder of its own with the package in its node_modules, as npm puts it
// there, served over http on 127.0.0.1 as /POLICY/PATH, each policy a
// Content-Security-Policy header of its own, and the pictures the program
// prints, to hold the pages' pictures to.
//
// site = makeSite(PACKAGE, prefix)   PACKAGE: the package's folder, or its .tgz
//   site.folder, site.installed (the package's folder in node_modules)
// server = await serve(folder, policies, refused, changed)
//   server.at(policy, path)  the address of path under policy
//   server.fetched           the paths fetched, which a test may empty
//   server.offline           while true, every connection is cut: no network
//   server.close()
// pictureOf(command, second)  the picture the command (PICTURES...) prints for the second's seed
// commandLine(usage, files)    the test's arguments, ENGINE first and then
//   files that must exist, as many as files says, or exit 2 saying usage
// checks(what)                 { check(ok, sentence), inCase(name, body), finish() }:
//   each group of checks a node:test case, below
// types                        the content type of each file ending the tests serve
import { execFileSync } from "node:child_process";
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, normalize, resolve } from "node:path";
import { test } from "node:test";
import { kinds } from "./engines.mjs";

export function commandLine(usage, files) {
  const args = process.argv.slice(2);
  if (!kinds.includes(args[0]) || args.length <= files + 1) {
    console.error(`usage: ${usage}`);
    process.exit(2);
  }
  for (const file of args.slice(1, files + 1)) {
    if (!existsSync(file)) {
      console.error(`no ${file}`);
      process.exit(2);
    }
  }
  return args;
}

// checks(what): a browser test's checks as node:test cases, run in order:
// inCase(name, body) runs body as the case NAME, and check(ok, sentence)
// within it is a test of the case, named by the sentence, which fails
// where ok is false; the case fails with each failed sentence. A case is
// a group of checks that opens what it needs, so that one runs alone by
// its name (node --test-name-pattern=NAME, or JULIA_BROWSER_CASE=NAME
// under CTest, a regular expression either way); the code between cases
// runs every time. A check outside a case is a fault of the test, and a
// case that checks nothing (its engine cannot) is left out. With
// JULIA_PAGE_TEST_FAIL_FAST (the mutation run, which needs only the first
// failure), a failed check ends its case and the cases after it are left
// out. finish() says how many cases passed, and fails where
// JULIA_BROWSER_CASE names none.
export function checks(what) {
  const failFast = Boolean(process.env.JULIA_PAGE_TEST_FAIL_FAST);
  const only = process.env.JULIA_BROWSER_CASE ? new RegExp(process.env.JULIA_BROWSER_CASE) : null;
  let current = null;
  let stopped = false;
  const counts = { passed: 0, failed: 0, run: 0 };
  return {
    check(ok, sentence) {
      if (!current) throw new Error(`a check outside any case: ${sentence}`);
      current.checks.push(current.context.test(sentence, () => {
        if (!ok) throw new Error(`FAIL: ${sentence}`);
      }));
      if (ok) return;
      current.failures.push(sentence);
      if (failFast) throw new Error(`stopped at the first failure: ${sentence}`);
    },
    async inCase(name, body) {
      const skip = stopped ? "a case before it failed" : only && !only.test(name) ? "another case asked for" : false;
      await test(name, { skip }, async (context) => {
        counts.run += 1;
        const state = { context, checks: [], failures: [] };
        current = state;
        try {
          await body();
        } catch (error) {
          // Under JULIA_PAGE_TEST_FAIL_FAST a failed check throws, and says so once.
          if (!(failFast && state.failures.length)) state.failures.push(`${error.stack || error}`);
        } finally {
          current = null;
          await Promise.all(state.checks);
        }
        const { failures } = state;
        if (failures.length) counts.failed += 1;
        else if (state.checks.length) counts.passed += 1;
        if (failures.length && failFast) stopped = true;
        if (failures.length) throw new Error(`${failures.length} failed:\n- ${failures.join("\n- ")}`);
        if (state.checks.length === 0) context.skip("nothing to check here");
      });
    },
    finish() {
      if (only && counts.run === 0) {
        console.log(`no case of ${what} matches ${only}`);
        process.exitCode = 1;
      }
      console.log(`${process.exitCode ? "FAILED" : "passed"}: ${what}: ${counts.passed} cases passed, ` +
                  `${counts.failed} failed`);
    },
  };
}

export function makeSite(packagePath, prefix) {
  const folder = mkdtempSync(join(tmpdir(), prefix));
  process.on("exit", () => rmSync(folder, { recursive: true, force: true }));
  const installed = join(folder, "node_modules", "julia-letters");
  if (packagePath.endsWith(".tgz")) {
    execFileSync("npm", ["install", "--offline", "--no-audit", "--no-fund", "--prefix", folder, resolve(packagePath)],
                 { stdio: "ignore" });
  } else {
    mkdirSync(installed, { recursive: true });
    cpSync(packagePath, installed, { recursive: true });
  }
  return { folder, installed };
}

// The content type of each kind of file the tests serve.
export const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
                ".json": "application/json", ".css": "text/css", ".svg": "image/svg+xml", ".png": "image/png",
                ".webmanifest": "application/manifest+json" };

// refused(policy, name): true where the server answers 404 for a file it
// has; changed(name, bytes): the bytes it serves for a file; cached(name):
// the caching headers it sends with it, as static servers do (none by
// default). A folder's own address serves its index.html.
export async function serve(folder, policies, refused = () => false, changed = (name, bytes) => bytes,
                            cached = () => ({})) {
  const fetched = [];
  const state = { offline: false };
  const server = createServer((request, response) => {
    if (state.offline) {
      request.socket.destroy();
      return;
    }
    const [, policy, path] = /^\/([^/]+)\/([^?#]*)/.exec(request.url) || [];
    const name = path === "" ? "index.html" : path;
    const file = normalize(join(folder, name || ""));
    if (!(policy in policies) || !file.startsWith(folder + "/") || !existsSync(file) || !extname(file) ||
        refused(policy, name)) {
      response.writeHead(404).end();
      return;
    }
    fetched.push(name);
    const headers = { "Content-Type": types[extname(file)] || "application/octet-stream", ...cached(name) };
    if (policies[policy]) headers["Content-Security-Policy"] = policies[policy];
    response.writeHead(200, headers).end(changed(name, readFileSync(file)));
  });
  await new Promise((listening) => server.listen(0, "127.0.0.1", listening));
  return {
    at: (policy, path) => `http://127.0.0.1:${server.address().port}/${policy}/${path}`,
    fetched,
    get offline() { return state.offline; },
    set offline(cut) {
      state.offline = cut;
      if (cut) server.closeAllConnections();
    },
    close: () => server.close(),
  };
}

const seed = (second) => ((second % 2 ** 32) + 2 ** 32) % 2 ** 32;
export function pictureOf(command, second) {
  const text = execFileSync(command[0], [...command.slice(1), String(seed(second))], { encoding: "latin1" });
  return text.replace(/\r/g, "");
}
