// The Estudio's worker: builds and publishes off the page's thread, so that typing never waits
// for a tool. Messages: { id, type: 'build' | 'publish', name, files: [[name, bytes]], single,
// title }; answers { id, result } or { id, error }.
import { buildGame, publishGame } from './build.mjs';

const root = new URL('../', import.meta.url);
let context = null;

async function fetchBytes(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status}`);
  return new Uint8Array(await response.arrayBuffer());
}

// The template library and the web player, listed by the build in manifiesto.json.
async function folder(base, names) {
  const entries = await Promise.all(names.map(async (n) => [n, await fetchBytes(new URL(n, base))]));
  return new Map(entries);
}

async function loadContext() {
  if (!context) {
    context = (async () => {
      const manifest = await (await fetch(new URL('manifiesto.json', root))).json();
      return {
        base: new URL('herramientas/', root),
        read: (url) => fetchBytes(url).then((b) => b.buffer),
        library: await folder(new URL('bxl/', root), manifest.bxl),
        player: await folder(new URL('web/', root), manifest.web),
      };
    })();
  }
  return context;
}

const handlers = {
  build: async (ctx, m) => {
    const r = await buildGame(ctx, m.name, new Map(m.files));
    return { ...r, files: [...r.files] };
  },
  publish: async (ctx, m) => {
    const r = await publishGame(ctx, m.name, new Map(m.files), { single: m.single, title: m.title });
    return { ...r, files: [...r.files] };
  },
};

self.onmessage = async ({ data }) => {
  try {
    const ctx = await loadContext();
    self.postMessage({ id: data.id, result: await handlers[data.type](ctx, data) });
  } catch (error) {
    self.postMessage({ id: data.id, error: String(error && error.message || error) });
  }
};
