// Files the game writes and reads (saved games, transcripts, data files), kept in the browser's
// localStorage under a key of the game's own, so two games on one site never see each other's
// saves. The story itself is served from memory at story_path. Where the browser refuses
// storage (private modes, strict settings) the files live in memory for this visit only.
import {from_base64, to_base64, download} from 'brx/bytes.js';
import {texts, fill} from 'brx/texts.js';

// localStorage's calls, or a Map behind the same calls when reading it throws.
export function open_storage(on_blocked) {
    try {
        const storage = window.localStorage;
        const probe = 'brelandix/.prueba';
        storage.setItem(probe, '1');
        storage.removeItem(probe);
        return storage;
    } catch (error) {
        // A full store still reads: only a refusal to open it is "blocked".
        if (error?.name === 'QuotaExceededError') return window.localStorage;
        on_blocked(texts.storage_blocked);
        const memory = new Map();
        return {
            get length() { return memory.size; },
            key: (i) => [...memory.keys()][i] ?? null,
            getItem: (key) => memory.get(key) ?? null,
            setItem: (key, value) => memory.set(key, String(value)),
            removeItem: (key) => memory.delete(key),
        };
    }
}

// Why bytes are not a saved game of this story, or '' when they are: a Quetzal FORM whose
// chunks fill it exactly and whose IFhd is the story's own header.
export function save_fault(bytes, story_header) {
    const id = (at) => String.fromCharCode(...bytes.subarray(at, at + 4));
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    if (bytes.length < 12 || id(0) !== 'FORM' || id(8) !== 'IFZS') return texts.save_not_save;
    const end = view.getUint32(4) + 8;
    if (end > bytes.length) return texts.save_cut;
    let header = null;
    for (let at = 12; at < end;) {
        if (at + 8 > end) return texts.save_cut;
        const length = view.getUint32(at + 4);
        if (at + 8 + length > end) return texts.save_cut;
        if (id(at) === 'IFhd') header = bytes.subarray(at + 8, at + 8 + length);
        at += 8 + length + (length % 2);
    }
    if (!header || header.length !== 128 || header.some((byte, i) => byte !== story_header[i])) return texts.save_other_game;
    return '';
}

export const working_dir = '/usr';
const story_dir = '/historia';

export const extensions = {save: '.glksave', transcript: '.txt', command: '.txt', data: '.glkdata'};

// The file a name typed at a file prompt stands for: the name as typed (the store is flat, so
// "/" and "." are kept), with the kind's extension unless it already ends with it.
export function file_path(name, type) {
    const extension = extensions[type] || '';
    const whole = name.toLowerCase().endsWith(extension) ? name : name + extension;
    return `${working_dir}/${whole}`;
}

export class file_store {
    // story_header: the Glulx story's first 128 bytes, which every save of it repeats.
    constructor(game_id, story_name, story_bytes, story_header, on_error) {
        this.prefix = `brelandix/${game_id}${working_dir}/`;
        this.story_path = `${story_dir}/${story_name}`;
        this.story_bytes = story_bytes;
        this.story_header = story_header;
        this.on_error = on_error;
        this.storage = open_storage(on_error);
    }

    // Names (without the folder) of the files stored for this game, sorted.
    names() {
        const names = [];
        for (let i = 0; i < this.storage.length; i++) {
            const key = this.storage.key(i);
            if (key.startsWith(this.prefix)) names.push(key.slice(this.prefix.length));
        }
        return names.sort();
    }
    key(path) {
        return path.startsWith(working_dir + '/') ? this.prefix + path.slice(working_dir.length + 1) : null;
    }
    get(path) {
        if (path === this.story_path) return this.story_bytes;
        const key = this.key(path);
        const text = key && this.storage.getItem(key);
        return text === null || text === undefined ? null : from_base64(text);
    }
    // False when there is no room.
    put(name, bytes) {
        try {
            this.storage.setItem(this.prefix + name, to_base64(bytes));
            return true;
        } catch {
            this.on_error(texts.storage_full);
            return false;
        }
    }
    remove(name) {
        this.storage.removeItem(this.prefix + name);
    }
    export_file(name) {
        const bytes = this.get(`${working_dir}/${name}`);
        if (bytes) download(name, bytes, name.endsWith('.txt') ? 'text/plain' : 'application/octet-stream');
    }

    // The async Dialog emglken asks for. write() gets views into the interpreter's memory,
    // which change under us: copy before keeping.
    dialog() {
        const store = this;
        return {
            async: true,
            get_dirs: () => ({storyfile: story_dir, system_cwd: working_dir, temp: '/tmp', working: working_dir}),
            set_storyfile_dir: (dir) => ({storyfile: dir, working: working_dir}),
            exists: async (path) => store.get(path) !== null,
            read: async (path) => store.get(path),
            write: async (files) => {
                for (const [path, view] of Object.entries(files)) {
                    const key = store.key(path);
                    if (key) store.put(key.slice(store.prefix.length), new Uint8Array(view));
                }
            },
            delete: async (path) => {
                const key = store.key(path);
                if (key) store.storage.removeItem(key);
            },
        };
    }
}

// The "Partidas" panel: what is stored, each with Exportar and Borrar, and Importar, which
// stores a saved game brought from another browser or machine.
export function open_files_panel(store, on_close) {
    const dialog = document.createElement('dialog');
    dialog.className = 'brx-panel';
    dialog.setAttribute('aria-label', texts.files_title);
    const title = document.createElement('h2');
    title.textContent = texts.files_title;
    const list = document.createElement('ul');
    const status = document.createElement('p');
    status.setAttribute('role', 'status');
    const picker = document.createElement('input');
    picker.type = 'file';
    picker.hidden = true;
    picker.addEventListener('change', async () => {
        const file = picker.files[0];
        if (!file) return;
        picker.value = '';
        const name = file.name.includes('.') ? file.name : file.name + '.glksave';
        const bytes = new Uint8Array(await file.arrayBuffer());
        const fault = name.endsWith('.glksave') ? save_fault(bytes, store.story_header) : '';
        if (fault) status.textContent = fill(texts.import_refused, name) + fault;
        else status.textContent = fill(store.put(name, bytes) ? texts.import_done : texts.import_no_room, name);
        fill_list(store, list);
    });
    const buttons = document.createElement('div');
    buttons.append(make_button(texts.import, () => picker.click(), false),
                   make_button(texts.close, () => dialog.close(), false));
    dialog.append(title, list, status, picker, buttons);
    dialog.addEventListener('close', () => {
        dialog.remove();
        on_close();
    });
    document.body.append(dialog);
    fill_list(store, list);
    dialog.showModal();
}

function fill_list(store, list) {
    list.replaceChildren();
    const names = store.names();
    if (!names.length) {
        const empty = document.createElement('li');
        empty.textContent = texts.files_empty;
        list.append(empty);
    }
    for (const name of names) {
        const item = document.createElement('li');
        const label = document.createElement('span');
        label.textContent = name;
        item.append(label, make_button(texts.export, () => store.export_file(name), false),
                    make_button(texts.delete, () => {
                        if (!confirm(fill(texts.confirm_delete, name))) return;
                        store.remove(name);
                        fill_list(store, list);
                    }, false));
        list.append(item);
    }
}

// A button; unless inside a panel, it gives the focus back to the command line once clicked,
// so that the next key the player types is not lost on the button.
export function make_button(label, action, back_to_command = true) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = label;
    button.addEventListener('click', () => {
        action();
        if (back_to_command) document.querySelector('.brx-input')?.focus({preventScroll: true});
    });
    return button;
}
