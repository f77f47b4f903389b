// <julia-letters second="1797903812"></julia-letters>: the picture of a
// second on anyone's page, drawn by the library as selectable text and
// named for assistive technology with its second and UTC time. Without the
// attribute, the picture of the second it is first shown in; a second
// attribute that names no second shows the picture of now, and says so.
// It redraws when the attribute or the property changes, keeps all 79
// columns inside its own box, and needs no style or script of the page's:
// its style is its own, in its shadow root, so a page's strict
// Content-Security-Policy lets it be, and no text style the page passes
// down changes its picture. Importing this module defines the element,
// once, where there is a DOM; where there is none (a server's render,
// Node.js, Bun, Deno) it defines nothing and does nothing.
import { currentSecond, firstSecond, lastSecond, picture } from "./index.js";
import { colourStyle, fit, secondIn, showPicture } from "./box.js";

// The host is as wide as the picture at its largest (79 columns of a 1rem
// font take 47.4rem, a little more in some fonts) where it has the room,
// and shrinks from there, in any layout: a flex row, an inline-block, a
// table cell, absolutely positioned. Its width comes from the sizer, whose
// 97 half-rem pieces can wrap: 48.5rem at most, half a rem at least; the
// picture's own box is a container, so that its letters take their size
// from the width the host got, and contributes no width of its own.
// Inside, every property starts from its initial value, so that no text
// style of the page's (direction, spacing, indent, transform, writing
// mode, white space, font variants, a reader's own spacing) reaches the
// picture; only the colour and what shows or hides it are the page's. Its
// lines' height is the picture's from the start, whatever its font ends up.
const style = `
:host { display: block; writing-mode: horizontal-tb; break-inside: avoid; }
:host([hidden]) { display: none; }
div { all: initial; display: block; direction: ltr; unicode-bidi: isolate; color: inherit; visibility: inherit;
      cursor: inherit; pointer-events: inherit; color-scheme: inherit; print-color-adjust: inherit;
      -webkit-text-size-adjust: none; text-size-adjust: none; }
.sizer { height: 0; overflow: hidden; }
.sizer i { display: inline-block; width: 0.5rem; }
.frame { container-type: inline-size; }
pre { --size: min(1rem, 100cqi / 48.5); margin: 0; overflow: hidden; white-space: pre;
      font-family: ui-monospace, "DejaVu Sans Mono", Menlo, Consolas, monospace; font-size: var(--size);
      line-height: calc(1.15 * var(--size)); height: calc(24 * 1.15 * var(--size)); }
p { margin: 0.5em 0 0; font: 0.875rem / 1.4 system-ui, sans-serif; }
p[hidden] { display: none; }
` + colourStyle("pre");
let sheet = null;

// Where there is no DOM, the class stands on a stand-in, so that importing
// this module neither throws nor defines anything.
const Element = globalThis.HTMLElement ?? class {};

export class JuliaLettersElement extends Element {
  static observedAttributes = ["second", "colours"];
  #box;
  #note;
  #first = null;
  #drawing = 0;
  #width = -1;

  constructor() {
    super();
    const root = this.attachShadow({ mode: "open" });
    sheet ??= new CSSStyleSheet();
    if (!sheet.cssRules.length) sheet.replaceSync(style);
    root.adoptedStyleSheets = [sheet];
    const sizer = document.createElement("div");
    sizer.className = "sizer";
    sizer.setAttribute("aria-hidden", "true");
    sizer.append(...Array.from({ length: 97 }, () => document.createElement("i")));
    const frame = document.createElement("div");
    frame.className = "frame";
    this.#box = document.createElement("pre");
    this.#box.setAttribute("role", "img");
    this.#box.setAttribute("aria-label", "A Julia set drawn in letters");
    this.#note = document.createElement("p");
    this.#note.hidden = true;
    frame.append(this.#box, this.#note);
    root.append(sizer, frame);
    // A second set as a property before the element was defined stands on
    // the element itself, hiding the accessor: it is taken over.
    if (Object.hasOwn(this, "second")) {
      const wanted = this.second;
      delete this.second;
      this.second = wanted;
    }
    // Fitted again when its own width changes, not its height.
    new ResizeObserver(([entry]) => {
      const width = Math.round(entry.contentRect.width);
      if (width === this.#width) return;
      this.#width = width;
      if (this.#box.textContent) fit(this.#box);
    }).observe(this);
  }

  // The second drawn: the attribute's, or the second it was first shown
  // in; null where the attribute names none it can show.
  get second() {
    const wanted = this.getAttribute("second");
    if (wanted === null) return this.#first;
    const second = secondIn(wanted.trim());
    return second !== null && second >= firstSecond && second <= lastSecond ? second : null;
  }

  // A second as the attribute has it; null or undefined removes the
  // attribute, as a framework does when the prop goes.
  set second(value) {
    if (value === null || value === undefined) this.removeAttribute("second");
    else this.setAttribute("second", String(value));
  }

  connectedCallback() {
    this.#first ??= currentSecond();
    this.#draw();
  }

  attributeChangedCallback() {
    if (this.isConnected) this.#draw();
  }

  async #draw() {
    const ticket = ++this.#drawing;
    let second = this.second;
    let why = "";
    if (second === null) {
      second = currentSecond();
      why = "Its second named no second it can show (a whole number from " + firstSecond + " to " + lastSecond +
            "), so this is the picture of now.";
    }
    let text;
    try {
      text = await picture(second);
    } catch (cannot) {
      if (ticket !== this.#drawing) return;
      this.#box.textContent = "";
      this.#show("This picture could not be drawn here: neither its WebAssembly nor its plain JavaScript could run.");
      this.dispatchEvent(new Event("error"));
      return;
    }
    // A later change of the attribute has its own drawing.
    if (ticket !== this.#drawing) return;
    showPicture(this.#box, second, text, this.hasAttribute("colours"));
    this.#box.dataset.second = String(second);
    this.#show(why);
    this.dispatchEvent(new Event("load"));
  }

  #show(sentence) {
    this.#note.textContent = sentence;
    this.#note.hidden = !sentence;
  }
}

if (globalThis.customElements && !customElements.get("julia-letters")) {
  customElements.define("julia-letters", JuliaLettersElement);
}
