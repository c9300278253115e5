// Runs the WebAssembly build of one tool over an in-memory folder. Each call makes a fresh
// instance of the tool's compiled module, so that no state of one run (globals, open files)
// reaches the next, while the compiling is done once per tool.

const tools = new Map();

async function fetchBytes(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status}`);
  return response.arrayBuffer();
}

// base: the URL of the folder that holds NAME.js and NAME.wasm; read: how bytes are fetched
// (node's tests read files).
export async function loadTool(base, name, read = fetchBytes) {
  if (!tools.has(name)) {
    tools.set(name, (async () => {
      const { default: factory } = await import(new URL(`${name}.js`, base));
      const module = await WebAssembly.compile(await read(new URL(`${name}.wasm`, base)));
      return { factory, module };
    })());
  }
  return tools.get(name);
}

// Writes a folder (a Map of relative path -> bytes) under root, making its sub-folders.
function writeTree(FS, root, files) {
  FS.mkdirTree(root);
  for (const [name, bytes] of files) {
    const slash = name.lastIndexOf('/');
    if (slash > 0) FS.mkdirTree(`${root}/${name.slice(0, slash)}`);
    FS.writeFile(`${root}/${name}`, bytes);
  }
}

// The files of a folder; with tree, those of its sub-folders too, by relative path.
function readFolder(FS, root, tree, prefix = '', out = new Map()) {
  for (const name of FS.readdir(root)) {
    if (name === '.' || name === '..') continue;
    const mode = FS.stat(`${root}/${name}`).mode;
    if (FS.isFile(mode)) out.set(prefix + name, FS.readFile(`${root}/${name}`));
    else if (tree && FS.isDir(mode)) readFolder(FS, `${root}/${name}`, tree, `${prefix}${name}/`, out);
  }
  return out;
}

// files: the game's folder, /juego, where the tool runs unless cwd says otherwise. mounts: other
// folders by path (the template library, the web player). Returns { status, output, files } with
// the game's folder as the tool left it (with tree, its sub-folders too); output holds the console
// bytes as char codes.
export async function runTool(tool, args, files, { mounts = {}, env = {}, cwd = '/juego', tree = false } = {}) {
  let output = '';
  const collect = (code) => { if (code !== null) output += String.fromCharCode(code & 0xff); };
  const instance = await tool.factory({
    noInitialRun: true,
    stdin: () => null,
    stdout: collect,
    stderr: collect,
    // The program's exit ends the call, not the worker.
    quit: (code, thrown) => { throw thrown; },
    instantiateWasm: (imports, done) => {
      WebAssembly.instantiate(tool.module, imports).then((made) => done(made));
      return {};
    },
    preRun: [(m) => {
      writeTree(m.FS, '/juego', files);
      for (const [root, tree] of Object.entries(mounts)) writeTree(m.FS, root, tree);
      Object.assign(m.ENV, env);
      m.FS.chdir(cwd);
    }],
  });
  let status = 0;
  try {
    status = instance.callMain(args);
  } catch (e) {
    if (e && e.name === 'ExitStatus') status = e.status;
    else throw e;
  }
  return { status: status & 0xff, output, files: readFolder(instance.FS, '/juego', tree) };
}
