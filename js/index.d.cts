/**
 * The picture the program prints in the clock second `second` (seconds since
 * 1970-01-01 00:00 UTC): 24 lines of 79 letters and spaces, each ended by a
 * line feed. Rejects with a TypeError or a RangeError where `second` is no
 * whole number from -8640000000000 to 8640000000000.
 */
export declare function picture(second: number): Promise<string>;
/** The earliest second a picture can be asked for: the first a Date can show. */
export declare const firstSecond: -8640000000000;
/** The latest second a picture can be asked for: the last a Date can show. */
export declare const lastSecond: 8640000000000;
/** The clock's second as the program counts it: Date.now() in whole seconds, cut off toward zero. */
export declare function currentSecond(): number;
