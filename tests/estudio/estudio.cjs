// Brelandix Estudio in headless Chromium, as a new author uses it: the page opens on a game from
// the starter library; a mistake typed into a page is shown at its line and in the messages, a
// click on the message goes there; once mended the game builds, plays in the page, and
// publishes as one page with the same bytes as brxweb writes from the native tools' build.
// A large source (the bench's) opened and built in the page gives the native tools' listing and
// story.
//   node estudio.cjs ESTUDIO_DIR NATIVE_BIN WORK_DIR [LARGE_SOURCE]
'use strict';
const fs = require('fs');
const path = require('path');
const {execFileSync} = require('child_process');
const puppeteer = require('puppeteer-core');
const {serve, launch} = require('./browser.cjs');

const [estudio, bin, work, large] = process.argv.slice(2).map((a) => path.resolve(a));
const failures = [];
const check = (ok, text) => { if (!ok) failures.push(text); };

async function wait_for(page, predicate, seconds, ...args) {
    return page.waitForFunction(predicate, {timeout: seconds * 1000, polling: 50}, ...args).then(() => true, () => false);
}

// The text of a page of the game, and a replacement for it.
const page_text = (page, caption) => page.evaluate((c) => window.estudio.game().pages.find((p) => p.caption === c).text, caption);

async function type_in_page(page, caption, line) {
    await page.evaluate((c) => window.estudio.showPage(window.estudio.game().pages.findIndex((p) => p.caption === c)), caption);
    await page.keyboard.down('Control');
    await page.keyboard.press('End');
    await page.keyboard.up('Control');
    await page.keyboard.type(line);  // on the empty line after the page's last
}

// The line the cursor is on, emptied.
async function empty_line(page) {
    await page.keyboard.down('Shift');
    await page.keyboard.press('End');
    await page.keyboard.up('Shift');
    await page.keyboard.press('Backspace');
}

// Commands typed into the game that plays in the page, each answer read from its transcript.
async function play_in_page(page, commands) {
    const frame = () => page.evaluate(() => document.getElementById('partida').contentWindow.brelandix?.input());
    const waits = await wait_for(page, () => document.getElementById('partida').contentWindow.brelandix?.input() === 'line', 30);
    check(waits, 'el juego no llega a pedir una orden en la página');
    if (!waits) return [];
    const game = page.frames().find((f) => f !== page.mainFrame());
    const answers = [];
    for (const command of commands) {
        const before = (await game.evaluate(() => window.brelandix.transcript())).length;
        const field = await game.$('.brx-input');
        await field.type(command);
        await field.press('Enter');
        await game.waitForFunction((n) => window.brelandix.transcript().length > n && window.brelandix.input() === 'line',
                                   {timeout: 30000}, before).catch(() => {});
        answers.push((await game.evaluate(() => window.brelandix.transcript())).slice(before));
        await frame();
    }
    return answers;
}

async function published_page(page, folder) {
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: folder});
    await page.select('#publicar', 'pagina');
    const name = await page.evaluate(() => window.estudio.game().name);
    const file = path.join(folder, `${name}.html`);
    for (let i = 0; i < 200 && !(fs.existsSync(file) && !fs.existsSync(`${file}.crdownload`)); i++) {
        await new Promise((r) => setTimeout(r, 50));
    }
    return fs.existsSync(file) ? {name, bytes: fs.readFileSync(file)} : null;
}

// The native road over the same source: prexol, brxc, brxasm and brxweb --un-fichero. Returns
// the folder.
function native_build(name, source) {
    const dir = path.join(work, 'nativo');
    fs.rmSync(dir, {recursive: true, force: true});
    fs.mkdirSync(dir, {recursive: true});
    fs.writeFileSync(path.join(dir, `${name}.TMP`), source);
    const run = (tool, ...args) => execFileSync(path.join(bin, tool), args, {cwd: dir, stdio: 'pipe'});
    run('prexol', `${name}.TMP`);
    run('brxc', `${name}.sce`);
    run('brxasm', '-i', `${name}.ula`, '-o', `${name}.ulx`);
    run('brxweb', '--un-fichero', '--salida', `${name}.html`, `${name}.ulx`);
    return dir;
}

async function check_large_source(page) {
    const source = fs.readFileSync(large);
    await page.evaluate((bytes) => window.estudio.open('banco', bytes), [...source]);
    const built = await page.evaluate(() => window.estudio.build());
    check(built, `el fuente grande no compila en la página: ${await page.evaluate(() => window.estudio.status())}`);
    if (!built) return;
    const dir = native_build('banco', Buffer.from(await page.evaluate(() => window.estudio.sourceBytes())));
    for (const file of ['banco.ula', 'banco.ulx']) {
        const bytes = await page.evaluate((f) => window.estudio.built(f), file);
        check(bytes && Buffer.from(bytes).equals(fs.readFileSync(path.join(dir, file))), `${file}: la página no da los bytes nativos`);
    }
}

