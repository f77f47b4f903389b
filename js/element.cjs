// require("julia-letters/element"): the element defined by the same module
// as import gives, loaded at once; the export is a Promise that settles
// once <julia-letters> is defined.
"use strict";
module.exports = import("./element.js").then(() => undefined);
