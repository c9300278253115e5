// Our GlkOte: the display side of the GlkOte protocol that emglken's interpreter speaks. The
// interpreter calls init() once and update() after each glk_select; we answer through
// options.accept with one event per update, carrying the gen of the latest update (a wrong gen
// kills the interpreter).
import {buffer_window} from 'brx/buffer.js';
import {grid_window} from 'brx/grid.js';
import {graphics_window} from 'brx/graphics.js';
import {input_field} from 'brx/input.js';
import {style_sheet} from 'brx/styles.js';
import {file_path} from 'brx/files.js';
import {texts} from 'brx/texts.js';

const window_kinds = {buffer: buffer_window, grid: grid_window, graphics: graphics_window};
// Window paddings in the style sheet, told to the interpreter so it sizes grids right.
const margins = {buffermarginx: 24, buffermarginy: 16, gridmarginx: 8, gridmarginy: 2};

export class glkote {
    // context: {root, pictures, sounds, transcript, on_end(message: none when the game ended),
    //          on_input({type, value, terminator?}): each input the player gives, on_replayed(done)}
    constructor(context) {
        this.context = context;
        this.root = context.root;
        this.windows = new Map();
        this.gen = 0;
        this.waiting = false;
        this.queued = null;
        this.requests = [];
        this.timer = null;
        this.ended = false;
        this.updates = 0;
        this.pending = [];  // inputs being replayed, oldest first
        this.input = new input_field({
            on_line: (value, terminator) => this.line(value, terminator),
            on_key: (value) => this.key(value),
            on_file: (name) => this.file_name(name),
            more: () => this.input_window()?.more_pending?.() ?? false,
            page: () => this.input_window()?.page(),
        });
        this.window_context = {
            pictures: context.pictures, transcript: context.transcript,
            line_height: () => this.char_size.height,
            on_link: (id, number) => this.hyperlink(id, number),
            on_mouse: (id, x, y) => this.mouse(id, x, y),
            describe: () => this.location(),
        };
        this.root.addEventListener('click', (event) => {
            if (!event.target.closest('a, button') && !window.getSelection().toString()) this.focus();
        });
        new ResizeObserver(() => this.arrange_later()).observe(this.root);
    }

    init(options) {
        this.accept = options.accept;
        this.char_size = this.measure_char();
        this.sent_metrics = this.metrics();
        this.send({type: 'init', metrics: this.sent_metrics,
                   support: ['timer', 'graphics', 'graphicsext', 'hyperlinks', 'garglktext', 'sounds']});
    }

    // The sizes the interpreter lays the windows out in.
    metrics() {
        const box = this.root.getBoundingClientRect();
        return {width: Math.floor(box.width), height: Math.floor(box.height),
                charwidth: this.char_size.width, charheight: this.char_size.height, ...margins};
    }
    measure_char() {
        const probe = document.createElement('span');
        probe.className = 'brx-probe';
        probe.textContent = '0'.repeat(40);
        this.root.append(probe);
        const box = probe.getBoundingClientRect();
        probe.remove();
        return {width: box.width / 40 || 8, height: Math.ceil(box.height) || 18};
    }

    // Every event goes out here: the latest gen, what is half typed, and no second event
    // before the interpreter's answer.
    send(event) {
        event.gen = this.gen;
        const partial = this.input.partial();
        const line = this.requests.find((request) => request.type === 'line');
        if (partial !== null && line && event.type !== 'line') event.partial = {[line.id]: partial};
        this.waiting = true;
        this.accept(event);
    }
    send_or_queue(event) {
        if (this.ended) return;
        if (this.waiting) this.queued = event;
        else this.send(event);
    }

    // The request an answer satisfies, taken off the list: an update without input[] leaves
    // the other requests standing, never this one.
    take_request(type) {
        const request = this.requests.find((r) => r.type === type);
        if (request) this.requests = this.requests.filter((r) => r !== request);
        return request;
    }
    given(input) {
        if (!this.pending.length) this.context.on_input?.(input);
    }
    line(value, terminator) {
        const request = this.take_request('line');
        if (!request) return;
        this.given(terminator ? {type: 'line', value, terminator} : {type: 'line', value});
        this.input.stop('busy');
        this.input_window()?.to_end?.();
        const event = {type: 'line', window: request.id, value};
        if (terminator) event.terminator = terminator;
        this.send_or_queue(event);
    }
    key(value) {
        const request = this.take_request('char');
        if (!request) return;
        this.given({type: 'char', value});
        this.input.stop('busy');
        this.send_or_queue({type: 'char', window: request.id, value});
    }
    file_name(name) {
        if (!this.special) return;
        this.given({type: 'file', value: name});
        this.input.stop('busy');
        const file = name && file_path(name, this.special.filetype);
        this.special = null;
        // The name typed stays in sight and in the transcript, on a line of its own.
        this.input_window()?.echo(name || '');
        this.send_or_queue({type: 'specialresponse', response: 'fileref_prompt', value: file ? {filename: file} : null});
    }
    hyperlink(id, number) {
        if (this.requests.some((r) => r.id === id && r.hyperlink)) this.send_or_queue({type: 'hyperlink', window: id, value: number});
    }
    mouse(id, x, y) {
        if (this.requests.some((r) => r.id === id && r.mouse)) this.send_or_queue({type: 'mouse', window: id, x, y});
    }
    tick() {
        // A tick that finds the interpreter busy is dropped, as a late timer is in Glk.
        if (!this.waiting && !this.ended) this.send({type: 'timer'});
    }
    arrange_later() {
        clearTimeout(this.arrange_timeout);
        this.arrange_timeout = setTimeout(() => {
            if (!this.accept || this.ended) return;
            if (this.waiting) return this.arrange_later();
            // A resize that changes nothing the interpreter knows sends nothing.
            const metrics = this.metrics();
            if (JSON.stringify(metrics) === JSON.stringify(this.sent_metrics)) return;
            this.sent_metrics = metrics;
            this.send({type: 'arrange', metrics});
        }, 200);
    }

