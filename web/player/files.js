// Files the game writes and reads (saved games, transcripts, data files), kept in the browser's
// localStorage under a key of the game's own, so two games on one site never see each other's
// saves. The story itself is served from memory at story_path.
import {from_base64, to_base64, download} from 'brx/bytes.js';
import {texts, fill} from 'brx/texts.js';

export const working_dir = '/usr';
const story_dir = '/historia';

export const extensions = {save: '.glksave', transcript: '.txt', command: '.txt', data: '.glkdata'};

export class file_store {
    constructor(game_id, story_name, story_bytes, on_error) {
        this.prefix = `brelandix/${game_id}${working_dir}/`;
        this.story_path = `${story_dir}/${story_name}`;
        this.story_bytes = story_bytes;
        this.on_error = on_error;
    }

    // Names (without the folder) of the files stored for this game, sorted.
    names() {
        const names = [];
        for (let i = 0; i < localStorage.length; i++) {
            const key = localStorage.key(i);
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
        const text = key && localStorage.getItem(key);
        return text === null || text === undefined ? null : from_base64(text);
    }
    put(name, bytes) {
        try {
            localStorage.setItem(this.prefix + name, to_base64(bytes));
        } catch {
            this.on_error(texts.storage_full);
        }
    }
    remove(name) {
        localStorage.removeItem(this.prefix + name);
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
                if (key) localStorage.removeItem(key);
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
        const name = file.name.includes('.') ? file.name : file.name + '.glksave';
        store.put(name, new Uint8Array(await file.arrayBuffer()));
        status.textContent = fill(texts.import_done, name);
        fill_list(store, list);
    });
    const buttons = document.createElement('div');
    buttons.append(make_button(texts.import, () => picker.click()),
                   make_button(texts.close, () => dialog.close()));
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
        item.append(label, make_button(texts.export, () => store.export_file(name)),
                    make_button(texts.delete, () => {
                        if (!confirm(fill(texts.confirm_delete, name))) return;
                        store.remove(name);
                        fill_list(store, list);
                    }));
        list.append(item);
    }
}

export function make_button(label, action) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = label;
    button.addEventListener('click', action);
    return button;
}
