// Brelandix Estudio: the page. The game is held as the desktop editor's pages, one editor state
// each (so each page keeps its own undo); builds and publications run in the worker; games are
// kept in the browser as the author types.
import { EditorView, basicSetup } from 'codemirror';
import { EditorState } from '@codemirror/state';
import { keymap } from '@codemirror/view';
import { setDiagnostics, lintGutter } from '@codemirror/lint';
import { autocompletion } from '@codemirror/autocomplete';
import { splitSource, joinPages, pageOfLine, strayHeaders } from './pages.mjs';
import { decodeSource, encodeSource, decodeOutput } from './codec.mjs';
import { languageFor, colours, completeCondact, findCondact } from './language.mjs';
import { startWorker } from './runner.mjs';
import { saveGame, loadGame, listGames } from './store.mjs';
import { openSource, saveSource, download } from './disk.mjs';
import { zipFolder } from './zip.mjs';
import { phrases } from './frases.mjs';

const $ = (id) => document.getElementById(id);
const call = startWorker(new URL('./worker.mjs', import.meta.url));
const root = new URL('../', import.meta.url);
const manifest = fetch(new URL('manifiesto.json', root)).then((r) => r.json());

const game = { name: '', pages: [], resources: new Map(), handle: null, current: 0, built: null };
let view = null;
let storageOk = true;

function say(text) {
  $('estado').textContent = text;
}

function kindOf(page) {
  return page.header ? page.header.slice(1, 4).toUpperCase() : '';
}

function extensions(page) {
  const kind = kindOf(page);
  return [
    basicSetup, lintGutter(), colours, languageFor(kind), EditorState.phrases.of(phrases),
    autocompletion({ override: kind === 'PRO' ? [completeCondact] : [] }),
    keymap.of([{ key: 'F1', run: () => (showHelp(), true) }]),
    EditorView.updateListener.of((u) => { if (u.docChanged) keepSoon(); }),
  ];
}

function newState(page, text) {
  return EditorState.create({ doc: text, extensions: extensions(page) });
}

function renderTabs() {
  const tabs = $('paginas');
  tabs.replaceChildren(...game.pages.map((page, i) => {
    const b = document.createElement('button');
    b.type = 'button';
    b.role = 'tab';
    b.textContent = page.caption;
    b.setAttribute('aria-selected', String(i === game.current));
    b.onclick = () => showPage(i);
    return b;
  }));
}

function showPage(i, line = null) {
  if (view) game.pages[game.current].state = view.state;
  game.current = i;
  view.setState(game.pages[i].state);
  renderTabs();
  if (line) {
    const at = view.state.doc.line(Math.min(line, view.state.doc.lines));
    view.dispatch({ selection: { anchor: at.from }, scrollIntoView: true });
  }
  view.focus();
}

function pageTexts() {
  if (view) game.pages[game.current].state = view.state;
  return game.pages.map((p) => ({ header: p.header, text: p.state.doc.toString() }));
}

function sourceBytes() {
  return encodeSource(joinPages(pageTexts()));
}

function openGame(name, bytes, resources = new Map(), handle = null) {
  const { text, encoding } = decodeSource(bytes);
  game.name = name;
  game.resources = resources;
  game.handle = handle;
  game.current = 0;
  game.pages = splitSource(text).map((p) => ({ ...p, state: null }));
  for (const page of game.pages) page.state = newState(page, page.text);
  view.setState(game.pages[0].state);
  renderTabs();
  showMessages([]);
  say(`${name}: ${game.pages.length} páginas (${encoding}).`);
  renderGames();
  view.focus();
}

// ---- Keeping the game in the browser ----

let keepTimer = 0;
function keepSoon() {
  clearTimeout(keepTimer);
  keepTimer = setTimeout(keepNow, 600);
}

async function keepNow() {
  if (!storageOk || !game.name) return;
  try {
    await saveGame({ name: game.name, source: sourceBytes().bytes, resources: [...game.resources] });
  } catch {
    storageOk = false;
    say('El navegador no deja guardar aquí: guarda el juego en el disco con «Guardar».');
  }
}

async function renderGames() {
  let names = [];
  try {
    names = await listGames();
  } catch {
    storageOk = false;
  }
  $('juegos').replaceChildren(...names.map((name) => {
    const li = document.createElement('li');
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = name;
    b.setAttribute('aria-current', String(name === game.name));
    b.onclick = async () => {
      await keepNow();
      const g = await loadGame(name);
      if (g) openGame(g.name, g.source, new Map(g.resources));
    };
    li.append(b);
    return li;
  }));
}

// ---- Messages of a build ----

