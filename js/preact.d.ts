/**
 * import "julia-letters/preact": defines <julia-letters>, as
 * julia-letters/element does, and types it for Preact's JSX. Preact calls
 * `onLoad` or `onload` when the picture is drawn, and `onError` or
 * `onerror` where nothing can draw one.
 */
import type { HTMLAttributes, JSX } from "preact";
import type { JuliaLettersElement } from "./element.js";
export * from "./element.js";

/**
 * An element's own attributes: Preact 10 names them JSX.HTMLAttributes, 10.28
 * and later name them HTMLAttributes too, and Preact 11 only so.
 */
type ElementAttributes<Element extends EventTarget> =
  [keyof HTMLAttributes<Element>] extends [never] ? JSX.HTMLAttributes<Element> : HTMLAttributes<Element>;

export type JuliaLettersProps = ElementAttributes<JuliaLettersElement> & {
  /** The second whose picture is drawn; without it, the picture of now. */
  second?: number | string | null;
  /** Each letter in the colour of its step count. */
  colours?: boolean;
  /** Called when the picture is drawn. */
  onload?: (event: Event) => void;
  /** Called where nothing can draw the picture. */
  onerror?: (event: Event) => void;
};

// Each name declared where a version lacks it, empty, so that both resolve in
// every version; where a version has it, nothing is added.
declare module "preact" {
  interface HTMLAttributes<RefType extends EventTarget = EventTarget> {}
  namespace JSX {
    interface HTMLAttributes<RefType extends EventTarget = EventTarget> {}
    interface IntrinsicElements {
      "julia-letters": JuliaLettersProps;
    }
  }
}
