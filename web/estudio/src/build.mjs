// A build in memory, the road the desktop editor takes: NAME.TMP through prexol, brxc, the
// checker, brxasm and, when there is a control file, blc; then brxweb for playing or publishing.
// What each tool printed is read by the desktop editor's own parsers (the diagnosticos tool), so
// a line is an error here exactly when it is one there; the checker's findings, as brx takes
// them, stop the build only when one is an error.
import { loadTool, runTool } from './toolchain.mjs';

const stages = [
  { tool: 'prexol', args: (n) => [`${n}.TMP`], compiled: (n) => `${n}.TMP` },
  { tool: 'brxc', args: (n) => [`${n}.sce`], compiled: (n) => `${n}.sce`, library: true },
  { tool: 'brxrevisa', args: (n) => ['--biblioteca', '/', `${n}.sce`], library: true, findings: true },
  { tool: 'brxasm', args: (n) => ['-i', `${n}.ula`, '-o', `${n}.ulx`], made: (n) => `${n}.ulx` },
  { tool: 'blc', args: (n) => [`${n}.blc`, `${n}.blb`], made: (n) => `${n}.blb`, when: (n, f) => f.has(`${n}.blc`) },
];

export function storyName(name, files) {
  return files.has(`${name}.blb`) ? `${name}.blb` : `${name}.ulx`;
}

// The checker's lines: "FILE:LINE:CODE: error|aviso: text", then a summary.
function checkerFindings(output) {
  const found = [];
  for (const row of output.split('\n')) {
    const m = /^[^:]*:(\d+):(R\d{3}): (error|aviso): /.exec(row);
    if (m) found.push({ line: Number(m[1]), text: row.replace(/\r$/, ''), severity: m[3] });
  }
  return found;
}

// The error lines of one tool's output: [{ line: number|null, text }].
async function errorLines(context, tool, compiledPath, output) {
  const reader = await loadTool(context.base, 'diagnosticos', context.read);
  const files = new Map([['salida', Uint8Array.from(output, (c) => c.charCodeAt(0))]]);
  const read = await runTool(reader, [tool, compiledPath, 'salida'], files);
  const lines = output.split('\n');
  const found = [];
  read.output.split('\n').forEach((row, i) => {
    const [mark, , number] = row.split('\t');
    if (mark === 'E') found.push({ line: /^\d+$/.test(number) ? Number(number) : null, text: lines[i].replace(/\r$/, '') });
  });
  return found;
}

// context: { base (URL of the tools), read (how bytes are fetched), library (Map of bxl/) }.
// files: the game's folder with NAME.TMP. Returns { ok, failed (the stage), log, errors, files }.
export async function buildGame(context, name, files) {
  const log = [];
  const findings = [];
  for (const stage of stages) {
    if (stage.when && !stage.when(name, files)) continue;
    const tool = await loadTool(context.base, stage.tool, context.read);
    const options = stage.library ? { mounts: { '/bxl': context.library }, env: { BRXCLIBPATH: '/' } } : {};
    const result = await runTool(tool, stage.args(name), files, options);
    files = result.files;
    log.push({ tool: stage.tool, output: result.output, status: result.status });
    if (stage.findings) {
      findings.push(...checkerFindings(result.output));
      if (result.status >= 2 || findings.some((f) => f.severity === 'error')) {
        return { ok: false, failed: stage.tool, log, errors: [], findings, files };
      }
      continue;
    }
    const errors = await errorLines(context, stage.tool, stage.compiled ? stage.compiled(name) : '', result.output);
    const missing = stage.made && !files.has(stage.made(name));
    if (result.status !== 0 || errors.length || missing) {
      return { ok: false, failed: stage.tool, log, errors: errors.map((e) => ({ ...e, tool: stage.tool })), findings, files };
    }
  }
  return { ok: true, failed: null, log, errors: [], findings, files };
}

// brxweb over a built story: one page (single) or the folder, as brxweb writes them. Returns
// { ok, output, files } with the page's or the folder's files by relative path.
export async function publishGame(context, name, files, { single, title } = {}) {
  const story = storyName(name, files);
  const out = single ? `${name}.html` : `${name}-web`;
  const args = [...(single ? ['--un-fichero'] : []), ...(title ? ['--titulo', title] : []),
                '--salida', `/juego/${out}`, `/juego/${story}`];
  const tool = await loadTool(context.base, 'brxweb', context.read);
  const result = await runTool(tool, args, new Map([[story, files.get(story)]]),
                               { mounts: { '/web': context.player }, cwd: '/', tree: true });
  const made = new Map();
  for (const [path, bytes] of result.files) {
    if (path === out) made.set(path, bytes);
    else if (path.startsWith(`${out}/`)) made.set(path.slice(out.length + 1), bytes);
  }
  return { ok: result.status === 0 && made.size > 0, output: result.output, files: made };
}
