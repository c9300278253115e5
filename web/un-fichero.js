// The single-file page's start. Its modules, its interpreter and its data travel compressed
// (zlib's deflate, then base64) so that the page is small enough to open at once on a slow
// connection. The modules are inflated here with the browser's own DecompressionStream and named
// in an import map made on the spot, which must be in place before any module is asked for.
document.addEventListener('DOMContentLoaded', async () => {
    const status = document.getElementById('brx-estado');
    if (typeof DecompressionStream !== 'function') {
        status.textContent = 'Este navegador no puede abrir el juego: no sabe descomprimir sus datos ' +
            '(DecompressionStream). Ábrelo con un navegador actual: Chrome o Edge 80, Firefox 113, Safari 16.4 o posteriores.';
        return;
    }
    try {
        const packed = Uint8Array.from(atob(document.getElementById('brx-modulos').textContent), (c) => c.charCodeAt(0));
        const modules = JSON.parse(await new Response(new Blob([packed]).stream().pipeThrough(new DecompressionStream('deflate'))).text());
        const imports = {};
        for (const [name, source] of Object.entries(modules))
            imports[name] = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
        const map = document.createElement('script');
        map.type = 'importmap';
        map.textContent = JSON.stringify({imports});
        document.head.append(map);
        const start = document.createElement('script');
        start.type = 'module';
        start.textContent = "import 'brx/main.js';";
        document.body.append(start);
    } catch (error) {
        status.textContent = 'No se ha podido cargar el juego: ' + error.message;
    }
});
