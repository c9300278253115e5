// Stages the Estudio into one folder: the page and its modules, CodeMirror's modules from the
// build's npm folder (named in an import map, so the page loads them as they are), the template
// library, the web player, the help pages and the games "Nuevo" starts from, beside the tools
// and the condacts already in OUT; then the manifest the worker and the service worker read.
//   node stage.mjs OUT NPM_MODULES BXL PLAYER HELP INIT_LIB RECIPES EXAMPLE PICTURES_AND_SOUNDS...
import fs from 'node:fs';
import path from 'node:path';
import crypto from 'node:crypto';

const [out, modules, bxl, player, help, initLib, recipes, example, ...pictures] = process.argv.slice(2);
const here = path.dirname(new URL(import.meta.url).pathname);

// Bare names of CodeMirror's modules and the file each resolves to.
const packages = ['codemirror', '@codemirror/autocomplete', '@codemirror/commands', '@codemirror/language', '@codemirror/streamparser',
  '@codemirror/lint', '@codemirror/search', '@codemirror/state', '@codemirror/view', '@lezer/common',
  '@lezer/highlight', '@lezer/lr', 'style-mod', 'w3c-keyname', 'crelt', '@marijn/find-cluster-break'];

function entryOf(name) {
  const manifest = JSON.parse(fs.readFileSync(path.join(modules, name, 'package.json'), 'utf8'));
  const exported = manifest.exports && (manifest.exports.import || manifest.exports['.']?.import || manifest.exports['.']);
  const entry = manifest.module || (typeof exported === 'string' ? exported : null) || manifest.main;
  return path.join(modules, name, entry);
}

function copyTree(from, to, keep = () => true) {
  fs.mkdirSync(to, { recursive: true });
  for (const name of fs.readdirSync(from).filter(keep)) {
    const source = path.join(from, name);
    if (fs.statSync(source).isDirectory()) copyTree(source, path.join(to, name));
    else fs.copyFileSync(source, path.join(to, name));
  }
}

function listTree(dir, prefix = '') {
  return fs.readdirSync(dir).flatMap((name) => {
    const full = path.join(dir, name);
    return fs.statSync(full).isDirectory() ? listTree(full, `${prefix}${name}/`) : [`${prefix}${name}`];
  }).sort();
}

const imports = {};
const licences = [];
for (const name of packages) {
  const target = `lib/${name.replace(/[@/]/g, (c) => (c === '/' ? '-' : ''))}.js`;
  fs.mkdirSync(path.join(out, 'lib'), { recursive: true });
  fs.copyFileSync(entryOf(name), path.join(out, target));
  imports[name] = `./${target}`;
  const licence = ['LICENSE', 'LICENSE.md', 'LICENSE.txt'].map((f) => path.join(modules, name, f)).find(fs.existsSync);
  if (licence) licences.push(`== ${name} ==\n${fs.readFileSync(licence, 'utf8')}`);
}
fs.writeFileSync(path.join(out, 'LICENCIAS'), licences.join('\n'));

copyTree(path.join(here, 'src'), path.join(out, 'src'));
for (const file of ['estudio.css', 'sw.js', 'estudio.webmanifest']) fs.copyFileSync(path.join(here, file), path.join(out, file));
// plugin.bxl is brxc's own, rewritten at every run (and left in bin/bxl by the last one).
copyTree(bxl, path.join(out, 'bxl'), (name) => name !== 'plugin.bxl');
copyTree(player, path.join(out, 'web'));
if (fs.existsSync(help)) copyTree(help, path.join(out, 'ayuda'));  // made with the desktop editor
fs.mkdirSync(path.join(out, 'plantillas'), { recursive: true });
fs.copyFileSync(initLib, path.join(out, 'plantillas', 'init.lib'));
fs.copyFileSync(example, path.join(out, 'plantillas', path.basename(example)));
for (const picture of pictures) fs.copyFileSync(picture, path.join(out, 'plantillas', path.basename(picture)));

// The manual's recipes, each with the pictures and sounds its source names.
const recipeTemplates = {};
for (const name of fs.readdirSync(recipes).filter((f) => f.endsWith('.bxs')).sort()) {
  fs.copyFileSync(path.join(recipes, name), path.join(out, 'plantillas', name));
  const source = fs.readFileSync(path.join(recipes, name), 'latin1');
  const named = [...source.matchAll(/^#(?:picture|sound)\s+\d+\s+"([^"]+)"/gm)].map((m) => m[1]);
  recipeTemplates[name.replace(/\.bxs$/, '')] = { fuente: name, recursos: named };
}

// The page itself last, once the version of everything it serves is known.
const files = listTree(out).filter((f) => !['index.html', 'manifiesto.json'].includes(f));
const hash = crypto.createHash('sha256');
for (const f of files) hash.update(f).update(fs.readFileSync(path.join(out, f)));
const version = hash.digest('hex').slice(0, 16);
const page = fs.readFileSync(path.join(here, 'index.html'), 'utf8')
  .replace('@IMPORTMAP@', `<script type="importmap">${JSON.stringify({ imports })}</script>`)
  .replace('@VERSION@', version);
fs.writeFileSync(path.join(out, 'index.html'), page);
const manifest = {
  version,
  bxl: listTree(path.join(out, 'bxl')),
  web: listTree(path.join(out, 'web')),
  herramientas: listTree(path.join(out, 'herramientas')).filter((f) => f.endsWith('.js')).map((f) => f.slice(0, -3)),
  plantillas: {
    init: { fuente: 'init.lib', recursos: [] },
    faro: { fuente: path.basename(example), recursos: ['playa.png', 'caseta.png', 'faro.png', 'galeria.png', 'sala.png'] },
    ...recipeTemplates,
  },
  todos: ['./', 'index.html', ...files],
};
fs.writeFileSync(path.join(out, 'manifiesto.json'), JSON.stringify(manifest, null, 1));
