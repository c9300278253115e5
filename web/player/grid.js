// The text-grid window (the status line): rows of fixed-width cells, each update replacing
// whole rows.
import {runs_of, text_element} from 'brx/runs.js';

export class grid_window {
    constructor(element, context) {
        this.element = element;
        this.context = context;
        this.id = Number(element.dataset.window);
        this.rows = [];
    }
    // Called with the window's entry from windows[]: the grid's size in characters.
    resize(height) {
        while (this.rows.length < height) {
            const row = document.createElement('div');
            row.className = 'brx-row';
            this.element.append(row);
            this.rows.push(row);
        }
        while (this.rows.length > height) this.rows.pop().remove();
    }
    // content: {clear?, bg?, fg?, lines: [{line, content?}]}
    update(content) {
        if (content.clear) {
            for (const row of this.rows) row.replaceChildren();
            this.element.style.backgroundColor = content.bg || '';
            this.element.style.color = content.fg || '';
        }
        for (const line of content.lines || []) {
            const row = this.rows[line.line];
            if (!row) continue;
            row.replaceChildren(...runs_of(line.content).map(
                (run) => text_element(run, (number) => this.context.on_link(this.id, number))));
        }
    }
    text() {
        return this.rows.map((row) => row.textContent.trimEnd()).join('\n');
    }
}
