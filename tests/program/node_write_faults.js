// Loaded with `node --require` before the Node.js program: writes to
// standard output that fail or take only part of what they are given, as
// JULIA_WRITE_FAULT says:
//   fail:N  the Nth write to descriptor 1 fails with EIO; the writes after it
//           would succeed, so a program that goes on shows
//   short   every write to descriptor 1 takes only the first half of what it is given
'use strict';
const fs = require('fs');
const fault = process.env.JULIA_WRITE_FAULT || '';
const failing = /^fail:([0-9]+)$/.exec(fault);
if (!failing && fault !== 'short') {
  throw new Error('JULIA_WRITE_FAULT is fail:N or short, not "' + fault + '"');
}
const write = fs.writeSync;
let writes = 0;
fs.writeSync = function (fd, data, offset, ...rest) {
  if (fd !== 1) {
    return write.call(fs, fd, data, offset, ...rest);
  }
  writes += 1;
  if (failing) {
    if (writes !== Number(failing[1])) {
      return write.call(fs, fd, data, offset, ...rest);
    }
    const error = new Error('EIO: i/o error, write');
    error.code = 'EIO';
    throw error;
  }
  const bytes = Buffer.isBuffer(data) ? data.subarray(offset || 0) : Buffer.from(String(data));
  return write.call(fs, fd, bytes, 0, Math.ceil(bytes.length / 2));
};
