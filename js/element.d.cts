/** Settles once <julia-letters> is defined (the element is julia-letters/element's, from import). */
declare const defined: Promise<void>;
export = defined;
