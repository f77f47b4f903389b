/**
 * <julia-letters second="1797903812"></julia-letters>: the picture of a
 * second as selectable text. Without the attribute, the picture of the
 * second the element was first shown in. It fires "load" when it has drawn
 * a picture and "error" where nothing can draw one. Where there is no DOM,
 * importing it defines nothing.
 */
export declare class JuliaLettersElement extends HTMLElement {
  static readonly observedAttributes: string[];
  /** The second drawn, or null while the attribute names none. */
  get second(): number | null;
  /** Sets the attribute; null or undefined removes it (the picture of now). */
  set second(value: number | string | null | undefined);
  connectedCallback(): void;
  attributeChangedCallback(): void;
}

declare global {
  interface HTMLElementTagNameMap {
    "julia-letters": JuliaLettersElement;
  }
}
