// Copies a Blorb with its first PNG picture damaged past its header (the header stays whole, so
// the publisher accepts it and only the browser's decoder finds out).
//   node romper-imagen.cjs ENTRADA.blb SALIDA.blb
'use strict';
const fs = require('fs');
const [input, output] = process.argv.slice(2);
const bytes = fs.readFileSync(input);
const at = bytes.indexOf(Buffer.from('PNG \0', 'latin1'));
const start = bytes.indexOf(Buffer.from('IDAT', 'latin1'), at);
if (at < 0 || start < 0) throw new Error(`${input}: no lleva ninguna imagen PNG`);
bytes.fill(0x55, start + 4, start + 4 + Math.min(200, bytes.readUInt32BE(start - 4)));
fs.writeFileSync(output, bytes);
