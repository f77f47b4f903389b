// The Node.js floor of the Node program's benchmark: a script that only
// prints 1,920 fixed bytes (Node's start, one write, exit).
"use strict";
process.stdout.write(("J".repeat(79) + "\n").repeat(24));
