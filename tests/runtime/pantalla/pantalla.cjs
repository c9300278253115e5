// Plays a game in emglken's Glulxe through RemGlk and prints what the Glk calls put on the
// screen, exactly: each line of the main window after "|" (so blanks and blank lines show),
// and the graphics window opening, closing and being drawn.
//   node pantalla.cjs EMGLKEN_DIR GAME COMMANDS
// COMMANDS holds one order a line, each typed when the game asks for a line.
'use strict';
const {spawn} = require('child_process');
const fs = require('fs');
const path = require('path');

const [emglken, game, commands_file] = process.argv.slice(2);
const commands = fs.readFileSync(commands_file, 'utf8').split('\n').filter(line => line !== '');
const child = spawn(process.execPath, [path.join(emglken, 'bin', 'emglken.js'), game, '--rem'],
                    {stdio: ['pipe', 'pipe', 'inherit']});
const lines = [];
let graphics = null;
let pending = '';
let last_text = -1;

function send(event) { child.stdin.write(JSON.stringify(event) + '\n'); }

function text_of(paragraph) {
    return (paragraph.content || []).map(run => run.text).join('');
}

function show_windows(update) {
    if (!update.windows) return;
    const window = update.windows.find(w => w.type === 'graphics');
    const id = window ? window.id : null;
    if (id !== graphics) lines.push(id === null ? '[gráfica cerrada]' : '[gráfica abierta]');
    graphics = id;
}

// Pictures first, then text; the echo of a typed line goes on the prompt's line.
function show_content(update) {
    const contents = update.content || [];
    for (const content of contents.filter(c => c.draw)) {
        const draw = content.draw.map(d => d.special === 'setcolor' ? `color ${d.color}`
                                          : d.special === 'image' ? `dibujo ${d.image}` : d.special);
        lines.push(`[gráfica: ${draw.join(', ')}]`);
    }
    for (const content of contents) {
        for (const paragraph of content.text || []) {
            if (paragraph.append && last_text >= 0) lines[last_text] += text_of(paragraph);
            else last_text = lines.push('|' + text_of(paragraph)) - 1;
        }
    }
}

// A file name the game asks for (SAVE, LOAD) is the next line of COMMANDS too.
function on_update(update) {
    show_windows(update);
    show_content(update);
    const input = (update.input || []).find(i => i.type === 'line');
    if ((!input && !update.specialinput) || commands.length === 0) {
        child.kill();
        process.stdout.write(lines.join('\n') + '\n');
    } else if (update.specialinput) {
        send({type: 'specialresponse', gen: update.gen, response: 'fileref_prompt', value: commands.shift()});
    } else {
        send({type: 'line', gen: update.gen, window: input.id, value: commands.shift()});
    }
}

child.stdout.on('data', chunk => {
    pending += chunk;
    let end;
    while ((end = pending.indexOf('\n')) >= 0) {
        const line = pending.slice(0, end).trim();
        pending = pending.slice(end + 1);
        if (line) on_update(JSON.parse(line));
    }
});
send({type: 'init', gen: 0, metrics: {width: 800, height: 600},
      support: ['timer', 'graphics', 'graphicswin']});
