// Standard output of the program under Node.js, prepended to its script. The
// C library hands over each line it writes; Node's own stream would queue
// what a slow reader's pipe cannot take yet and drop it when the program
// exits. Written straight to descriptor 1 instead, each line is complete
// before the next (a slow reader makes the program wait, as it makes the
// native program wait; a write that takes only part of a line is followed by
// one for the rest), and nothing is written after the first write that
// fails, so what arrives is always the beginning of the picture.
Module['print'] = (function () {
  var fs = require('fs');
  var failed = false;
  return function (line) {
    if (failed) {
      return;
    }
    var bytes = Buffer.from(line + '\n');
    try {
      for (var written = 0; written < bytes.length;) {
        var taken = fs.writeSync(1, bytes, written);
        if (!(taken > 0)) {
          throw new Error('standard output takes nothing');
        }
        written += taken;
      }
    } catch (error) {
      failed = true;
    }
  };
})();
