// Plays a published game in headless Chromium (Debian's, driven by puppeteer-core) through a
// walkthrough, typing into the page as a player does and reading what the page shows.
//   node play.cjs (--carpeta DIR | --pagina PATH_OR_URL) --paseo FILE [--imagen] [--estado TEXT]
//                 [--acceso-ficheros] [--movil] [--partidas NAME] [--aviso TEXT] [--medir]
// --carpeta serves DIR on 127.0.0.1 (and opens the page named by --pagina in it, if given);
// --gzip serves it compressed, as hosts do; --pagina alone opens a file (file://) or URL;
// --imagen checks a picture was drawn on a canvas; --estado that the status line showed TEXT;
// --acceso-ficheros lets file:// pages read the files beside them (as Qt WebEngine does by
// default); --movil plays on a phone-sized touch screen and checks that the opening text pages
// ("more") from its start, and that a long answer stops with the command in sight; --alto PX sets
// the screen's height; --partidas checks, after the walkthrough, that the saved game NAME is
// listed in the page's files panel, exports as the stored bytes and that a file imports (and that
// a cut one, or one with the store full, is refused); --ficheros A,B that those are listed too;
// --aviso that the page showed a notice holding TEXT; --medir prints timings (page load to first
// prompt, main-thread time per command) as JSON; --medir-seguido plays the commands from inside
// the page instead and prints its CPU per command (see play_in_page); --red MBPS,MS loads the page
// over a connection that slow (bandwidth, latency), cache off; --axe FILE runs axe-core (FILE: its
// axe.min.js) at the first prompt and after the walkthrough and prints the violations it finds;
// --sin-almacen plays with the browser refusing storage; --sin-descompresion in a browser without
// DecompressionStream; --errores-ajenos throws errors from another script during play;
// --recarga reloads after the walkthrough and checks the game goes on where it was, that another
// visit offers to go on, and that «Reiniciar» starts anew; --mensaje TEXT expects the page to
// show TEXT in its status line (a game that cannot start, or that stops with an error) and plays
// nothing.
// Every run checks that the screen-reader announcement leaves out the typed command and the
// prompt, and that every picture has a text alternative.
// Chromium runs with --no-sandbox: the tests run as root in CI, where the sandbox cannot start.
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const {pathToFileURL} = require('url');
const puppeteer = require('puppeteer-core');

const waiting_states = new Set(['line', 'char', 'file', 'fin']);
const mime = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
              '.wasm': 'application/wasm', '.png': 'image/png'};

// The walkthrough's steps as brxtest reads them (BRX_BRXTEST, else brxtest on PATH), so that the
// browser and glulxe check a game against the same steps.
function read_walkthrough(file) {
    return JSON.parse(execFileSync(process.env.BRX_BRXTEST || 'brxtest', ['--pasos', file], {encoding: 'utf8'}));
}

// The page's text compared as brxtest compares the screen's: blanks collapsed.
function collapse_blanks(text) {
    return text.split(/[ \t\r\n]+/).filter(Boolean).join(' ');
}

function read_arguments(argv) {
    const options = {checks: []};
    for (let i = 2; i < argv.length; i++) {
        const name = argv[i];
        if (['--carpeta', '--pagina', '--paseo', '--estado', '--partidas', '--aviso', '--mensaje', '--ficheros', '--alto', '--axe', '--red'].includes(name)) options[name.slice(2)] = argv[++i];
        else options[name.slice(2).replace(/-/g, '_')] = true;
    }
    if (!(options.paseo || options.mensaje) || !(options.carpeta || options.pagina)) throw new Error('uso: play.cjs (--carpeta DIR | --pagina PAGINA) --paseo FICHERO');
    return options;
}