async function main() {
    fs.mkdirSync(work, {recursive: true});
    const server = await serve(estudio);
    const browser = await launch();
    try {
        const page = await browser.newPage();
        page.on('pageerror', (e) => failures.push(`error de la página: ${e.message}`));
        await page.goto(`http://127.0.0.1:${server.address().port}/`);
        check(await wait_for(page, () => window.estudio?.ready, 20), 'el Estudio no llega a estar listo');
        check((await page.evaluate(() => window.estudio.game().pages.length)) > 10, 'Nuevo no abre la biblioteca inicial en páginas');

        // A mistake: a condact that does not exist, in a process page.
        const process = await page_text(page, 'P1');
        await type_in_page(page, 'P1', '_ _ NOEXISTE');
        await page.keyboard.press('F5');
        check(await wait_for(page, () => document.querySelectorAll('#mensajes li.error').length > 0, 20),
              'la compilación con un error no muestra el mensaje');
        const message = await page.$eval('#mensajes li.error', (li) => li.textContent);
        check(/^nuevo\.sce:\d+:[GLSV]\d{3}: /.test(message), `el mensaje no es el del compilador: «${message}»`);
        check(await page.$('.cm-lintRange-error') !== null, 'la línea del error no está señalada en la página');
        await page.evaluate(() => window.estudio.showPage(0));
        await page.click('#mensajes li.error');
        const shown = await page.evaluate(() => window.estudio.game().pages[window.estudio.current()].caption);
        check(shown === 'P1', `el clic en el mensaje lleva a «${shown}», no a P1`);

        await empty_line(page);
        check(await page_text(page, 'P1') === process, 'borrar la línea no deja la página como estaba');

        // A mistake the compiler lets through and the checker does not: a word number that wraps.
        await type_in_page(page, 'Vocabulario', 'FAROLA     256 NOUN');
        await page.click('#compilar');
        check(await wait_for(page, () => [...document.querySelectorAll('#mensajes li.error')].some((li) => /:R201: error:/.test(li.textContent)), 20),
              'el revisor no señala el número de palabra que da la vuelta');
        check(await page.evaluate(() => /brxrevisa/.test(window.estudio.status())), 'un error del revisor no para la compilación');
        await page.click('#mensajes li.error');
        await empty_line(page);

        // Mended, built, played here.
        await page.click('#jugar');
        const answers = await play_in_page(page, ['mira', 'inventario']);
        check(answers[0] && answers[0].includes('habitación'), `«mira» no describe la localidad: «${answers[0]}»`);
        check(answers[1] && answers[1].length > 3, '«inventario» no contesta');
        check(await wait_for(page, () => document.getElementById('transcripcion').textContent.includes('inventario'), 5),
              'la transcripción bajo el juego no recoge las órdenes');

        // Published: the bytes brxweb writes from the native build of the same source.
        const folder = fs.mkdtempSync(path.join(work, 'descargas-'));
        const published = await published_page(page, folder);
        check(published !== null, 'Publicar no descarga la página');
        if (published) {
            const source = await page.evaluate(() => window.estudio.sourceBytes());
            const native = native_build(published.name, Buffer.from(source));
            check(published.bytes.equals(fs.readFileSync(path.join(native, `${published.name}.html`))),
                  'la página publicada no tiene los bytes de brxweb');
            fs.writeFileSync(path.join(work, 'publicada.html'), published.bytes);
        }

        // A recipe of the manual, from "Nuevo", with the sound its source names, builds and plays.
        const recipes = await page.$$eval('#nuevo optgroup option', (options) => options.map((o) => o.value));
        check(recipes.length >= 25, `«Nuevo» ofrece ${recipes.length} recetas del manual`);
        if (recipes.includes('receta-sonido-1')) {
            await page.select('#nuevo', 'receta-sonido-1');
            check(await wait_for(page, () => window.estudio.game().name.startsWith('sonido'), 10), 'la receta no se abre');
            check(await page.evaluate(() => window.estudio.build()), `la receta no compila: ${await page.evaluate(() => window.estudio.status())}`);
        }

        // Offline once loaded: the service worker serves the page, which still builds.
        await page.evaluate(() => navigator.serviceWorker.ready);
        await page.setCacheEnabled(false);  // only the service worker's copies
        await page.setOfflineMode(true);
        await page.reload();
        check(await wait_for(page, () => window.estudio?.ready, 20), 'sin red, el Estudio no vuelve a abrir');
        await page.click('#compilar');
        check(await wait_for(page, () => /^Compilado/.test(window.estudio.status()), 20), 'sin red, el Estudio no compila');
        await page.setOfflineMode(false);
        if (large) await check_large_source(page);
    } finally {
        await browser.close();
        server.close();
    }
    if (failures.length) {
        console.error(failures.join('\n'));
        process.exit(1);
    }
    console.log('Estudio: escribir, equivocarse, corregir, jugar y publicar en la página');
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
