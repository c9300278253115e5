// Runs the WebAssembly build of one tool over an in-memory folder. Each call makes a fresh
// instance, so that no state of one run (globals, open files) reaches the next; the compiled
// module is kept by the browser's or node's cache of the factory.

// files: Map of name -> Uint8Array (the game's folder). bxl: Map of name -> Uint8Array (the
// template library). Returns { status, output, files } with the folder as the tool left it.
export async function runTool(factory, args, files, bxl = null) {
  let output = '';
  const collect = (code) => { if (code !== null) output += String.fromCharCode(code); };
  let status = 0;
  const module = await factory({
    noInitialRun: true,
    stdin: () => null,
    stdout: collect,
    stderr: collect,
    // The program's exit ends the call, not the page or node.
    quit: (code, thrown) => { throw thrown; },
    preRun: [(m) => {
      m.FS.mkdir('/juego');
      for (const [name, bytes] of files) m.FS.writeFile(`/juego/${name}`, bytes);
      if (bxl) {
        m.FS.mkdir('/bxl');
        for (const [name, bytes] of bxl) m.FS.writeFile(`/bxl/${name}`, bytes);
        m.ENV.BRXCLIBPATH = '/';  // the folder that holds bxl/
      }
      m.FS.chdir('/juego');
    }],
  });
  try {
    status = module.callMain(args);
  } catch (e) {
    if (e && e.name === 'ExitStatus') status = e.status;
    else throw e;
  }
  const out = new Map();
  for (const name of module.FS.readdir('/juego')) {
    if (name === '.' || name === '..') continue;
    out.set(name, module.FS.readFile(`/juego/${name}`));
  }
  return { status, output, files: out };
}
