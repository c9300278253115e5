// The WebAssembly tools build a game to the same bytes as the native ones: every file the four
// native tools leave in a folder, and their exit statuses, against the same run in memory.
// Usage: node same_bytes.mjs NATIVE_BIN ESTUDIO_DIR WORK_DIR SOURCE [PICTURE...]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { loadTool, runTool } from '../../web/estudio/src/toolchain.mjs';

const [nativeBin, estudio, work, source, ...pictures] = process.argv.slice(2).map((a) => path.resolve(a));
const tools = pathToFileURL(path.join(estudio, 'herramientas') + '/');
const readFile = async (url) => fs.readFileSync(fileURLToPath(url));
const name = path.basename(source).replace(/\.[^.]*$/, '');
const ext = path.extname(source);

// The road of a build: the preprocessor only for a source that is not already preprocessed.
function stages() {
  const list = [];
  if (ext !== '.sce') list.push(['prexol', [`${name}${ext}`]]);
  list.push(['brxc', [`${name}.sce`]], ['brxasm', ['-i', `${name}.ula`, '-o', `${name}.ulx`]]);
  return list;
}

function readFolder(dir) {
  return new Map(fs.readdirSync(dir).map((n) => [n, fs.readFileSync(path.join(dir, n))]));
}

function nativeRun(dir) {
  const statuses = [];
  const run = (tool, args) => {
    try {
      execFileSync(path.join(nativeBin, tool), args, { cwd: dir, stdio: 'pipe' });
      statuses.push(0);
    } catch (e) {
      statuses.push(e.status);
    }
  };
  for (const [tool, args] of stages()) run(tool, args);
  if (fs.existsSync(path.join(dir, `${name}.blc`))) run('blc', [`${name}.blc`, `${name}.blb`]);
  return statuses;
}

async function wasmRun(files) {
  const bxl = readFolder(path.join(nativeBin, 'bxl'));
  const statuses = [];
  for (const [tool, args] of stages()) {
    const options = tool === 'brxc' ? { mounts: { '/bxl': bxl }, env: { BRXCLIBPATH: '/' } } : {};
    const result = await runTool(await loadTool(tools, tool, readFile), args, files, options);
    statuses.push(result.status);
    files = result.files;
  }
  if (files.has(`${name}.blc`)) {
    const result = await runTool(await loadTool(tools, 'blc', readFile), [`${name}.blc`, `${name}.blb`], files);
    statuses.push(result.status);
    files = result.files;
  }
  return { statuses, files };
}

const dir = path.join(work, name);
fs.rmSync(dir, { recursive: true, force: true });
fs.mkdirSync(dir, { recursive: true });
for (const file of [source, ...pictures]) fs.copyFileSync(file, path.join(dir, path.basename(file)));
const input = readFolder(dir);
const nativeStatuses = nativeRun(dir);
const native = readFolder(dir);
const wasm = await wasmRun(input);

const faults = [];
if (nativeStatuses.join() !== wasm.statuses.join()) {
  faults.push(`estados: nativo ${nativeStatuses} / wasm ${wasm.statuses}`);
}
for (const [file, bytes] of native) {
  const other = wasm.files.get(file);
  if (!other) faults.push(`${file}: falta en la compilación wasm`);
  else if (Buffer.compare(bytes, Buffer.from(other)) !== 0) faults.push(`${file}: bytes distintos`);
}
for (const file of wasm.files.keys()) if (!native.has(file)) faults.push(`${file}: sobra en la compilación wasm`);
if (faults.length) {
  console.error(faults.join('\n'));
  process.exit(1);
}
console.log(`${name}: ${native.size} ficheros iguales, estados ${nativeStatuses}`);