function showMessages(items) {
  $('mensajes').replaceChildren(...items.map((m) => {
    const li = document.createElement('li');
    li.className = m.severity;
    li.textContent = m.text;
    if (m.page !== undefined) {
      li.dataset.page = m.page;
      li.tabIndex = 0;
      li.onclick = () => showPage(m.page, m.line);
      li.onkeydown = (e) => { if (e.key === 'Enter') showPage(m.page, m.line); };
    }
    return li;
  }));
  for (let i = 0; i < game.pages.length; i++) {
    const state = i === game.current ? view.state : game.pages[i].state;
    const marks = items.filter((m) => m.page === i && m.line).map((m) => {
      const line = state.doc.line(Math.min(m.line, state.doc.lines));
      return { from: line.from, to: line.to, severity: m.severity === 'error' ? 'error' : 'warning', message: m.text };
    });
    const marking = setDiagnostics(state, marks);
    if (i === game.current) view.dispatch(marking);
    else game.pages[i].state = state.update(marking).state;
  }
}

// A tool's line about the joined file, placed on its page.
function placed(text, line, severity) {
  const at = line ? pageOfLine(pageTexts(), line) : null;
  return at ? { text, severity, page: at.page, line: at.line } : { text, severity };
}

function strayMessages() {
  const pages = pageTexts();
  return strayHeaders(pages).map((s) => ({
    severity: 'aviso', page: s.page, line: s.line,
    text: `La página «${game.pages[s.page].caption}» lleva la cabecera de sección ${s.header} en su línea ${s.line}: ` +
          'al volver a abrir el juego sería una página aparte. Lleva ese texto a su página o quita la cabecera.',
  }));
}

async function build() {
  const { bytes, lost } = sourceBytes();
  const messages = [...strayMessages(), ...lost.map((l) => placed(
    `El carácter ${l.char} de la línea ${l.line} no cabe en Windows-1252 y se guarda como «?».`, l.line, 'aviso'))];
  say('Compilando…');
  const started = performance.now();
  const files = [[`${game.name}.TMP`, bytes], ...game.resources];
  const result = await call('build', { name: game.name, files });
  const ms = Math.round(performance.now() - started);
  for (const e of result.errors) messages.push(placed(decodeOutput(e.text), e.line, 'error'));
  for (const f of result.findings) messages.push(placed(decodeOutput(f.text), f.line, f.severity));
  if (!result.ok && !result.errors.length && !result.findings.length) {
    const last = result.log[result.log.length - 1];
    messages.push({ severity: 'error', text: `${last.tool} no ha terminado bien: ${decodeOutput(last.output).trim().split('\n').pop()}` });
  }
  showMessages(messages);
  game.built = result.ok ? new Map(result.files) : null;
  say(result.ok ? `Compilado en ${ms} ms.` : `La compilación se ha parado en ${result.failed}.`);
  return result.ok;
}

async function publish(single) {
  if (!game.built && !(await build())) return null;
  const result = await call('publish', { name: game.name, files: [...game.built], single });
  if (!result.ok) {
    say(`No se ha podido publicar: ${decodeOutput(result.output).trim().split('\n').pop()}`);
    return null;
  }
  return new Map(result.files);
}

// ---- Playing in the page ----

let transcriptTimer = 0;
async function play() {
  game.built = null;
  const page = await publish(true);
  if (!page) return;
  const frame = $('partida');
  if (frame.src) URL.revokeObjectURL(frame.src);
  frame.src = URL.createObjectURL(new Blob([page.get(`${game.name}.html`)], { type: 'text/html' }));
  clearInterval(transcriptTimer);
  transcriptTimer = setInterval(() => {
    const player = frame.contentWindow && frame.contentWindow.brelandix;
    if (player) $('transcripcion').textContent = player.transcript();
  }, 500);
  frame.onload = () => frame.contentWindow.focus();
  say('Jugando.');
}

async function publishChoice(kind) {
  game.built = null;
  const files = await publish(kind === 'pagina');
  if (!files) return;
  if (kind === 'pagina') download(`${game.name}.html`, files.get(`${game.name}.html`), 'text/html');
  else download(`${game.name}-web.zip`, zipFolder(`${game.name}-web`, files));
  say('Publicado: revisa las descargas del navegador.');
}

// ---- Help, files, resources ----

function showHelp() {
  const state = view.state;
  const word = state.wordAt(state.selection.main.head);
  const c = word && findCondact(state.sliceDoc(word.from, word.to));
  $('ayuda-marco').src = new URL(`ayuda/${c ? c.help : 'index'}.html`, root).href;
  $('ayuda-panel').open = true;
}

async function newGame(kind) {
  const m = await manifest;
  const template = m.plantillas[kind];
  const bytes = new Uint8Array(await (await fetch(new URL(`plantillas/${template.fuente}`, root))).arrayBuffer());
  const resources = new Map();
  for (const name of template.recursos) {
    resources.set(name, new Uint8Array(await (await fetch(new URL(`plantillas/${name}`, root))).arrayBuffer()));
  }
  const base = kind === 'init' ? 'nuevo' : kind.replace(/^receta-(.*?)(-\d+)?$/, '$1');
  let name = base;
  const taken = storageOk ? await listGames().catch(() => []) : [];
  for (let n = 2; taken.includes(name); n++) name = `${base}${n}`;
  openGame(name, bytes, resources);
  await keepNow();
  renderGames();
}

