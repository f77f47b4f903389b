#!/usr/bin/env node
// julia-letters under Node.js, Bun and Deno: prints the picture of the
// clock's second, as the program does. Each line goes straight to
// descriptor 1, whole before the next (a write that takes only part of a
// line is followed by one for the rest, and a slow reader makes it wait),
// and nothing is written after the first write that fails, so what arrives
// is always the picture's beginning; the exit status is 0 all the same.
// Where no build of the program can run, one line on standard error says
// why, and the exit status is 1.
import { writeSync } from "node:fs";

// Each line of text, whole; false from the first that cannot be written.
function writeLines(text) {
  const encoder = new TextEncoder();
  for (const line of text.match(/[^\n]*\n/g)) {
    const bytes = encoder.encode(line);
    try {
      for (let written = 0; written < bytes.length;) {
        const taken = writeSync(1, bytes, written, bytes.length - written);
        if (!(taken > 0)) return false;
        written += taken;
      }
    } catch (failed) {
      return false;
    }
  }
  return true;
}

try {
  // Imported here, so that a package without it says so in one line.
  const { currentSecond, picture } = await import("./index.js");
  writeLines(await picture(currentSecond()));
} catch (error) {
  process.stderr.write("julia-letters: cannot draw the picture: " +
                       String(error && error.message ? error.message : error).split("\n")[0] + "\n");
  process.exitCode = 1;
}
