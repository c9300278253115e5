// The Blorb resources the page draws and plays itself: the interpreter reads the same file, but
// only to find the Glulx code and the picture sizes; updates name pictures and sounds by number.
import {texts} from 'brx/texts.js';

const mime_types = {'PNG ': 'image/png', 'JPEG': 'image/jpeg', 'OGGV': 'audio/ogg', 'FORM': 'audio/aiff'};

function chunk_id(bytes, at) {
    return String.fromCharCode(bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]);
}

function word(view, at) {
    return view.getUint32(at, false);
}

// {Pict: Map(number -> {type, mime, bytes}), Snd: ..., Exec: ...}; empty for a bare Glulx story.
export function read_blorb(bytes) {
    const resources = {Pict: new Map(), 'Snd ': new Map(), Exec: new Map()};
    if (bytes.length < 24 || chunk_id(bytes, 0) !== 'FORM' || chunk_id(bytes, 8) !== 'IFRS') return resources;
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    if (chunk_id(bytes, 12) !== 'RIdx') return resources;
    const count = word(view, 20);
    for (let i = 0; i < count; i++) {
        const entry = 24 + 12 * i;
        if (entry + 12 > bytes.length) break;
        const usage = chunk_id(bytes, entry);
        const start = word(view, entry + 8);
        if (!(usage in resources) || start + 8 > bytes.length) continue;
        const type = chunk_id(bytes, start);
        // An AIFF sound is the whole FORM chunk, header included.
        const data_start = type === 'FORM' ? start : start + 8;
        const length = word(view, start + 4) + (type === 'FORM' ? 8 : 0);
        resources[usage].set(word(view, entry + 4), {
            type, mime: mime_types[type] || 'application/octet-stream',
            bytes: bytes.subarray(data_start, Math.min(bytes.length, data_start + length)),
        });
    }
    return resources;
}

// The Glulx story inside: the Blorb's executable, or the bytes themselves.
export function glulx_of(bytes, resources) {
    return resources.Exec.get(0)?.bytes || bytes;
}

// Object URLs made once per picture, for <img> and canvas drawing alike. A picture that does not
// decode is drawn as nothing, and the player is told once.
export class picture_store {
    constructor(pictures, notify) {
        this.pictures = pictures;
        this.notify = notify;
        this.told = false;
        this.urls = new Map();
        this.bitmaps = new Map();
    }
    bad() {
        if (!this.told) this.notify(texts.bad_picture);
        this.told = true;
    }
    url(number) {
        if (!this.pictures.has(number)) return null;
        if (!this.urls.has(number)) {
            const picture = this.pictures.get(number);
            this.urls.set(number, URL.createObjectURL(new Blob([picture.bytes], {type: picture.mime})));
        }
        return this.urls.get(number);
    }
    bitmap(number) {
        if (!this.pictures.has(number)) return Promise.resolve(null);
        if (!this.bitmaps.has(number)) {
            const picture = this.pictures.get(number);
            this.bitmaps.set(number, createImageBitmap(new Blob([picture.bytes], {type: picture.mime}))
                .catch(() => {
                    this.bad();
                    return null;
                }));
        }
        return this.bitmaps.get(number);
    }
}