async function openFromDisk() {
  const file = await openSource();
  if (!file) return;
  openGame(file.name.replace(/\.[^.]*$/, ''), file.bytes, new Map(), file.handle);
  await keepNow();
}

async function saveToDisk() {
  const { bytes, lost } = sourceBytes();
  game.handle = await saveSource(`${game.name}.bxs`, bytes, game.handle);
  say(lost.length ? `Guardado; ${lost.length} caracteres no caben en Windows-1252 y se guardan como «?».` : 'Guardado.');
}

async function addResources(files) {
  for (const file of files) game.resources.set(file.name, new Uint8Array(await file.arrayBuffer()));
  await keepNow();
  say(`Añadidos: ${[...files].map((f) => f.name).join(', ')}. Nómbralos en el fuente con #picture o #sound.`);
}

function wireDrop() {
  const cover = $('soltar');
  addEventListener('dragover', (e) => { e.preventDefault(); cover.hidden = false; });
  addEventListener('dragleave', (e) => { if (!e.relatedTarget) cover.hidden = true; });
  addEventListener('drop', (e) => {
    e.preventDefault();
    cover.hidden = true;
    if (e.dataTransfer.files.length) addResources(e.dataTransfer.files);
  });
}

// The manual's recipes under "Nuevo", by the word the manual names each with.
async function listRecipes() {
  const group = document.createElement('optgroup');
  group.label = 'Recetas del manual';
  for (const kind of Object.keys((await manifest).plantillas).filter((k) => k.startsWith('receta-'))) {
    const option = document.createElement('option');
    option.value = kind;
    option.textContent = `receta: ${kind.replace(/^receta-(.*?)(-\d+)?$/, '$1')}`;
    group.append(option);
  }
  if (group.children.length) $('nuevo').append(group);
}

function wireCommands() {
  const run = (work) => () => work().catch((e) => say(`Error: ${e.message}`));
  $('compilar').onclick = run(build);
  $('jugar').onclick = run(play);
  $('abrir').onclick = run(openFromDisk);
  $('guardar').onclick = run(saveToDisk);
  $('ayuda').onclick = showHelp;
  $('nuevo').onchange = (e) => { const k = e.target.value; e.target.value = ''; if (k) run(() => newGame(k))(); };
  $('publicar').onchange = (e) => { const k = e.target.value; e.target.value = ''; if (k) run(() => publishChoice(k))(); };
  $('anadir').onclick = () => $('recursos').click();
  $('recursos').onchange = (e) => run(() => addResources(e.target.files))();
  addEventListener('keydown', (e) => {
    const keys = { F5: build, F9: play };
    if (keys[e.key]) { e.preventDefault(); run(keys[e.key])(); }
    if (e.ctrlKey && e.key === 's') { e.preventDefault(); run(saveToDisk)(); }
    if (e.ctrlKey && e.key === 'o') { e.preventDefault(); run(openFromDisk)(); }
  });
}

async function start() {
  view = new EditorView({ parent: $('editor') });
  wireCommands();
  wireDrop();
  await listRecipes();
  const names = await listGames().catch(() => { storageOk = false; return []; });
  const last = names.length ? await loadGame(names[names.length - 1]).catch(() => null) : null;
  if (last) openGame(last.name, last.source, new Map(last.resources));
  else await newGame('init');
  if (!storageOk) say('El navegador no deja guardar aquí: guarda el juego en el disco con «Guardar».');
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    const version = document.querySelector('meta[name="brx-version"]').content;
    navigator.serviceWorker.register(new URL(`sw.js?v=${version}`, root), { scope: root.pathname }).catch(() => {});
  }
  window.estudio = {
    ready: true,
    readyAt: performance.now(),
    build, play, publish: publishChoice,
    game: () => ({ name: game.name, pages: pageTexts().map((p, i) => ({ ...p, caption: game.pages[i].caption })) }),
    current: () => game.current,
    messages: () => [...$('mensajes').children].map((li) => li.textContent),
    status: () => $('estado').textContent,
    newGame, showPage,
    open: (name, bytes) => openGame(name, Uint8Array.from(bytes)),
    built: (name) => (game.built && game.built.has(name) ? [...game.built.get(name)] : null),
    sourceBytes: () => [...sourceBytes().bytes],
    buildInput: () => [[`${game.name}.TMP`, [...sourceBytes().bytes]], ...[...game.resources].map(([n, b]) => [n, [...b]])],
  };
  document.documentElement.dataset.listo = 'si';
}

start();
