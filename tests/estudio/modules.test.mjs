// The Estudio's own rules, under node's test runner: the desktop editor's pages, the two
// encodings of a source, and the zip of a published folder.
import test from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { splitSource, joinPages, pageOfLine, strayHeaders } from '../../web/estudio/src/pages.mjs';
import { decodeSource, encodeSource } from '../../web/estudio/src/codec.mjs';
import { zipFolder } from '../../web/estudio/src/zip.mjs';

const source = '; cabecera\r\n/CTL\r\n_\r\n/VOC\r\nNORTE 1 NOUN\r\n/PRO 0 ; respuestas\r\n_ _ DONE\r\n/PRO INTERRUPT 5\r\nx\r\n';

test('a source cut into pages joins back to the same bytes, the header comment aside', () => {
  const pages = splitSource(source);
  assert.deepEqual(pages.map((p) => p.caption), ['Definiciones', 'Control', 'Vocabulario', 'Tabla Respuestas', 'P5 [INT]']);
  assert.equal(joinPages(pages), source.replace('/PRO 0 ; respuestas', '/PRO 0'));
});

test('a line of the joined file is found on its page', () => {
  const pages = splitSource(source);
  const cases = [[1, 0, 1], [3, 1, 1], [5, 2, 1], [7, 3, 1], [9, 4, 1]];
  for (const [line, page, at] of cases) assert.deepEqual(pageOfLine(pages, line), { page, line: at }, `línea ${line}`);
  assert.equal(pageOfLine(pages, 10), null);
});

test('a section header pasted inside a page is named', () => {
  const pages = splitSource(source);
  pages[1].text += '/LTX\n/1\nUna sala.\n';
  assert.deepEqual(strayHeaders(pages), [{ page: 1, line: 2, header: '/LTX' }]);
});

test('Windows-1252 survives the trip, UTF-8 is read as UTF-8, and what cannot be held is named', () => {
  const bytes = Uint8Array.from([0x45, 0x73, 0x74, 0xe1, 0x73, 0x80, 0x81, 0x9d]);
  const read = decodeSource(bytes);
  assert.equal(read.encoding, 'Windows-1252');
  assert.deepEqual([...encodeSource(read.text).bytes], [...bytes]);
  const utf8 = decodeSource(new TextEncoder().encode('\ufeffEstás ☃'));
  assert.deepEqual([utf8.encoding, utf8.text], ['UTF-8', 'Estás ☃']);
  const written = encodeSource('Estás\n☃');
  assert.deepEqual([...written.bytes], [0x45, 0x73, 0x74, 0xe1, 0x73, 0x0a, 0x3f]);
  assert.deepEqual(written.lost, [{ line: 2, char: '☃' }]);
});

test('a published folder zips to the same bytes unzip gives back', async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'brx-zip-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const files = new Map([['index.html', new TextEncoder().encode('<p>á</p>')], ['reproductor/a.js', Uint8Array.from([1, 2, 3])]]);
  fs.writeFileSync(path.join(dir, 'c.zip'), Buffer.from(await zipFolder('juego-web', files).arrayBuffer()));
  execFileSync('python3', ['-m', 'zipfile', '-e', 'c.zip', '.'], { cwd: dir });
  for (const [name, bytes] of files) assert.deepEqual([...fs.readFileSync(path.join(dir, 'juego-web', name))], [...bytes]);
});
