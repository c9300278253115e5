// The colouring and completion of a page, from the one condact table (condactos.mjs, made by
// brxtables): conditions and actions each their own way, comments, numbers, strings and section
// words; a condact name inside a comment is a comment.
import { StreamLanguage, HighlightStyle, syntaxHighlighting } from '@codemirror/language';
import { tags } from '@lezer/highlight';
import { condacts } from '../condactos.mjs';

const byName = new Map(condacts.map((c) => [c.name, c]));

export function findCondact(word) {
  return byName.get(word.toUpperCase()) || null;
}

const vocabularyKinds = new Set(['VERB', 'NOUN', 'ADJECTIVE', 'ADVERB', 'PREPOSITION', 'PRONOUN', 'CONJUNCTION']);

// kind: the three letters of the page's header ('' for the definitions page).
function tokenizer(kind) {
  return {
    token(stream) {
      if (stream.eatSpace()) return null;
      if (stream.peek() === ';') {
        stream.skipToEnd();
        return 'comment';
      }
      if (stream.sol() && stream.match(/^\/\S*/)) return 'heading';
      if (stream.match(/^"[^"]*"?/)) return 'string';
      if (stream.match(/^-?\d+\b/)) return 'number';
      if (stream.match(/^#\w+/)) return 'meta';
      const word = stream.match(/^[^\s;"]+/);
      if (!word) {
        stream.next();
        return null;
      }
      const text = word[0].toUpperCase();
      if (kind === 'PRO') {
        const c = byName.get(text);
        if (c) return c.action ? 'keyword' : 'operator';
      }
      if (kind === 'VOC' && vocabularyKinds.has(text)) return 'typeName';
      return null;
    },
  };
}

export function languageFor(kind) {
  return StreamLanguage.define(tokenizer(kind));
}

export const colours = syntaxHighlighting(HighlightStyle.define([
  { tag: tags.comment, color: '#6a737d', fontStyle: 'italic' },
  { tag: tags.heading, color: '#8250df', fontWeight: 'bold' },
  { tag: tags.string, color: '#0a7f3f' },
  { tag: tags.number, color: '#b35900' },
  { tag: tags.keyword, color: '#0550ae', fontWeight: 'bold' },
  { tag: tags.operator, color: '#a0111f' },
  { tag: tags.typeName, color: '#8250df' },
  { tag: tags.meta, color: '#6f42c1' },
]));

// Condact names as the author types in a process page, each with its arguments as a call tip.
export function completeCondact(context) {
  const word = context.matchBefore(/[A-Za-z]\w*/);
  if (!word || (word.from === word.to && !context.explicit)) return null;
  return {
    from: word.from,
    options: condacts.map((c) => ({
      label: c.name,
      type: c.action ? 'function' : 'keyword',
      detail: c.args.join(' '),
      info: c.action ? 'acción' : 'condición',
    })),
    validFor: /^\w*$/,
  };
}
