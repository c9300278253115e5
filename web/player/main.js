// The page's start: reads the settings brxweb wrote into the page, loads the story and the
// interpreter, builds the page around the game windows and starts the game.
//
// The page also answers window.brelandix, for whatever embeds or tests it:
//   transcript(): all text shown so far; status(): the status window's text;
//   input(): 'line', 'char', 'file' when the game waits for the player, else 'busy', 'espera',
//   'raton' or 'fin'; notices(): the notices shown (they fade after a while).
import {load_payload} from 'brx/bytes.js';
import {read_blorb, picture_store} from 'brx/blorb.js';
import {file_store, open_files_panel, make_button} from 'brx/files.js';
import {glkote} from 'brx/glkote.js';
import {grid_window} from 'brx/grid.js';
import {sound_player} from 'brx/sound.js';
import {transcript} from 'brx/transcript.js';
import {texts} from 'brx/texts.js';

function settings() {
    return JSON.parse(document.getElementById('brx-config').textContent);
}

function notifier(area, shown) {
    return (text) => {
        shown.push(text);
        const note = document.createElement('p');
        note.textContent = text;
        area.append(note);
        setTimeout(() => note.remove(), 8000);
    };
}

function toolbar(config, store, log, glk) {
    const bar = document.getElementById('brx-herramientas');
    const base = config.story.replace(/\.[^.]*$/, '');
    bar.append(make_button(texts.files, () => open_files_panel(store, () => glk.focus())),
               make_button(texts.transcript, () => log.download(`${base}-${texts.transcript_file}.txt`)));
}

// emglken ends the program by throwing Emscripten's ExitStatus; that is the game ending, not
// a fault. Anything else thrown stops the game with a message rather than a page that silently
// no longer answers.
function watch_interpreter(glk) {
    const fault = (error) => {
        if (error?.name === 'ExitStatus') return false;
        if (!glk.ended) glk.end(texts.vm_error + (error?.message || String(error)));
        return true;
    };
    window.addEventListener('unhandledrejection', (event) => {
        if (!fault(event.reason)) event.preventDefault();
    });
    window.addEventListener('error', (event) => {
        if (!fault(event.error ?? new Error(event.message))) event.preventDefault();
    });
}

async function start() {
    const config = settings();
    const status = document.getElementById('brx-estado');
    const notices = [];
    const notify = notifier(document.getElementById('brx-avisos'), notices);
    status.textContent = texts.loading;
    const [story, wasm] = await Promise.all([load_payload('brx-historia', encodeURIComponent(config.story)),
                                             load_payload('brx-wasm', config.wasm)]);
    const resources = read_blorb(story);
    const log = new transcript(document.getElementById('brx-anuncio'));
    const store = new file_store(config.id, config.story, story, notify);
    const glk = new glkote({
        root: document.getElementById('brx-ventanas'), pictures: new picture_store(resources.Pict),
        sounds: new sound_player(resources['Snd '], notify), transcript: log,
        on_end: (message) => { status.textContent = message || texts.game_over; },
    });
    toolbar(config, store, log, glk);
    window.brelandix = {
        transcript: () => log.text(),
        status: () => [...glk.windows.values()].filter((w) => w instanceof grid_window).map((w) => w.text()).join('\n'),
        input: () => document.body.dataset.brxInput || 'busy',
        notices: () => [...notices],
    };
    watch_interpreter(glk);
    const engine = (await import('brx-interprete')).default;
    const vm = await engine({wasmBinary: wasm});
    status.textContent = '';
    vm.start({arguments: [store.story_path], Dialog: store.dialog(), GlkOte: glk});
}

start().catch((error) => {
    document.getElementById('brx-estado').textContent = texts.load_failed + error.message;
});
