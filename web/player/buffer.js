// The text-buffer window: paragraphs of styled runs, inline pictures, hyperlinks, and "more"
// paging: when one update brings more text than the window shows, the window stops at the
// first new line and waits for the player to read on.
import {runs_of, text_element} from 'brx/runs.js';
import {texts} from 'brx/texts.js';

const image_floats = {marginleft: 'left', marginright: 'right'};
const image_aligns = {inlineup: 'top', inlinedown: 'bottom', inlinecenter: 'middle'};
// Paragraphs go in plain blocks of this many: a layout after new text then walks a few blocks and
// the last one's paragraphs, not every paragraph of a long game.
const block_size = 32;

export class buffer_window {
    constructor(element, context) {
        this.element = element;
        this.context = context;  // {pictures, transcript, on_link(window_id, number)}
        this.id = Number(element.dataset.window);
        this.text = document.createElement('div');
        this.text.className = 'brx-text';
        this.more = document.createElement('button');
        this.more.type = 'button';
        this.more.className = 'brx-more';
        this.more.textContent = texts.more;
        this.more.title = texts.more_hint;
        this.more.hidden = true;
        this.more.addEventListener('click', () => this.page());
        element.append(this.text, this.more);
        element.addEventListener('scroll', () => this.check_more());
        this.paragraph = null;
        this.block = null;
        this.paragraphs = 0;
    }

    // Where the text ends before an update: taken before any window of the update changes, while
    // the page's layout is still the one on screen and costs nothing to read.
    prepare() {
        this.start = this.text.scrollHeight;
    }
    // content: {clear?, bg?, fg?, text: [{append?, flowbreak?, content?}]}
    update(content) {
        const start = this.start ?? this.text.scrollHeight;
        this.start = undefined;
        if (content.clear) this.clear(content);
        for (const paragraph of content.text || []) this.add_paragraph(paragraph);
        this.show_new_text(content.clear ? 0 : start);
    }
    clear(content) {
        this.text.replaceChildren();
        this.paragraph = this.block = null;
        this.paragraphs = 0;
        // The transcript keeps what was cleared; the new text starts a line of its own.
        this.context.transcript.new_line();
        this.element.style.backgroundColor = content.bg || '';
        this.element.style.color = content.fg || '';
    }
    add_paragraph(paragraph) {
        if (!paragraph.append || !this.paragraph) {
            this.paragraph = document.createElement('div');
            this.paragraph.className = 'brx-par';
            if (!this.block || this.block.childElementCount >= block_size) {
                this.block = document.createElement('div');
                this.text.append(this.block);
            }
            this.block.append(this.paragraph);
            if (++this.paragraphs > 1) this.context.transcript.new_line();
        }
        if (paragraph.flowbreak) this.paragraph.classList.add('brx-flowbreak');
        const runs = runs_of(paragraph.content);
        if (runs.length && !this.paragraph.dataset.style) {
            this.paragraph.dataset.style = runs[0].style || 'normal';
            this.paragraph.classList.add(`Style_${this.paragraph.dataset.style}_par`);
        }
        for (const run of runs) this.paragraph.append(this.run_element(run));
    }
    run_element(run) {
        if (run.special === 'image') return this.image_element(run);
        // The echo of the player's own command is not read out again.
        this.context.transcript.add_text(run.text, run.style !== 'input');
        return text_element(run, (number) => this.context.on_link(this.id, number));
    }
    image_element(run) {
        const image = document.createElement('img');
        image.className = 'brx-image';
        image.src = this.context.pictures.url(run.image) || '';
        image.alt = run.alttext || this.context.describe() || texts.picture;
        // A picture that does not decode is left out, and the game goes on.
        image.addEventListener('error', () => {
            image.remove();
            this.context.pictures.bad();
        });
        if (run.widthratio) image.style.width = `${run.widthratio * 100}%`;
        else if (run.width) image.style.width = `${run.width}px`;
        if (run.aspectwidth && run.aspectheight) image.style.aspectRatio = `${run.aspectwidth} / ${run.aspectheight}`;
        else if (run.height) image.style.height = `${run.height}px`;
        if (run.winmaxwidth) image.style.maxWidth = `${run.winmaxwidth * 100}%`;
        if (image_floats[run.alignment]) image.style.float = image_floats[run.alignment];
        if (image_aligns[run.alignment]) image.style.verticalAlign = image_aligns[run.alignment];
        if (!run.hyperlink) return image;
        const link = text_element({style: 'normal', text: '', hyperlink: run.hyperlink},
                                  (number) => this.context.on_link(this.id, number));
        link.append(image);
        return link;
    }

    // A name typed at a file prompt, shown where it was typed; what follows starts a new line.
    echo(text) {
        const typed = document.createElement('span');
        typed.className = 'Style_input';
        typed.textContent = text;
        this.input_place().append(' ', typed);
        this.context.transcript.add_text(text, false);
        this.paragraph = null;
    }

    // The paragraph the input field goes after: the last one, where the prompt is.
    input_place() {
        if (!this.paragraph) this.add_paragraph({content: []});
        return this.paragraph;
    }

    show_new_text(start) {
        const view = this.element;
        // The line the player typed stays in sight above the new text.
        const from = Math.max(0, start - this.context.line_height());
        if (this.text.scrollHeight - from > view.clientHeight) {
            view.scrollTop = from;
            this.more.hidden = false;
        } else {
            view.scrollTop = view.scrollHeight;
        }
        this.check_more();
    }
    more_pending() {
        return !this.more.hidden;
    }
    // One window-full on, keeping a line of what was read in sight, and starting on a whole line.
    page() {
        const view = this.element;
        const line = this.context.line_height();
        const step = Math.max(line, Math.floor((view.clientHeight - line) / line) * line - line);
        view.scrollTop += step;
        this.check_more();
    }
    to_end() {
        this.element.scrollTop = this.element.scrollHeight;
        this.check_more();
    }
    check_more() {
        const view = this.element;
        if (view.scrollTop + view.clientHeight >= view.scrollHeight - 2) this.more.hidden = true;
    }
}
