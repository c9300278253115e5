// The bytes of a source and the text the editor shows. Sources are Windows-1252; a file saved as
// UTF-8 (valid, with at least one multi-byte sequence) is read as UTF-8 and written back as
// Windows-1252, the characters it cannot hold named to the author. The five bytes Windows-1252
// leaves undefined stand for the C1 control of the same code both ways, so a byte the author
// did not touch is written back as it was.

const high = [
  0x20ac, 0x81, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8d, 0x017d, 0x8f,
  0x90, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x9d, 0x017e, 0x0178,
];
const toByte = new Map(high.map((code, i) => [code, 0x80 + i]));

export function isUtf8Text(bytes) {
  let multi = false;
  for (let i = 0; i < bytes.length;) {
    const b = bytes[i];
    const extra = b < 0x80 ? 0 : b >= 0xc2 && b < 0xe0 ? 1 : b >= 0xe0 && b < 0xf0 ? 2 : b >= 0xf0 && b < 0xf5 ? 3 : -1;
    if (extra < 0 || i + extra >= bytes.length + (extra ? 0 : 1)) return false;
    for (let k = 1; k <= extra; k++) if ((bytes[i + k] & 0xc0) !== 0x80) return false;
    if (extra) multi = true;
    i += extra + 1;
  }
  return multi;
}

export function decodeSource(bytes) {
  if (isUtf8Text(bytes)) {
    let text = new TextDecoder('utf-8').decode(bytes);
    if (text.charCodeAt(0) === 0xfeff) text = text.slice(1);
    return { text, encoding: 'UTF-8' };
  }
  let text = '';
  for (const b of bytes) text += String.fromCharCode(b >= 0x80 && b < 0xa0 ? high[b - 0x80] : b);
  return { text, encoding: 'Windows-1252' };
}

// { bytes, lost: [{line, char}] }: a character Windows-1252 cannot hold is written as "?".
export function encodeSource(text) {
  const bytes = [];
  const lost = [];
  let line = 1;
  for (const ch of text) {
    const code = ch.codePointAt(0);
    if (code === 10) line++;
    if (code < 0x80 || (code >= 0xa0 && code < 0x100)) bytes.push(code);
    else if (toByte.has(code)) bytes.push(toByte.get(code));
    else if (code >= 0x80 && code < 0xa0) bytes.push(code);
    else {
      bytes.push(0x3f);
      lost.push({ line, char: ch });
    }
  }
  return { bytes: Uint8Array.from(bytes), lost };
}

// A tool's console output (Windows-1252 bytes handed over as char codes) as text.
export function decodeOutput(text) {
  return decodeSource(Uint8Array.from(text, (c) => c.charCodeAt(0) & 0xff)).text;
}