    update(data) {
        if (data.type === 'error') return this.end(texts.vm_error + data.message);
        if (data.type !== 'update') return;
        this.gen = data.gen;
        this.waiting = false;
        this.updates++;
        if (data.windows) this.layout(data.windows);
        for (const content of data.content || []) this.windows.get(content.id)?.prepare?.();
        for (const content of data.content || []) this.windows.get(content.id)?.update(content);
        this.context.transcript.announce();
        if (data.page_margin_bg !== undefined) document.body.style.backgroundColor = data.page_margin_bg || '';
        if (data.schannels) this.context.sounds.apply(data.schannels);
        if (data.timer !== undefined) this.set_timer(data.timer);
        if (data.input) this.requests = data.input;
        if (data.disable) return this.end();
        if (data.specialinput) this.ask_file(data.specialinput);
        else this.ask_input();
        this.flush_queue();
        if (this.pending.length) setTimeout(() => this.feed(), 0);
    }

    // Replays inputs given in an earlier visit, each when the game asks for its kind.
    replay(inputs) {
        this.pending = [...inputs];
    }
    feed() {
        const next = this.pending[0];
        if (!next || this.waiting || this.ended) return;
        const asked = this.special ? 'file' : this.requests.find((r) => r.type === 'line' || r.type === 'char')?.type;
        if (!asked) return;
        if (asked !== next.type) {
            this.pending = [];
            return this.context.on_replayed?.(false);
        }
        if (next.type === 'line') this.line(next.value, next.terminator);
        else if (next.type === 'char') this.key(next.value);
        else this.file_name(next.value);
        this.pending.shift();
        if (!this.pending.length) this.context.on_replayed?.(true);
    }

    layout(windows) {
        const open = new Set(windows.map((w) => w.id));
        for (const [id, win] of this.windows) {
            if (open.has(id)) continue;
            win.element.remove();
            document.getElementById(`brx-estilo-${id}`)?.remove();
            this.windows.delete(id);
        }
        for (const entry of windows) this.place(entry);
    }
    place(entry) {
        let win = this.windows.get(entry.id);
        if (!win) {
            const element = document.createElement('div');
            element.id = `brx-w${entry.id}`;
            element.className = `brx-window brx-${entry.type}`;
            element.dataset.window = entry.id;
            element.dataset.rock = entry.rock;
            // New text is announced by the live region, once.
            if (entry.type === 'buffer') element.setAttribute('aria-live', 'off');
            this.root.append(element);
            win = new window_kinds[entry.type](element, this.window_context);
            this.windows.set(entry.id, win);
        }
        Object.assign(win.element.style, {left: `${entry.left}px`, top: `${entry.top}px`,
                                          width: `${entry.width}px`, height: `${entry.height}px`});
        if (entry.type === 'grid') win.resize(entry.gridheight);
        if (entry.type === 'graphics') win.resize(entry.graphwidth, entry.graphheight);
        if (entry.styles) this.set_styles(entry.id, entry.styles);
    }
    set_styles(id, styles) {
        let sheet = document.getElementById(`brx-estilo-${id}`);
        if (!sheet) {
            sheet = document.createElement('style');
            sheet.id = `brx-estilo-${id}`;
            document.head.append(sheet);
        }
        sheet.textContent = style_sheet(`brx-w${id}`, styles);
    }

    set_timer(interval) {
        clearInterval(this.timer);
        this.timer = interval ? setInterval(() => this.tick(), interval) : null;
    }

    // The window with text input; single keys asked by a grid or graphics window are typed in
    // the main text window's field all the same.
    input_window() {
        const request = this.requests.find((r) => r.type);
        const win = request && this.windows.get(request.id);
        if (win instanceof buffer_window) return win;
        return [...this.windows.values()].find((w) => w instanceof buffer_window) || null;
    }
    ask_input() {
        const request = this.requests.find((r) => r.type === 'line' || r.type === 'char');
        const win = this.input_window();
        if (!request || !win) return this.input.stop(this.requests.length ? 'raton' : 'espera');
        this.input.ask(request.type, request, win.input_place());
    }
    ask_file(special) {
        this.special = special;
        const win = this.input_window();
        if (win) this.input.ask('file', special, win.input_place());
    }
    flush_queue() {
        const event = this.queued;
        this.queued = null;
        if (!event) return;
        // A line typed during a timer tick still answers the same request.
        const request = this.requests.find((r) => r.type === event.type);
        if (request && request.id === event.window) {
            this.input.stop('busy');
            this.send(event);
        }
    }
    // The location's name, as the status line shows it first, to describe pictures by.
    location() {
        const grid = [...this.windows.values()].find((w) => w instanceof grid_window);
        return grid?.text().split('\n')[0].trim().split(/\s{2,}/)[0] || '';
    }
    focus() {
        if (!this.ended) this.input.field.focus({preventScroll: true});
    }

    // The game is over, or the interpreter failed with message.
    end(message) {
        this.ended = true;
        this.set_timer(0);
        this.input.stop('fin');
        this.input.field.remove();
        this.context.on_end(message);
    }
}
