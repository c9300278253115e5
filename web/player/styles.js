// The game's style hints, as the interpreter sends them with each window: {selector: {css}},
// selectors such as ".Style_header" or "" for the window itself. They become one <style>
// element per window, scoped by the window's element id.
const skipped = new Set(['monospace', 'reverse']);

function declarations(properties) {
    const lines = [];
    for (const [name, value] of Object.entries(properties)) {
        if (skipped.has(name)) continue;
        lines.push(`${name}: ${value};`);
    }
    if (properties.monospace) lines.push('font-family: var(--brx-mono);');
    if (properties.reverse) lines.push('filter: invert(1);');
    return lines.join(' ');
}

export function style_sheet(element_id, styles) {
    const rules = [];
    for (const [selector, properties] of Object.entries(styles || {})) {
        rules.push(`#${element_id}${selector ? ' ' + selector : ''} { ${declarations(properties)} }`);
    }
    // The normal style's colours are the window's own, so the margins and empty lines match.
    const normal = (styles || {})['.Style_normal'];
    if (normal) {
        const colours = {};
        if (normal['background-color']) colours['background-color'] = normal['background-color'];
        if (normal.color) colours.color = normal.color;
        rules.push(`#${element_id} { ${declarations(colours)} }`);
    }
    return rules.join('\n');
}

// css_styles on one run (Gargoyle text formatting): the same properties, inline.
export function inline_style(properties) {
    return declarations(properties);
}
