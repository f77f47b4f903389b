/**
 * import "julia-letters/react": defines <julia-letters>, as
 * julia-letters/element does, and types it for React's JSX. React calls
 * `onload` (all lower case) when the picture is drawn and `onerror` where
 * nothing can draw one; it never calls `onLoad` or `onError` on a custom
 * element, so those are refused.
 */
import type { HTMLAttributes, RefAttributes } from "react";
import type { JuliaLettersElement } from "./element.js";
export * from "./element.js";

export type JuliaLettersProps = Omit<HTMLAttributes<JuliaLettersElement>,
                                     "onLoad" | "onLoadCapture" | "onError" | "onErrorCapture"> &
  RefAttributes<JuliaLettersElement> & {
    /** The second whose picture is drawn; without it, the picture of now. */
    second?: number | string | null;
    /** Each letter in the colour of its step count. */
    colours?: boolean;
    /** Called when the picture is drawn. */
    onload?: (event: Event) => void;
    /** Called where nothing can draw the picture. */
    onerror?: (event: Event) => void;
  };

declare module "react" {
  namespace JSX {
    interface IntrinsicElements {
      "julia-letters": JuliaLettersProps;
    }
  }
}
