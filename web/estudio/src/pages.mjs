// A source cut into the desktop editor's pages: the definitions before the first section header,
// then one page per section and one per process. A page keeps its header line, so joining needs
// no table of captions; the captions are the desktop editor's, without their access keys.

const captions = {
  CTL: 'Control', LTX: 'Localidades', OTX: 'Objetos', CON: 'Conexiones', VOC: 'Vocabulario',
  STX: 'Msj. Sistema', MTX: 'Msj. Usuario', OBJ: 'Objetos [2]',
};

export function isSectionHeader(line) {
  const t = line.trim();
  if (t.length === 4 && t[0] === '/' && t[1] > '9') return true;
  return t.length > 5 && t.slice(0, 5).toUpperCase() === '/PRO ';
}

// The header without its comment, as the editor writes it back.
function headerOf(line) {
  const t = line.trim();
  const semicolon = t.indexOf(';');
  return (semicolon >= 0 ? t.slice(0, semicolon) : t).trim();
}

export function captionOf(header) {
  if (!header) return 'Definiciones';
  const key = header.slice(1);
  if (captions[key]) return captions[key];
  const pro = /^PRO\s+(INTERRUPT\s+)?(.*)$/i.exec(key);
  if (!pro) return key;
  if (pro[1]) return `P${pro[2].trim()} [INT]`;
  return pro[2].trim() === '0' ? 'Tabla Respuestas' : `P${pro[2].trim()}`;
}

export function splitLines(text) {
  const lines = text.split(/\r\n|\r|\n/);
  if (lines.length && lines[lines.length - 1] === '') lines.pop();
  return lines;
}

// [{header, caption, text}], text with "\n" line ends.
export function splitSource(source) {
  const pages = [{ header: '', caption: 'Definiciones', lines: [] }];
  for (const line of splitLines(source)) {
    if (isSectionHeader(line)) {
      const header = headerOf(line);
      pages.push({ header, caption: captionOf(header), lines: [] });
    } else {
      pages[pages.length - 1].lines.push(line);
    }
  }
  return pages.map(({ header, caption, lines }) => ({ header, caption, text: lines.map((l) => `${l}\n`).join('') }));
}

// The joined file the tools read: a header line before every page but the first, CR LF ends.
export function joinPages(pages) {
  let joined = '';
  pages.forEach((page, i) => {
    if (i !== 0 && page.header) joined += `${page.header}\r\n`;
    for (const line of splitLines(page.text)) joined += `${line}\r\n`;
  });
  return joined;
}

// A line (from 1) of the joined file as a page and a line (from 1) of it; null past the end.
export function pageOfLine(pages, n) {
  let first = 1;
  for (let i = 0; i < pages.length; i++) {
    const count = splitLines(pages[i].text).length + (i === 0 ? 0 : 1);
    if (n < first + count) {
      const line = n - first + (i === 0 ? 1 : 0);
      return { page: i, line: Math.max(line, 1) };
    }
    first += count;
  }
  return null;
}

// Section headers typed or pasted inside a page: the desktop editor would cut them into pages of
// their own at the next load, so the page that holds one is named to the author.
export function strayHeaders(pages) {
  const found = [];
  pages.forEach((page, i) => {
    splitLines(page.text).forEach((line, j) => {
      if (isSectionHeader(line)) found.push({ page: i, line: j + 1, header: headerOf(line) });
    });
  });
  return found;
}
