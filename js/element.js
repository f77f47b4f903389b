// <julia-letters second="1797903812"></julia-letters>: the picture of a
// second on anyone's page, drawn by the library as selectable text and
// named for assistive technology with its second and UTC time. Without the
// attribute, the picture of the second it is first shown in; a second
// attribute that names no second shows the picture of now, and says so.
// It redraws when the attribute changes, keeps all 79 columns inside its
// own box, and needs no style or script of the page's: its style is its
// own, in its shadow root, so a page's strict Content-Security-Policy lets
// it be. Importing this module defines the element, once.
import { currentSecond, firstSecond, lastSecond, picture } from "./index.js";
import { fit, secondIn, showPicture } from "./box.js";

const style = `
:host { display: block; container-type: inline-size; }
:host([hidden]) { display: none; }
pre { margin: 0; overflow: hidden;
      font: min(1rem, calc(100cqi / 48.5)) / 1.15 ui-monospace, "DejaVu Sans Mono", Menlo, Consolas, monospace; }
p { margin: 0.5em 0 0; font: 0.875rem / 1.4 system-ui, sans-serif; }
p[hidden] { display: none; }
`;
let sheet = null;

export class JuliaLettersElement extends HTMLElement {
  static observedAttributes = ["second"];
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
    this.#box = document.createElement("pre");
    this.#box.setAttribute("role", "img");
    this.#box.setAttribute("aria-label", "A Julia set drawn in letters");
    this.#note = document.createElement("p");
    this.#note.hidden = true;
    root.append(this.#box, this.#note);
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

  set second(value) {
    this.setAttribute("second", String(value));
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
    showPicture(this.#box, second, text);
    this.#box.dataset.second = String(second);
    this.#show(why);
    this.dispatchEvent(new Event("load"));
  }

  #show(sentence) {
    this.#note.textContent = sentence;
    this.#note.hidden = !sentence;
  }
}

if (!customElements.get("julia-letters")) customElements.define("julia-letters", JuliaLettersElement);