// Serves the folder on 127.0.0.1, nothing outside it; compressed with gzip if asked, as hosts do.
function serve(folder, gzip) {
    const root = path.resolve(folder);
    const server = http.createServer((request, response) => {
        const wanted = path.resolve(root, '.' + decodeURIComponent(new URL(request.url, 'http://x').pathname));
        const file = wanted.endsWith(path.sep) || wanted === root ? path.join(wanted, 'index.html') : wanted;
        if (!file.startsWith(root + path.sep) || !fs.existsSync(file)) {
            response.writeHead(404);
            return response.end();
        }
        const type = mime[path.extname(file)] || 'application/octet-stream';
        if (gzip && /gzip/.test(request.headers['accept-encoding'] || '')) {
            response.writeHead(200, {'Content-Type': type, 'Content-Encoding': 'gzip'});
            return response.end(zlib.gzipSync(fs.readFileSync(file)));
        }
        response.writeHead(200, {'Content-Type': type});
        fs.createReadStream(file).pipe(response);
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function state(page) {
    return page.evaluate(() => window.brelandix ? window.brelandix.input() : 'cargando');
}
async function status_text(page) {
    return page.evaluate(() => window.brelandix ? window.brelandix.status() : '');
}
async function shown(page) {
    return page.evaluate(() => window.brelandix ? window.brelandix.transcript() : '');
}

async function wait_until(predicate, seconds) {
    const deadline = Date.now() + seconds * 1000;
    while (Date.now() < deadline) {
        if (await predicate()) return true;
        await new Promise((resolve) => setTimeout(resolve, 25));
    }
    return false;
}

// When measuring, the command is put in the field at once: the typing of each key is the
// driver's cost, not the player's.
async function type_step(page, step, input, measuring) {
    const field = await page.$('.brx-input');
    if (measuring && input !== 'char') {
        await field.evaluate((element, command) => { element.value = command; }, step.command);
        return field.press('Enter');
    }
    if (input === 'char') {
        if (step.command) await field.type([...step.command][0]);
        else await field.press('Enter');
        return;
    }
    await field.type(step.command);
    await field.press('Enter');
}

// The main thread's counters: its CPU time (ThreadTime), the wall time of its tasks
// (TaskDuration) and the share of that spent answering the driver (DevToolsCommandDuration).
async function main_thread(page) {
    page.brx_cdp ??= await page.createCDPSession().then(async (cdp) => (await cdp.send('Performance.enable'), cdp));
    const {metrics} = await page.brx_cdp.send('Performance.getMetrics');
    return Object.fromEntries(metrics.map(({name, value}) => [name, value * 1000]));
}

// One step: type (or wait), then the text shown since, once the game waits again.
async function play_step(page, step, before, measuring) {
    let spent;
    if (step.typed && step.command !== null) {
        const input = await state(page);
        if (!waiting_states.has(input) || input === 'fin') return {error: `la partida no espera una orden (${input})`};
        const start = measuring ? await main_thread(page) : null;
        await type_step(page, step, input, measuring);
        // Watched from inside the page: a round trip to the driver at every look would cost the
        // page's main thread more than the command itself.
        const answered = await page.waitForFunction((before) => ['line', 'char', 'file', 'fin'].includes(window.brelandix.input()) &&
                                                                window.brelandix.transcript().length > before,
                                                    {polling: 'mutation', timeout: 30000}, before).then(() => true, () => false);
        if (!answered) return {error: 'el juego no ha vuelto a pedir una orden en 30 s'};
        if (measuring) {
            const end = await main_thread(page);
            spent = {cpu_ms: end.ThreadTime - start.ThreadTime, task_ms: end.TaskDuration - start.TaskDuration,
                     driver_ms: end.DevToolsCommandDuration - start.DevToolsCommandDuration};
        }
    } else if (!step.typed) {
        await wait_until(async () => collapse_blanks((await shown(page)).slice(before)) !== '' &&
                                     waiting_states.has(await state(page)), step.wait);
    } else if (!await wait_until(async () => waiting_states.has(await state(page)), 30)) {
        return {error: 'el juego no ha llegado a pedir la primera orden'};
    }
    // Output may come in several updates (a timer tick right after): let it settle.
    await new Promise((resolve) => setTimeout(resolve, step.typed ? 30 : 300));
    const all = await shown(page);
    return {answer: collapse_blanks(all.slice(before)), length: all.length, status: await status_text(page), spent};
}

function check_answer(step, answer, failures) {
    for (const check of step.checks) {
        if (answer.includes(check.text) !== check.present)
            failures.push(`línea ${check.line}: ${check.present ? 'falta' : 'sobra'} «${check.text}»\n  respuesta: «${answer}»`);
    }
}

// The columns the picture covers are as far from one edge of its window as from the other.
async function picture_off_centre(page) {
    return page.evaluate(() => [...document.querySelectorAll('canvas')].some((canvas) => {
        const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const background = pixels.slice(4 * canvas.width - 4, 4 * canvas.width).join();
        let left = canvas.width, right = -1;
        for (let i = 0; i < pixels.length; i += 4) {
            if (pixels.slice(i, i + 4).join() === background) continue;
            const x = (i / 4) % canvas.width;
            left = Math.min(left, x);
            right = Math.max(right, x);
        }
        return right >= 0 && Math.abs(left - (canvas.width - 1 - right)) > 2;
    }));
}

async function canvas_has_picture(page) {
    return page.evaluate(() => [...document.querySelectorAll('canvas')].some((canvas) => {
        const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const first = pixels.slice(0, 4).join();
        for (let i = 4; i < pixels.length; i += 4) if (pixels.slice(i, i + 4).join() !== first) return true;
        return false;
    }));
}

async function buffer_view(page) {
    return page.evaluate(() => {
        const view = document.querySelector('.brx-buffer');
        return {top: view.scrollTop, at_end: view.scrollTop + view.clientHeight >= view.scrollHeight - 2,
                more: !view.querySelector('.brx-more').hidden,
                focused: document.activeElement?.classList.contains('brx-input') ?? false};
    });
}

// On a phone the opening text is longer than the window: it stops at its start, the field has
// the focus (so the on-screen keyboard is up), and Enter on the empty field reads on to the end.
async function check_paging(page, failures) {
    let view = await buffer_view(page);
    if (!view.more || view.top !== 0) failures.push('el texto inicial no se detiene en su principio con «Más…»');
    if (!view.focused) failures.push('el campo de la orden no tiene el foco');
    const field = await page.$('.brx-input');
    for (let i = 0; i < 20 && view.more; i++) {
        await field.press('Enter');
        view = await buffer_view(page);
    }
    if (view.more || !view.at_end) failures.push('Intro no lleva hasta el final del texto');
    const prompt_alone = await page.$eval('.brx-input', (field) => {
        const line = field.parentElement.getBoundingClientRect();
        return field.getBoundingClientRect().top - line.top > field.getBoundingClientRect().height / 2;
    });
    if (prompt_alone) failures.push('el indicador «>» queda solo en su línea, sin el campo de la orden');
}

async function downloaded(folder, name) {
    const file = path.join(folder, name);
    await wait_until(async () => fs.existsSync(file) && !fs.existsSync(file + '.crdownload'), 10);
    return fs.existsSync(file) ? fs.readFileSync(file) : null;
}

async function stored(page, name) {
    const text = await page.evaluate((name) => {
        for (let i = 0; i < localStorage.length; i++)
            if (localStorage.key(i).endsWith('/usr/' + name)) return localStorage.getItem(localStorage.key(i));
        return null;
    }, name);
    return text === null ? null : Buffer.from(text, 'base64');
}

async function panel_names(page) {
    return page.$$eval('.brx-panel li span', (spans) => spans.map((span) => span.textContent));
}

// The saved game is listed, exports as the bytes stored, imports back under another name; the
// transcript downloads.
async function check_files(page, name, failures, options) {
    const folder = fs.mkdtempSync(path.join(require('os').tmpdir(), 'brx-descargas-'));
    try {
        const cdp = await page.createCDPSession();
        await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: folder});
        const [files_button, transcript_button] = await page.$$('#brx-herramientas button');
        await transcript_button.click();
        const story = await page.evaluate(() => JSON.parse(document.getElementById('brx-config').textContent).story);
        const transcript = await downloaded(folder, `${story.replace(/\.[^.]*$/, '')}-transcripcion.txt`);
        if (!transcript || transcript.toString('utf8') !== await shown(page) + '\n')
            failures.push('la transcripción descargada no es el texto de la partida');
        if (!await page.evaluate(() => document.activeElement?.classList.contains('brx-input')))
            failures.push('tras «Transcripción» el foco no vuelve a la orden');
        // The name typed at the file prompt is shown, on a line of its own.
        const typed = name.replace(/\.[^.]*$/, '');
        if (!new RegExp(`(^|\\s)${typed}\\n`).test(await shown(page)))
            failures.push(`el nombre «${typed}» escrito al guardar no se ve en su propia línea`);
        await files_button.click();
        const names = await panel_names(page);
        for (const wanted of (options.ficheros || '').split(',').filter(Boolean))
            if (!names.includes(wanted)) failures.push(`«${wanted}» no está en el panel de partidas: ${names.join(', ')}`);
        if (!names.includes(name)) return failures.push(`«${name}» no está en el panel de partidas`);
        await page.evaluate((name) => [...document.querySelectorAll('.brx-panel li')]
            .find((item) => item.querySelector('span').textContent === name).querySelector('button').click(), name);
        const exported = await downloaded(folder, name);
        if (!exported || !exported.equals(await stored(page, name))) failures.push(`«${name}» no se exporta tal como está guardada`);
        if (!exported) return;
        fs.writeFileSync(path.join(folder, 'copia.glksave'), exported);
        await (await page.$('.brx-panel input[type=file]')).uploadFile(path.join(folder, 'copia.glksave'));
        await wait_until(async () => (await panel_names(page)).includes('copia.glksave'), 5);
        const imported = await stored(page, 'copia.glksave');
        if (!imported || !imported.equals(exported)) failures.push('la partida importada no se guarda tal cual');
        // A save cut in half is refused with the reason, and never stored.
        fs.writeFileSync(path.join(folder, 'media.glksave'), exported.subarray(0, exported.length >> 1));
        await (await page.$('.brx-panel input[type=file]')).uploadFile(path.join(folder, 'media.glksave'));
        const refusal = async () => page.$eval('.brx-panel [role=status]', (status) => status.textContent);
        await wait_until(async () => (await refusal()).includes('media.glksave'), 5);
        if (!(await refusal()).includes('incompleta') || await stored(page, 'media.glksave'))
            failures.push(`la partida cortada no se rechaza: «${await refusal()}»`);
        // With the store full, the panel says the import failed.
        await page.evaluate(() => {
            let n = 0;
            for (const size of [1 << 20, 1 << 14, 1 << 8, 1]) {
                const block = 'x'.repeat(size);
                try {
                    for (;;) localStorage.setItem(`relleno${n++}`, block);
                } catch {
                    // full at this size: the smaller ones fill what is left
                }
            }
        });
        fs.writeFileSync(path.join(folder, 'llena.glksave'), exported);
        await (await page.$('.brx-panel input[type=file]')).uploadFile(path.join(folder, 'llena.glksave'));
        await wait_until(async () => (await refusal()).includes('llena.glksave'), 5);
        if (!(await refusal()).includes('no tiene sitio')) failures.push(`con el almacén lleno el panel dice «${await refusal()}»`);
    } finally {
        fs.rmSync(folder, {recursive: true, force: true});
    }
}

// The live region says what the game answered: not the command again, nor the prompt.
async function check_announcement(page, step, failures) {
    const live = await page.$eval('#brx-anuncio', (region) => region.textContent);
    if (!live) return;
    if (live.split('\n')[0].trim() === step.command.trim() || /(^|\n)\s*>\s*$/.test(live))
        failures.push(`línea ${step.line}: el anuncio repite la orden o el indicador: «${live.slice(0, 80)}»`);
}

// An answer longer than the window stops with «Más…» where the command typed is still in sight.
async function check_command_in_sight(page, step, failures) {
    const top = await page.evaluate(() => {
        const view = document.querySelector('.brx-buffer');
        const typed = [...view.querySelectorAll('.Style_input')].at(-1);
        if (view.querySelector('.brx-more').hidden || !typed) return null;
        return typed.getBoundingClientRect().top - view.getBoundingClientRect().top;
    });
    if (top !== null && top < 0) failures.push(`línea ${step.line}: «Más…» deja la orden fuera de la vista`);
}

async function unlabelled_pictures(page) {
    return page.evaluate(() => [...document.querySelectorAll('#brx-ventanas img, #brx-ventanas [role=img]')]
        .filter((picture) => !(picture.getAttribute('alt') || picture.getAttribute('aria-label') || '').trim()).length);
}

async function wait_for_game(page) {
    return wait_until(async () => waiting_states.has(await state(page)), 30);
}

// After a reload the game is where it was, and the theme chosen stays; «Reiniciar» starts anew.
async function check_reload(page, failures) {
    const before = await shown(page);
    await page.click('#brx-herramientas button:nth-child(4)');  // the theme switch
    const theme = await page.evaluate(() => document.documentElement.dataset.tema);
    const focused = await page.evaluate(() => document.activeElement?.classList.contains('brx-input'));
    if (!theme || !focused) failures.push('el cambio de tema no se aplica o no devuelve el foco a la orden');
    await page.reload({waitUntil: 'load'});
    await wait_for_game(page);
    await wait_until(async () => (await shown(page)).length >= before.length - 2, 20);
    const again = await shown(page);
    const tail = collapse_blanks(before).slice(-200);
    if (!collapse_blanks(again).includes(tail)) failures.push(`tras recargar, la partida no sigue donde estaba: «${collapse_blanks(again).slice(-200)}»`);
    if (await page.evaluate(() => document.documentElement.dataset.tema) !== theme) failures.push('el tema elegido no se recuerda');
    // Another visit (a new tab) starts anew and offers to go on; the offer's button does.
    const visit = await page.browser().newPage();
    await visit.setViewport({width: 1000, height: 800});
    await visit.goto(page.url(), {waitUntil: 'load'});
    await wait_for_game(visit);
    if (collapse_blanks(await shown(visit)).includes(tail)) failures.push('otra visita sigue la partida sin preguntar');
    const offer = await visit.$('.brx-oferta button');
    if (!offer) {
        failures.push('otra visita no ofrece continuar la partida');
    } else {
        await Promise.all([visit.waitForNavigation({waitUntil: 'load'}), offer.evaluate((button) => button.click())]);
        await wait_for_game(visit);
        await wait_until(async () => collapse_blanks(await shown(visit)).includes(tail), 20);
        if (!collapse_blanks(await shown(visit)).includes(tail)) failures.push('«Continuar la partida» no sigue donde estaba');
    }
    visit.once('dialog', (dialog) => dialog.accept());
    await Promise.all([visit.waitForNavigation({waitUntil: 'load'}),
                       visit.$eval('#brx-herramientas button:nth-child(3)', (button) => button.click())]);
    await wait_for_game(visit);
    await new Promise((resolve) => setTimeout(resolve, 300));
    if (collapse_blanks(await shown(visit)).includes(tail)) failures.push('«Reiniciar» no empieza la partida de nuevo');
    await visit.close();
}

// axe-core's accessibility violations on the page as it is now, one line each.
async function axe_violations(page, script) {
    if (!await page.evaluate(() => typeof window.axe !== 'undefined')) await page.addScriptTag({path: script});
    const violations = await page.evaluate(async () => (await window.axe.run(document)).violations
        .map((v) => `${v.id} (${v.impact}): ${v.nodes.length} elementos: ${v.help}`));
    return violations;
}

// --medir-seguido: every command typed from inside the page, one after another with a frame drawn
// between them, and the main thread's counters read once before and once after: what the page
// itself spends per command, without the driver's round trips.
async function play_in_page(page, steps, options) {
    if (!await wait_for_game(page)) return {failures: ['el juego no ha llegado a pedir la primera orden'], timings: {}};
    const first_prompt_ms = Date.now() - options.loaded_at;
    const commands = steps.filter((step) => step.typed && step.command !== null).map((step) => step.command);
    const start = await main_thread(page);
    const started = Date.now();
    const done = await page.evaluate(async (commands) => {
        const waiting = () => ['line', 'char', 'file', 'fin'].includes(document.body.dataset.brxInput);
        const answered = () => new Promise((resolve) => {
            if (waiting()) return resolve();
            const watch = new MutationObserver(() => {
                if (!waiting()) return;
                watch.disconnect();
                resolve();
            });
            watch.observe(document.body, {attributes: true, attributeFilter: ['data-brx-input']});
        });
        let count = 0;
        for (const command of commands) {
            const mode = document.body.dataset.brxInput;
            if (mode === 'fin') break;
            const field = document.querySelector('.brx-input');
            field.value = mode === 'char' ? '' : command;
            const key = mode === 'char' ? [...command][0] || 'Enter' : 'Enter';
            field.dispatchEvent(new KeyboardEvent('keydown', {key, bubbles: true, cancelable: true}));
            await answered();
            await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
            count++;
        }
        return count;
    }, commands);
    const end = await main_thread(page);
    const per = (name) => (end[name] - start[name]) / done;
    const failures = done === commands.length ? [] : [`solo se han jugado ${done} de ${commands.length} órdenes`];
    return {failures, timings: {first_prompt_ms, commands: done, cpu_ms: per('ThreadTime'), task_ms: per('TaskDuration'),
                                wall_ms: (Date.now() - started) / done}};
}

async function play(page, steps, options) {
    const failures = [];
    const timings = {commands: []};
    let before = 0;
    let status_seen = '';
    let status = '';
    for (const step of steps) {
        const started = Date.now();
        const result = await play_step(page, step, before, options.medir);
        if (result.error) {
            failures.push(`línea ${step.line}: ${result.error}`);
            break;
        }
        if (step.line === 0) timings.first_prompt_ms = Date.now() - options.loaded_at;
        if (step.line === 0 && options.axe) options.axe_found = await axe_violations(page, options.axe);
        if (step.line === 0 && options.errores_ajenos) await page.evaluate(() => {
            setTimeout(() => { throw new Error('ajeno: fallo de otro script'); });
            Promise.reject(new Error('ajeno: promesa de otro script'));
        });
        if (step.line === 0 && options.movil) await check_paging(page, failures);
        else if (step.typed && options.medir)
            timings.commands.push({wall_ms: Date.now() - started, ...result.spent});
        if (step.typed && step.command) await check_announcement(page, step, failures);
        if (step.typed && step.command && options.movil) await check_command_in_sight(page, step, failures);
        // As on a terminal, a status line the step changed is part of its answer.
        const answer = result.status !== status ? `${result.answer} ${collapse_blanks(result.status)}` : result.answer;
        check_answer(step, answer, failures);
        status = result.status;
        status_seen += '\n' + status;
        before = result.length;
    }
    if (options.axe) {
        const found = [...new Set([...options.axe_found, ...await axe_violations(page, options.axe)])];
        console.log(`axe-core durante la partida: ${found.length} infracciones${found.map((v) => '\n  ' + v).join('')}`);
    }
    if (options.partidas) await check_files(page, options.partidas, failures, options);
    if (await unlabelled_pictures(page)) failures.push('hay imágenes sin texto alternativo');
    if (options.recarga) await check_reload(page, failures);
    if (options.aviso && !(await page.evaluate(() => window.brelandix.notices())).some((text) => text.includes(options.aviso)))
        failures.push(`la página no ha avisado «${options.aviso}»`);
    if (options.imagen && !await canvas_has_picture(page)) failures.push('no se ha dibujado ninguna imagen');
    if (options.imagen && await picture_off_centre(page)) failures.push('la imagen no está centrada en su ventana');
    if (options.estado && !collapse_blanks(status_seen).includes(options.estado))
        failures.push(`la línea de estado no ha mostrado «${options.estado}»: «${collapse_blanks(status_seen)}»`);
    return {failures, timings};
}

async function main() {
    const options = read_arguments(process.argv);
    const server = options.carpeta ? await serve(options.carpeta, options.gzip) : null;
    const url = server ? `http://127.0.0.1:${server.address().port}/${options.pagina ? encodeURIComponent(options.pagina) : ''}` :
        /^[a-z]+:/.test(options.pagina) ? options.pagina : pathToFileURL(path.resolve(options.pagina)).href;
    const browser = await puppeteer.launch({
        executablePath: process.env.BRX_CHROMIUM || '/usr/bin/chromium', headless: true,
        args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--window-size=1000,800',
               ...(options.acceso_ficheros ? ['--allow-file-access-from-files'] : [])],
    });
    const problems = [];
    try {
        const page = await browser.newPage();
        await page.setViewport(options.movil ? {width: 360, height: 560, isMobile: true, hasTouch: true}
                                             : {width: 1000, height: 800});
        if (options.alto) await page.setViewport({...page.viewport(), height: Number(options.alto)});
        page.on('pageerror', (error) => {
            if (!(options.errores_ajenos && error.message.includes('ajeno:'))) problems.push(`error en la página: ${error.message}`);
        });
        if (options.sin_descompresion) await page.evaluateOnNewDocument(() => { delete window.DecompressionStream; });
        if (options.sin_almacen) await page.evaluateOnNewDocument(() => {
            for (const name of ['localStorage', 'sessionStorage'])
                Object.defineProperty(window, name, {get() { throw new DOMException('bloqueado', 'SecurityError'); }});
        });
        page.on('console', (message) => {
            // A page that cannot start (--mensaje) says so on the console too.
            if (message.type() === 'error' && !options.mensaje && !(options.errores_ajenos && message.text().includes('ajeno:')))
                problems.push(`consola: ${message.text()}`);
        });
        if (options.red) {
            const [mbps, latency] = options.red.split(',').map(Number);
            const cdp = await page.createCDPSession();
            await cdp.send('Network.enable');
            await cdp.send('Network.setCacheDisabled', {cacheDisabled: true});
            const throughput = mbps * 1e6 / 8;
            await cdp.send('Network.emulateNetworkConditions',
                           {offline: false, latency, downloadThroughput: throughput, uploadThroughput: throughput});
        }
        options.loaded_at = Date.now();
        await page.goto(url, {waitUntil: 'load'});
        if (options.mensaje) {
            const shown_message = async () => page.$eval('#brx-estado', (status) => status.textContent);
            if (!await wait_until(async () => (await shown_message()).includes(options.mensaje), 20))
                problems.push(`la página no dice «${options.mensaje}»: «${await shown_message()}»`);
        } else {
            const steps = read_walkthrough(options.paseo);
            const {failures, timings} = await (options.medir_seguido ? play_in_page : play)(page, steps, options);
            problems.push(...failures);
            if (options.medir || options.medir_seguido) console.log(JSON.stringify(timings));
        }
    } finally {
        await browser.close();
        if (server) server.close();
    }
    for (const problem of problems) console.error(problem);
    process.exitCode = problems.length ? 1 : 0;
    if (!problems.length) console.log(`${options.paseo || options.mensaje}: bien`);
}

main().catch((error) => {
    console.error(error.stack || String(error));
    process.exitCode = 1;
});
