// Lighthouse's four scores for published pages, each served on 127.0.0.1 with gzip (as a host
// would) and without compression, on a phone and on a desktop, in Debian's Chromium.
//   node lighthouse.cjs LIGHTHOUSE_CLI NAME=FILE... [--veces N]
// FILE is the page (index.html of a folder, or a single file); the folder holding it is served.
// Each line: name, compression, device, then performance / accessibility / best practices / SEO
// (medians of N runs, 3 by default) and the largest paint in ms.
'use strict';
const {execFile} = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const mime = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
              '.wasm': 'application/wasm', '.png': 'image/png', '.jpg': 'image/jpeg'};
const compressible = new Set(['.html', '.js', '.css', '.wasm', '.blb', '.ulx', '.gblorb']);

function serve(root, gzip) {
    const server = http.createServer((request, response) => {
        const file = path.resolve(root, '.' + decodeURIComponent(new URL(request.url, 'http://x').pathname));
        if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            response.writeHead(404);
            return response.end();
        }
        const type = mime[path.extname(file)] || 'application/octet-stream';
        const bytes = fs.readFileSync(file);
        if (gzip && compressible.has(path.extname(file)) && /gzip/.test(request.headers['accept-encoding'] || '')) {
            response.writeHead(200, {'Content-Type': type, 'Content-Encoding': 'gzip'});
            return response.end(zlib.gzipSync(bytes, {level: 9}));
        }
        response.writeHead(200, {'Content-Type': type, 'Content-Length': bytes.length});
        response.end(bytes);
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function lighthouse(cli, url, desktop) {
    const args = [cli, url, '--output=json', '--quiet', '--chrome-path=' + (process.env.BRX_CHROMIUM || '/usr/bin/chromium'),
                  '--chrome-flags=--headless=new --no-sandbox --disable-gpu --disable-dev-shm-usage',
                  '--only-categories=performance,accessibility,best-practices,seo',
                  ...(desktop ? ['--preset=desktop'] : [])];
    return new Promise((resolve, reject) => execFile(process.execPath, args, {maxBuffer: 1 << 28}, (error, stdout, stderr) => {
        if (error) return reject(new Error(`lighthouse: ${stderr || error.message}`));
        const report = JSON.parse(stdout);
        const scores = ['performance', 'accessibility', 'best-practices', 'seo']
            .map((name) => Math.round(100 * report.categories[name].score));
        resolve({scores, lcp: report.audits['largest-contentful-paint'].numericValue});
    }));
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function main() {
    const [cli, ...rest] = process.argv.slice(2);
    let runs = 3;
    const pages = [];
    for (let i = 0; i < rest.length; i++) {
        if (rest[i] === '--veces') runs = Number(rest[++i]);
        else pages.push(rest[i].split(/=(.*)/s).slice(0, 2));
    }
    for (const [name, file] of pages) {
        for (const gzip of [true, false]) {
            const server = await serve(path.dirname(path.resolve(file)), gzip);
            const url = `http://127.0.0.1:${server.address().port}/${encodeURIComponent(path.basename(file))}`;
            try {
                for (const desktop of [false, true]) {
                    const results = [];
                    for (let run = 0; run < runs; run++) results.push(await lighthouse(cli, url, desktop));
                    const scores = [0, 1, 2, 3].map((k) => median(results.map((r) => r.scores[k])));
                    const lcp = median(results.map((r) => r.lcp));
                    console.log(`lighthouse: ${name}, ${gzip ? 'gzip' : 'sin compresión'}, ${desktop ? 'escritorio' : 'móvil'}: ` +
                                `${scores.join(' / ')} (rendimiento / accesibilidad / buenas prácticas / SEO; ` +
                                `LCP ${Math.round(lcp)} ms; mediana de ${runs})`);
                }
            } finally {
                server.close();
            }
        }
    }
}

main().catch((error) => {
    console.error(error.stack || String(error));
    process.exitCode = 1;
});
