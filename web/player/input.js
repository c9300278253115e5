// The one input field, placed after the prompt of the window that asks: line input with a
// history (up and down arrows), single keys, and file names for the game's file prompts. A real
// text field even for single keys, so that a phone opens its on-screen keyboard.
import {texts} from 'brx/texts.js';

const key_names = {
    ArrowLeft: 'left', ArrowRight: 'right', ArrowUp: 'up', ArrowDown: 'down', Enter: 'return',
    Backspace: 'delete', Delete: 'delete', Escape: 'escape', Tab: 'tab', PageUp: 'pageup',
    PageDown: 'pagedown', Home: 'home', End: 'end',
};
for (let n = 1; n <= 12; n++) key_names[`F${n}`] = `func${n}`;

export class input_field {
    // on_line(value, terminator), on_key(value), on_file(name or null), more(): the window
    // under the field, when it still has text the player has not seen.
    constructor(handlers) {
        this.handlers = handlers;
        this.field = document.createElement('input');
        this.field.type = 'text';
        this.field.className = 'brx-input';
        this.field.autocomplete = 'off';
        this.field.autocapitalize = 'off';
        this.field.spellcheck = false;
        this.field.setAttribute('aria-label', texts.input_label);
        this.field.enterKeyHint = 'send';
        this.label = document.createElement('span');
        this.label.className = 'brx-file-prompt';
        this.history = [];
        this.back = 0;
        this.mode = this.last_mode = null;
        this.request = null;
        this.field.addEventListener('keydown', (event) => this.keydown(event));
        this.field.addEventListener('input', () => this.typed());
    }

    // mode 'line' | 'char' | 'file'; request: the input[] entry, or the specialinput object.
    ask(mode, request, place) {
        // The same request again (its gen unchanged, after a timer tick): keep what is typed.
        const same = this.last_mode === mode && this.request && request.gen !== undefined &&
                     this.request.gen === request.gen;
        this.mode = this.last_mode = mode;
        this.request = request;
        this.field.maxLength = mode === 'line' && request.maxlen ? request.maxlen : 524288;
        if (!same) this.field.value = mode === 'line' ? request.initial || '' : '';
        this.field.classList.toggle('brx-key', mode === 'char');
        this.field.placeholder = mode === 'char' ? texts.key_hint : mode === 'file' ? texts.prompt_hint : '';
        if (mode === 'file') {
            const questions = request.filemode === 'read' ? texts.prompt_read : texts.prompt_write;
            this.label.textContent = questions[request.filetype] || questions.data;
            place.append(this.label);
        } else {
            this.label.remove();
        }
        // Moved where moveBefore can, the field keeps the focus: no blur and focus again, and
        // no style brought up to date for them, at every turn.
        if (place.moveBefore && this.field.isConnected) place.moveBefore(this.field, null);
        else place.append(this.field);
        this.field.readOnly = false;
        if (document.activeElement !== this.field) this.field.focus({preventScroll: true});
        document.body.dataset.brxInput = mode;
    }
    // The game is working (or over): nothing typed goes anywhere meanwhile. Read-only, not
    // disabled, so that the field keeps the focus and a phone keeps its keyboard open.
    stop(state) {
        this.mode = null;
        this.field.readOnly = true;
        this.label.remove();
        document.body.dataset.brxInput = state;
    }
    partial() {
        return this.mode === 'line' ? this.field.value : null;
    }

    keydown(event) {
        if (!this.mode) return event.key === 'Enter' && event.preventDefault();
        if (this.mode === 'char') return this.key(event);
        const name = key_names[event.key];
        if (this.more_first(event)) return;
        if (this.mode === 'line' && (event.key === 'ArrowUp' || event.key === 'ArrowDown')) {
            event.preventDefault();
            return this.recall(event.key === 'ArrowUp' ? 1 : -1);
        }
        if (event.key === 'Enter') {
            event.preventDefault();
            return this.finish(null);
        }
        if (this.mode === 'file' && event.key === 'Escape') {
            event.preventDefault();
            return this.handlers.on_file(null);
        }
        const terminators = this.mode === 'line' ? this.request.terminators || [] : [];
        if (name && terminators.includes(name)) {
            event.preventDefault();
            this.finish(name);
        }
    }
    // Enter or space on an empty field read on while the window has unseen text.
    more_first(event) {
        const paging = (event.key === 'Enter' || event.key === ' ' || event.key === 'PageDown') && !this.field.value;
        if (!paging || !this.handlers.more()) return false;
        event.preventDefault();
        this.handlers.page();
        return true;
    }
    finish(terminator) {
        const value = this.field.value;
        if (this.mode === 'file') return this.handlers.on_file(value.trim() || null);
        if (value && this.history[this.history.length - 1] !== value) this.history.push(value);
        this.back = 0;
        this.handlers.on_line(value, terminator);
    }
    recall(step) {
        this.back = Math.max(0, Math.min(this.history.length, this.back + step));
        this.field.value = this.back ? this.history[this.history.length - this.back] : '';
    }

    key(event) {
        const name = key_names[event.key];
        if (event.ctrlKey || event.altKey || event.metaKey) return;
        if (name && this.handlers.more() && (name === 'return' || name === 'pagedown')) {
            event.preventDefault();
            return this.handlers.page();
        }
        if (name || event.key.length === 1) {
            event.preventDefault();
            this.handlers.on_key(name || event.key);
        }
    }
    // On-screen keyboards often send no usable keydown: the character arrives in the field.
    typed() {
        if (this.mode !== 'char' || !this.field.value) return;
        const value = [...this.field.value].pop();
        this.field.value = '';
        this.handlers.on_key(value);
    }
}
