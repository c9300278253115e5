// Measures Brelandix Estudio in headless Chromium, served on 127.0.0.1:
// - the time until the page is ready to type, on a first load (empty profile) and a second;
// - a build of the example game in the page against the native road over the same files
//   (prexol, brxc, brxasm, blc: the command given, run as processes), medians of paired runs;
// - what the page serves, each file compressed with gzip -9 as a host would.
//   node measure.cjs ESTUDIO_DIR NATIVE_COMMAND... [--runs N]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {execFileSync} = require('child_process');
const {serve, launch} = require('../../tests/estudio/browser.cjs');

const args = process.argv.slice(2);
const runsAt = args.indexOf('--runs');
const runs = runsAt >= 0 ? Number(args.splice(runsAt, 2)[1]) : 7;
const [estudio, ...native] = args;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function readyTime(page, url) {
    await page.goto(url);
    await page.waitForFunction(() => window.estudio?.ready, {timeout: 30000});
    return page.evaluate(() => window.estudio.readyAt);
}

function compressedSize(dir) {
    const manifest = JSON.parse(fs.readFileSync(path.join(dir, 'manifiesto.json'), 'utf8'));
    const files = [...new Set(['index.html', 'manifiesto.json', ...manifest.todos.filter((f) => f !== './')])];
    return files.reduce((sum, f) => sum + zlib.gzipSync(fs.readFileSync(path.join(dir, f)), {level: 9}).length, 0);
}

// The example's files as the page builds them, in a folder for the native command.
async function exampleFolder(page) {
    const files = await page.evaluate(() => window.estudio.buildInput());
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'brx-estudio-banco-'));
    for (const [name, bytes] of files) fs.writeFileSync(path.join(dir, name), Buffer.from(bytes));
    return dir;
}

function nativeBuild(dir, name) {
    const started = process.hrtime.bigint();
    execFileSync(native[0], native.slice(1).map((a) => a.replace('NOMBRE', name)), {cwd: dir, stdio: 'ignore'});
    return Number(process.hrtime.bigint() - started) / 1e6;
}

async function main() {
    const server = await serve(estudio);
    const url = `http://127.0.0.1:${server.address().port}/`;
    const browser = await launch();
    try {
        const page = await browser.newPage();
        const first = await readyTime(page, url);
        await page.evaluate(() => navigator.serviceWorker.ready);
        const again = [];
        for (let i = 0; i < 3; i++) again.push(await readyTime(page, url));
        const second = median(again);
        await page.evaluate(() => window.estudio.newGame('faro'));
        const name = await page.evaluate(() => window.estudio.game().name);
        const dir = await exampleFolder(page);
        const inPage = [];
        const outside = [];
        for (let i = 0; i < runs; i++) {
            inPage.push(await page.evaluate(async () => {
                const started = performance.now();
                await window.estudio.build();
                return performance.now() - started;
            }));
            outside.push(nativeBuild(dir, name));
        }
        const size = compressedSize(estudio);
        console.log(`${runs} rondas emparejadas, medianas; ${os.cpus().length} procesadores`);
        console.log(`lista para escribir, primera carga: ${first.toFixed(0)} ms (objetivo 1500)`);
        console.log(`lista para escribir, segunda carga: ${second.toFixed(0)} ms (objetivo 500)`);
        console.log(`compilación del ejemplo en la página: ${median(inPage).toFixed(1)} ms`);
        console.log(`compilación nativa (${path.basename(native[0])}): ${median(outside).toFixed(1)} ms`);
        console.log(`página / nativa: ${(median(inPage) / median(outside)).toFixed(2)} (objetivo 3)`);
        console.log(`lo que sirve, comprimido: ${(size / 1048576).toFixed(2)} MB (objetivo 5)`);
        fs.rmSync(dir, {recursive: true, force: true});
    } finally {
        await browser.close();
        server.close();
    }
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
