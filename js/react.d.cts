// require("julia-letters/react"): the element's definition, as
// require("julia-letters/element") gives it, with its JSX types for React
// as import has them.
import type {} from "./react.js" with { "resolution-mode": "import" };
import defined = require("./element.cjs");
export = defined;
