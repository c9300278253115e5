// The game's place, kept on every turn: the inputs the player gave since the start and the
// random seed, so that replaying them rebuilds the same state (the interpreters keep no state of
// their own that the page could store). A reload in the same tab goes on at once; a later
// visit, or a page inside another (an editor's preview), starts anew and offers to go on.
const resume_flag = 'brelandix/seguir';
const asked = '#pedido';  // the flag's mark when the player asked to go on (in a frame too)

export class autosave {
    constructor(storage, game_id, story_header) {
        this.storage = storage;
        // A rebuilt story (another checksum) never replays the inputs of the one before.
        const checksum = [...story_header.subarray(32, 36)].map((b) => b.toString(16).padStart(2, '0')).join('');
        this.key = `brelandix/${game_id}/continuar`;
        this.checksum = checksum;
        this.previous = this.read();
        this.inputs = [];
        this.seed = 1 + Math.floor(Math.random() * 0x7fffffff);
    }
    read() {
        try {
            const saved = JSON.parse(this.storage.getItem(this.key));
            return saved && saved.checksum === this.checksum && saved.inputs?.length ? saved : null;
        } catch {
            return null;
        }
    }
    // Whether the game goes on at once: a reload of this tab, or the player asked for it.
    resumes_now() {
        if (!this.previous) return false;
        let flag = null;
        try {
            flag = sessionStorage.getItem(resume_flag);
            sessionStorage.removeItem(resume_flag);
        } catch {
            return false;
        }
        return flag === this.key + asked || (flag === this.key && window.top === window);
    }
    // The inputs to replay, and the seed they were played with.
    take_previous() {
        const previous = this.previous;
        this.previous = null;
        this.inputs = previous.inputs;
        this.seed = previous.seed;
        this.write();
        return previous;
    }
    record(input) {
        this.inputs.push(input);
        this.previous = null;
        this.write();
    }
    // The last input undone: the one that made the interpreter fail.
    drop_last() {
        this.inputs.pop();
        this.write();
    }
    write() {
        try {
            this.storage.setItem(this.key, JSON.stringify({checksum: this.checksum, seed: this.seed, inputs: this.inputs}));
            sessionStorage.setItem(resume_flag, this.key);
        } catch {
            // No room, or no storage: the game goes on without its place kept.
        }
    }
    clear() {
        this.inputs = [];
        this.previous = null;
        try {
            this.storage.removeItem(this.key);
            sessionStorage.removeItem(resume_flag);
        } catch {
            // nothing kept, nothing to forget
        }
    }
    resume_on_reload() {
        try {
            sessionStorage.setItem(resume_flag, this.key + asked);
        } catch {
            // the player will be offered to go on instead
        }
    }
}
