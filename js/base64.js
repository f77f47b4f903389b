// The bytes of base64 text: the engine's own Uint8Array.fromBase64 where it
// has one, else (Node.js before 25) a plain loop, as a function called for
// each byte costs some engines a few milliseconds.
export function decoded(base64) {
  if (Uint8Array.fromBase64) return Uint8Array.fromBase64(base64);
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return bytes;
}
