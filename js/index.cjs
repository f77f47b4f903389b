// julia-letters for require(): picture(second), from the same module as
// import gives, loaded at the first call, so that both share one program
// and its one choice between WebAssembly and plain JavaScript; and the
// seconds and the clock as index.js has them, at once, since require
// cannot wait for a module (the library's test holds them to index.js's).
"use strict";
exports.picture = (second) => import("./index.js").then((module) => module.picture(second));
exports.firstSecond = -8640000000000;
exports.lastSecond = 8640000000000;
exports.currentSecond = () => Math.trunc(Date.now() / 1000);
