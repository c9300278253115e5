// Sound channels through the browser's own audio. OGG plays; browsers decode no AIFF, so an AIFF
// sound is skipped and the player is told once (the game goes on as without sound).
import {texts} from 'brx/texts.js';

export class sound_player {
    constructor(sounds, notify) {
        this.sounds = sounds;
        this.notify = notify;
        this.channels = new Map();  // channel id -> the Audio playing on it
        this.volumes = new Map();   // channel id -> 0..1
        this.urls = new Map();
        this.aiff_told = false;
    }
    url(number) {
        if (!this.urls.has(number)) {
            const sound = this.sounds.get(number);
            this.urls.set(number, URL.createObjectURL(new Blob([sound.bytes], {type: sound.mime})));
        }
        return this.urls.get(number);
    }
    // schannels: [{id, ops: [{op: 'play'|'stop'|'volume'|'pause'|'unpause', snd, repeats, ...}]}]
    apply(schannels) {
        for (const channel of schannels)
            for (const op of channel.ops || []) this.run(channel.id, op);
    }
    run(id, op) {
        const audio = this.channels.get(id);
        if (op.op === 'stop' || op.op === 'play') this.stop(id);
        if (op.op === 'play') this.play(id, op);
        else if (op.op === 'pause' && audio) audio.pause();
        else if (op.op === 'unpause' && audio) audio.play().catch(() => {});
        else if (op.op === 'volume') this.volume(id, op);
    }
    play(id, op) {
        const sound = this.sounds.get(op.snd);
        if (!sound) return;
        if (sound.type === 'FORM') {
            if (!this.aiff_told) this.notify(texts.aiff_notice);
            this.aiff_told = true;
            return;
        }
        const audio = new Audio(this.url(op.snd));
        audio.loop = op.repeats === -1;
        let left = op.repeats > 0 ? op.repeats - 1 : 0;
        audio.addEventListener('ended', () => {
            if (left-- > 0) audio.play().catch(() => {});
        });
        audio.volume = this.volumes.get(id) ?? 1;
        this.channels.set(id, audio);
        // Autoplay rules can refuse before the first key press; the game does not depend on it.
        audio.play().catch(() => {});
    }
    stop(id) {
        this.channels.get(id)?.pause();
        this.channels.delete(id);
    }
    volume(id, op) {
        // Glk volumes: 0x10000 is full volume.
        const level = Math.max(0, Math.min(1, (op.vol ?? 0x10000) / 0x10000));
        this.volumes.set(id, level);
        const audio = this.channels.get(id);
        if (audio) audio.volume = level;
    }
}
