import {texts} from 'brx/texts.js';

// The graphics window: a canvas on which the game's drawing operations run in order. Pictures
// decode asynchronously, so the operations of each update wait for those before them.
function copy_of(canvas) {
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    copy.getContext('2d').drawImage(canvas, 0, 0);
    return copy;
}

export class graphics_window {
    constructor(element, context) {
        this.element = element;
        this.context = context;
        this.id = Number(element.dataset.window);
        this.canvas = document.createElement('canvas');
        this.canvas.setAttribute('role', 'img');
        this.canvas.setAttribute('aria-label', texts.picture);
        element.append(this.canvas);
        this.background = '#FFFFFF';
        this.offset = 0;  // how far right the pictures are drawn, to centre them
        this.queue = Promise.resolve();
        this.canvas.addEventListener('click', (event) => this.click(event));
    }
    resize(width, height) {
        if (this.canvas.width === width && this.canvas.height === height) return;
        // Resizing wipes a canvas: keep what was drawn, scaled to the new size, until the game
        // draws again.
        const old = this.canvas.width && this.canvas.height ? copy_of(this.canvas) : null;
        this.canvas.width = width;
        this.canvas.height = height;
        if (old) this.canvas.getContext('2d').drawImage(old, 0, 0, width, height);
    }
    // content: {draw: [{special: 'fill'|'setcolor'|'image', ...}]}
    update(content) {
        const operations = content.draw || [];
        this.queue = this.queue.then(() => this.run(operations));
    }
    // The pictures of one redraw, taken together, are centred across the window: a game that
    // draws a small picture at the left of a wide window meant it to be seen, not to sit aside.
    centre(operations, bitmaps) {
        const images = operations.map((op, i) => ({op, bitmap: bitmaps[i]})).filter(({bitmap}) => bitmap);
        if (!images.length) return;
        const left = Math.min(...images.map(({op}) => op.x ?? 0));
        const right = Math.max(...images.map(({op, bitmap}) => (op.x ?? 0) + (op.width ?? bitmap.width)));
        this.offset = Math.max(0, Math.floor((this.canvas.width - (right - left)) / 2) - left);
    }
    async run(operations) {
        const drawing = this.canvas.getContext('2d');
        // Small pictures scaled up keep their pixels sharp.
        drawing.imageSmoothingEnabled = false;
        const bitmaps = await Promise.all(operations.map((op) => op.special === 'image' ? this.context.pictures.bitmap(op.image) : null));
        this.centre(operations, bitmaps);
        operations.forEach((op, i) => {
            if (op.special === 'setcolor') {
                this.background = op.color;
            } else if (op.special === 'fill') {
                drawing.fillStyle = op.color || this.background;
                drawing.fillRect(op.x ?? 0, op.y ?? 0, op.width ?? this.canvas.width, op.height ?? this.canvas.height);
            } else if (op.special === 'image' && bitmaps[i]) {
                const bitmap = bitmaps[i];
                drawing.drawImage(bitmap, (op.x ?? 0) + this.offset, op.y ?? 0, op.width ?? bitmap.width, op.height ?? bitmap.height);
                this.canvas.setAttribute('aria-label', op.alttext || this.context.describe() || texts.picture);
            }
        });
    }
    click(event) {
        const box = this.canvas.getBoundingClientRect();
        const x = Math.floor((event.clientX - box.left) * this.canvas.width / box.width) - this.offset;
        const y = Math.floor((event.clientY - box.top) * this.canvas.height / box.height);
        this.context.on_mouse(this.id, x, y);
    }
}
