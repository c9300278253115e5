// The page's start: reads the settings brxweb wrote into the page, loads the story and the
// interpreter, builds the page around the game windows and starts the game.
//
// The page also answers window.brelandix, for whatever embeds or tests it:
//   transcript(): all text shown so far; status(): the status window's text;
//   input(): 'line', 'char', 'file' when the game waits for the player, else 'busy', 'espera',
//   'raton' or 'fin'; notices(): the notices shown (they fade after a while).
import {load_payload} from 'brx/bytes.js';
import {read_blorb, picture_store, glulx_of} from 'brx/blorb.js';
import {file_store, open_files_panel, make_button} from 'brx/files.js';
import {autosave} from 'brx/autosave.js';
import {glkote} from 'brx/glkote.js';
import {grid_window} from 'brx/grid.js';
import {sound_player} from 'brx/sound.js';
import {transcript} from 'brx/transcript.js';
import {appearance_controls} from 'brx/appearance.js';
import {texts} from 'brx/texts.js';

// The page's fallback message for a folder opened from disk looks for this mark.
document.documentElement.dataset.brx = 'cargado';

function settings() {
    return JSON.parse(document.getElementById('brx-config').textContent);
}

function notifier(area, shown) {
    return (text, ...actions) => {
        shown.push(text);
        const note = document.createElement('p');
        note.textContent = text;
        note.append(...actions);
        area.append(note);
        if (!actions.length) setTimeout(() => note.remove(), 8000);
        return note;
    };
}

function toolbar(config, store, log, glk, saved, storage) {
    const bar = document.getElementById('brx-herramientas');
    const base = config.story.replace(/\.[^.]*$/, '');
    bar.append(make_button(texts.files, () => open_files_panel(store, () => glk.focus())),
               make_button(texts.transcript, () => log.download(`${base}-${texts.transcript_file}.txt`)),
               make_button(texts.restart, () => {
                   if (!confirm(texts.confirm_restart)) return;
                   saved.clear();
                   location.reload();
               }),
               ...appearance_controls(storage));
}

// Only the interpreter's own failures end the game: an error that went through its code (a
// WebAssembly frame), or its exit before the game said it was over (Git's fatal errors). Errors
// of other scripts on the page are theirs to report.
function interpreter_error(error) {
    if (error instanceof WebAssembly.RuntimeError) return true;
    return /wasm-function|wasm:\/\//.test(String(error?.stack || ''));
}

// The interpreters print their fatal errors on the console and stop without a word to the page:
// a message followed by a second of silence while the interpreter owes an answer is its end.
function watch_console(glk, fail) {
    const original = console.error;
    console.error = (...args) => {
        original.apply(console, args);
        const message = args.map(String).join(' ').replace(/^\**\s*|\s*\**$/g, '');
        const updates = glk.updates;
        setTimeout(() => {
            if (!glk.ended && glk.waiting && glk.updates === updates) fail(message);
        }, 1000);
    };
}

function watch_interpreter(glk, saved) {
    const fault = (error) => {
        if (error?.name === 'ExitStatus') {
            if (!glk.ended && error.status) fail(texts.vm_stopped);
            else if (!glk.ended) glk.end();
            return true;
        }
        if (!interpreter_error(error)) return false;
        if (!glk.ended) fail(error?.message || String(error));
        return true;
    };
    const fail = (message) => {
        // The input that made it fail is not replayed on the next visit.
        saved.drop_last();
        glk.end(texts.vm_error + message);
    };
    window.addEventListener('unhandledrejection', (event) => {
        if (fault(event.reason)) event.preventDefault();
    });
    window.addEventListener('error', (event) => {
        if (fault(event.error ?? new Error(event.message))) event.preventDefault();
    });
    watch_console(glk, fail);
}

// Glulxe takes the random seed on its command line, so that a replay meets the same chances.
function takes_seed(wasm) {
    const mark = new TextEncoder().encode('--rngseed');
    outer: for (let i = wasm.indexOf(mark[0]); i >= 0 && i < wasm.length; i = wasm.indexOf(mark[0], i + 1)) {
        for (let k = 1; k < mark.length; k++) if (wasm[i + k] !== mark[k]) continue outer;
        return true;
    }
    return false;
}

// The share of the story and the interpreter that has arrived, in the loading line.
function loading_progress(status) {
    const parts = {};
    return (name) => (loaded, total) => {
        parts[name] = {loaded, total};
        const all = Object.values(parts);
        const whole = all.reduce((sum, part) => sum + part.total, 0);
        if (!whole || all.some((part) => !part.total)) return;
        const share = Math.floor(100 * all.reduce((sum, part) => sum + part.loaded, 0) / whole);
        status.textContent = `${texts.loading} ${share} %`;
    };
}

// A game left half played: replayed at once on a reload, else offered with a button.
function resume(saved, glk, notify) {
    if (saved.resumes_now()) {
        glk.replay(saved.take_previous().inputs);
        return true;
    }
    if (saved.previous) {
        const offer = notify(texts.continue_offer, ' ', make_button(texts.continue, () => {
            saved.resume_on_reload();
            location.reload();
        }));
        offer.classList.add('brx-oferta');
    }
    return false;
}

async function start() {
    const config = settings();
    const status = document.getElementById('brx-estado');
    const notices = [];
    const notify = notifier(document.getElementById('brx-avisos'), notices);
    status.textContent = texts.loading;
    const progress = loading_progress(status);
    const [story, wasm] = await Promise.all([load_payload('brx-historia', encodeURIComponent(config.story), progress('story')),
                                             load_payload('brx-wasm', config.wasm, progress('wasm'))]);
    const resources = read_blorb(story);
    const header = glulx_of(story, resources).subarray(0, 128);
    const log = new transcript(document.getElementById('brx-anuncio'));
    const store = new file_store(config.id, config.story, story, header, notify);
    const saved = new autosave(store.storage, config.id, header);
    const glk = new glkote({
        root: document.getElementById('brx-ventanas'), pictures: new picture_store(resources.Pict, notify),
        sounds: new sound_player(resources['Snd '], notify), transcript: log,
        on_end: (message) => {
            status.textContent = message || texts.game_over;
            if (!message) saved.clear();
        },
        on_input: (input) => saved.record(input),
        on_replayed: (whole) => notify(whole ? texts.resumed : texts.resume_lost),
    });
    toolbar(config, store, log, glk, saved, store.storage);
    window.brelandix = {
        transcript: () => log.text(),
        status: () => [...glk.windows.values()].filter((w) => w instanceof grid_window).map((w) => w.text()).join('\n'),
        input: () => document.body.dataset.brxInput || 'busy',
        notices: () => [...notices],
    };
    watch_interpreter(glk, saved);
    resume(saved, glk, notify);
    const engine = (await import('brx-interprete')).default;
    const vm = await engine({wasmBinary: wasm});
    status.textContent = '';
    const seed = takes_seed(wasm) ? ['--rngseed', String(saved.seed)] : [];
    vm.start({arguments: [...seed, store.story_path], Dialog: store.dialog(), GlkOte: glk});
}

start().catch((error) => {
    document.getElementById('brx-estado').textContent = texts.load_failed + error.message;
});
