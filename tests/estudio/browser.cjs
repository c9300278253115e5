// Serving a folder on 127.0.0.1 and starting Debian's Chromium for the Estudio's tests.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require('puppeteer-core');

const mime = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
              '.css': 'text/css', '.wasm': 'application/wasm', '.json': 'application/json', '.png': 'image/png',
              '.webmanifest': 'application/manifest+json'};

// Serves the folder, nothing outside it.
function serve(folder) {
    const root = path.resolve(folder);
    const server = http.createServer((request, response) => {
        const wanted = path.resolve(root, '.' + decodeURIComponent(new URL(request.url, 'http://x').pathname));
        const file = wanted === root || request.url.endsWith('/') ? path.join(wanted, 'index.html') : wanted;
        if (!(file === root || file.startsWith(root + path.sep)) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
            response.writeHead(404);
            return response.end();
        }
        response.writeHead(200, {'Content-Type': mime[path.extname(file)] || 'application/octet-stream'});
        fs.createReadStream(file).pipe(response);
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Chromium runs with --no-sandbox only as root (CI), where the sandbox cannot start.
function launch() {
    const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync'];
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    return puppeteer.launch({executablePath: process.env.BRX_CHROMIUM || 'chromium', headless: true, args});
}

module.exports = {serve, launch};
