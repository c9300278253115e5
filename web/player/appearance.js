// How the page looks to the player: light or dark (by default as the system is) and the text
// size, both remembered for every game of the site.
import {make_button} from 'brx/files.js';
import {texts} from 'brx/texts.js';

const key = 'brelandix/apariencia';
const themes = ['auto', 'light', 'dark'];
const sizes = [14, 16, 18, 20, 23, 26, 30];

function remembered(storage) {
    try {
        return {theme: 'auto', size: 0, ...JSON.parse(storage.getItem(key) || '{}')};
    } catch {
        return {theme: 'auto', size: 0};
    }
}

function apply(choice) {
    const root = document.documentElement;
    if (choice.theme === 'auto') delete root.dataset.tema;
    else root.dataset.tema = choice.theme;
    if (choice.size) root.style.setProperty('--brx-size', `${choice.size}px`);
    else root.style.removeProperty('--brx-size');
}

// The switch and the two size buttons, with the remembered choice already applied.
export function appearance_controls(storage) {
    const choice = remembered(storage);
    apply(choice);
    const keep = () => {
        apply(choice);
        try {
            storage.setItem(key, JSON.stringify(choice));
        } catch {
            // not remembered: it still applies to this visit
        }
    };
    const theme = make_button(texts.theme_names[choice.theme], () => {
        choice.theme = themes[(themes.indexOf(choice.theme) + 1) % themes.length];
        theme.textContent = texts.theme_names[choice.theme];
        keep();
    });
    const step = (by) => () => {
        const now = choice.size || parseFloat(getComputedStyle(document.documentElement).getPropertyValue('--brx-size')) || 18;
        const at = sizes.findIndex((size) => size >= now);
        choice.size = sizes[Math.max(0, Math.min(sizes.length - 1, (at < 0 ? sizes.length - 1 : at) + by))];
        keep();
    };
    const smaller = make_button(texts.smaller, step(-1));
    smaller.setAttribute('aria-label', `${texts.smaller} (${texts.smaller_label})`);
    const larger = make_button(texts.larger, step(1));
    larger.setAttribute('aria-label', `${texts.larger} (${texts.larger_label})`);
    return [theme, smaller, larger];
}
