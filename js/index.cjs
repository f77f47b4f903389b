// julia-letters for require(): picture(second), from the same module as
// import gives, loaded at the first call, so that both share one program
// and its one choice between WebAssembly and plain JavaScript.
"use strict";
exports.picture = (second) => import("./index.js").then((module) => module.picture(second));
