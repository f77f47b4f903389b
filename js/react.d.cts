// require("julia-letters/react"): the element's definition, as
// require("julia-letters/element") gives it, with its JSX types for React
// as import has them (a path, which TypeScript before 5.3 reads here).
/// <reference path="./react.d.ts" />
import defined = require("./element.cjs");
export = defined;
