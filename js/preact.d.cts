// require("julia-letters/preact"): the element's definition, as
// require("julia-letters/element") gives it, with its JSX types for Preact
// as import has them.
import type {} from "./preact.js" with { "resolution-mode": "import" };
import defined = require("./element.cjs");
export = defined;
