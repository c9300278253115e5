// Runs of styled text, shared by the text-buffer and text-grid windows. The interpreter sends
// them as objects {style, text, hyperlink?, css_styles?}; the older compact form, pairs of
// strings ["style", "text", ...], is read too.
import {inline_style} from 'brx/styles.js';

export function runs_of(content) {
    if (!content || !content.length || typeof content[0] !== 'string') return content || [];
    const runs = [];
    for (let i = 0; i + 1 < content.length; i += 2) runs.push({style: content[i], text: content[i + 1]});
    return runs;
}

// A <span> (or <a> for a hyperlink) for one text run; on_link(number) is called on a click.
export function text_element(run, on_link) {
    const element = document.createElement(run.hyperlink ? 'a' : 'span');
    element.className = `Style_${run.style || 'normal'}`;
    element.textContent = run.text;
    if (run.css_styles) element.style.cssText = inline_style(run.css_styles);
    if (run.hyperlink) {
        element.href = '#';
        element.classList.add('brx-link');
        element.addEventListener('click', (event) => {
            event.preventDefault();
            on_link(run.hyperlink);
        });
    }
    return element;
}
