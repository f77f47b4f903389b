/**
 * import "julia-letters/preact": defines <julia-letters>, as
 * julia-letters/element does, and types it for Preact's JSX. Preact calls
 * `onLoad` or `onload` when the picture is drawn, and `onError` or
 * `onerror` where nothing can draw one.
 */
import type { JSX } from "preact";
import type { JuliaLettersElement } from "./element.js";
export * from "./element.js";

export type JuliaLettersProps = JSX.HTMLAttributes<JuliaLettersElement> & {
  /** The second whose picture is drawn; without it, the picture of now. */
  second?: number | string | null;
  /** Each letter in the colour of its step count. */
  colours?: boolean;
  /** Called when the picture is drawn. */
  onload?: (event: Event) => void;
  /** Called where nothing can draw the picture. */
  onerror?: (event: Event) => void;
};

declare module "preact" {
  namespace JSX {
    interface IntrinsicElements {
      "julia-letters": JuliaLettersProps;
    }
  }
}
