// require("julia-letters/preact"): the element's definition, as
// require("julia-letters/element") gives it, with its JSX types for Preact
// as import has them (a path, which TypeScript before 5.3 reads here).
/// <reference path="./preact.d.ts" />
import defined = require("./element.cjs");
export = defined;
