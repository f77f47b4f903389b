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
  // What the write was given: the bytes from offset, as many as its length says.
  const [length] = rest;
  const given = ArrayBuffer.isView(data) ?
    Buffer.from(data.buffer, data.byteOffset, data.byteLength).subarray(offset || 0,
                                                                          length === undefined ? undefined : (offset || 0) + length) :
    Buffer.from(String(data));
  return write.call(fs, fd, given, 0, Math.ceil(given.length / 2));
};
