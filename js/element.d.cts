// The element's type, for the tag's name as import has it; a path, not an
// import, since TypeScript before 5.3 reads no import of an ES module here.
/// <reference path="./element.d.ts" />
/** Settles once <julia-letters> is defined (the element is julia-letters/element's, from import). */
declare const defined: Promise<void>;
export = defined;
