// The page's plain.js: the library's plain-JavaScript build, which the page
// loads only where WebAssembly cannot run, as a script of its own
// (julia-letters-plain.js) rather than a module, since a page from file://
// loads no module. A failed load is the library's refusal to draw, and the
// next call tries again.
export default (imports) => new Promise((resolve, reject) => {
  const script = document.createElement("script");
  script.src = "julia-letters-plain.js";
  script.onload = () => resolve(juliaLettersPlain.default(imports));
  script.onerror = () => {
    script.remove();
    reject(new Error("cannot load julia-letters-plain.js"));
  };
  document.head.appendChild(script);
});
