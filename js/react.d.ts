/**
 * import "julia-letters/react": defines <julia-letters>, as
 * julia-letters/element does, and types it for React's JSX. React calls
 * `onload` (all lower case) when the picture is drawn and `onerror` where
 * nothing can draw one; it never calls `onLoad` or `onError` on a custom
 * element, so those are refused.
 */
import type { Attributes, ClassAttributes, Component, HTMLAttributes, ReactElement, ReactNode,
              RefAttributes } from "react";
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

// @types/react 18 reads the global JSX (React.JSX's elements extend it from
// 18.2.6); 19 has no global JSX, so this one holds only the element.
declare global {
  namespace JSX {
    interface IntrinsicElements {
      "julia-letters": JuliaLettersProps;
    }
  }
}

// React.JSX, which 18.2.6 and later read and 19 alone has. Before 18.2.6 there
// is none, and the one made here hides the global JSX from classic JSX, so it
// is made whole: each part as the global JSX of those versions has it, bar
// LibraryManagedAttributes, a type alias, which 18.2.6 and later declare here.
declare module "react" {
  namespace JSX {
    interface Element extends ReactElement<any, any> {}
    interface ElementClass extends Component<any> {
      render(): ReactNode;
    }
    interface ElementAttributesProperty {
      props: {};
    }
    interface ElementChildrenAttribute {
      children: {};
    }
    interface IntrinsicAttributes extends Attributes {}
    interface IntrinsicClassAttributes<T> extends ClassAttributes<T> {}
    interface IntrinsicElements extends globalThis.JSX.IntrinsicElements {}
  }
}
