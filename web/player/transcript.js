// Everything the game showed in its text windows, in reading order, for the player to download
// and for the screen-reader live region, which announces only what is new.
import {download} from 'brx/bytes.js';

export class transcript {
    constructor(live_region) {
        this.lines = [''];
        this.joined = '';
        this.live = live_region;
        this.fresh = [];
    }
    // A run of text continues the current line; a paragraph starts a new one. Text not spoken
    // (what the player typed) is in the transcript but not announced.
    add_text(text, spoken = true) {
        this.lines[this.lines.length - 1] += text;
        this.joined = null;
        if (spoken) this.fresh.push(text);
    }
    new_line() {
        this.lines.push('');
        this.joined = null;
        this.fresh.push('\n');
    }
    // Asked for often by whatever embeds the page: joined once per change.
    text() {
        this.joined ??= this.lines.join('\n');
        return this.joined;
    }
    // Called once per update: the live region gets that update's text in one announcement.
    announce() {
        // The prompt that ends each turn is not news either.
        const text = this.fresh.join('').trim().replace(/\s*>$/, '');
        this.fresh = [];
        if (text) this.live.textContent = text;
    }
    download(name) {
        download(name, new TextEncoder().encode(this.text() + '\n'), 'text/plain;charset=utf-8');
    }
}
