// Walkthrough scripts, read as brxtest reads them: "> command" lines to type, text lines that
// must appear in the answer, "!" lines that must not, "#" comments; "# espera N" types nothing
// and waits up to N seconds for the game to show its prompt again.
'use strict';

// Windows-1252 0x80-0x9F; the rest of the code page is Latin-1.
const cp1252_high = [0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
    0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178];

function script_text(bytes) {
    try {
        return new TextDecoder('utf-8', {fatal: true}).decode(bytes);
    } catch {
        return Array.from(bytes, (b) => String.fromCharCode(
            b >= 0x80 && b < 0xA0 ? cp1252_high[b - 0x80] || 0x3F : b)).join('');
    }
}

function collapse_blanks(text) {
    return text.split(/[ \t\r\n]+/).filter(Boolean).join(' ');
}

function parse_walkthrough(text) {
    const steps = [{line: 0, typed: true, command: null, wait: 0, checks: []}];
    text.split('\n').forEach((raw, index) => {
        const line = raw.replace(/\r$/, '');
        const number = index + 1;
        if (line.startsWith('>')) {
            steps.push({line: number, typed: true, command: line.slice(line[1] === ' ' ? 2 : 1), wait: 0, checks: []});
        } else if (line.startsWith('#')) {
            const words = line.slice(1).trim().split(/\s+/);
            if (words[0] !== 'espera') return;
            const seconds = words.length > 1 ? Number(words[1]) : 5;
            steps.push({line: number, typed: false, command: null, wait: Number.isFinite(seconds) ? seconds : 5, checks: []});
        } else {
            const absent = line.startsWith('!');
            const wanted = collapse_blanks(absent ? line.slice(1) : line);
            if (wanted) steps[steps.length - 1].checks.push({line: number, present: !absent, text: wanted});
        }
    });
    return steps;
}

module.exports = {script_text, collapse_blanks, parse_walkthrough};
