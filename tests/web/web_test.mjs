// The browser edition in Debian's chromium, typed with real key events: every picture is
// compared pixel for pixel with the native headless program's screenshot of the same keys.
//   node web_test.mjs [WEB_DIR] [NATIVE_PROGRAM]     (WEB_TEST_ONLY=regex: some checks only)
// A key is typed only while the page says the program waits for one (window.grapheos).
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { decodePng } from './png.mjs';
import { CHROMIUM_ARGS, serve } from './server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const webDir = path.resolve(process.argv[2] || path.join(root, 'build/web'));
const native = path.resolve(process.argv[3] || path.join(root, 'build/default/grapheos'));
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'grapheos-web-'));

// ---- key scripts, in the notation of the native program's --keys ----------------------------

const NAMED = { Enter: 'Enter', Esc: 'Escape', Tab: 'Tab', Backspace: 'Backspace', Up: 'ArrowUp',
  Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', Home: 'Home', End: 'End',
  PgUp: 'PageUp', PgDn: 'PageDown', Ins: 'Insert', Del: 'Delete' };
for (let n = 1; n <= 10; n++) NAMED['F' + n] = 'F' + n;

function parseKeys(script) {
  const keys = [];
  for (let i = 0; i < script.length; i++) {
    if (script.startsWith('{{', i)) { keys.push({ key: '{' }); i++; continue; }
    if (script[i] !== '{') { keys.push({ key: script[i] === ' ' ? 'Space' : script[i] }); continue; }
    const end = script.indexOf('}', i);
    const name = script.slice(i + 1, end);
    if (name === 'Ctrl-C') keys.push({ key: 'c', control: true });
    else if (name === 'Ctrl-Break') keys.push({ key: 'Pause', control: true });
    else if (NAMED[name]) keys.push({ key: NAMED[name] });
    else throw new Error('no browser key for {' + name + '}');
    i = end;
  }
  return keys;
}

const waiting = page => page.waitForFunction(() => window.grapheos && window.grapheos.waitingForKey(), { timeout: 20000 });

async function typeKeys(page, script) {
  for (const { key, control } of parseKeys(script)) {
    await waiting(page);
    if (control) await page.keyboard.down('Control');
    await page.keyboard.press(key);
    if (control) await page.keyboard.up('Control');
  }
}

// ---- pictures -------------------------------------------------------------------------------

async function canvasPixels(page) {
  const base64 = await page.evaluate(() => {
    const data = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 350).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return new Uint8Array(Buffer.from(base64, 'base64'));
}

// How many pixels differ, and where the first one is.
function difference(a, b) {
  let count = 0, first = null;
  for (let i = 0; i < 640 * 350; i++) {
    const o = i * 4;
    if (a[o] !== b[o] || a[o + 1] !== b[o + 1] || a[o + 2] !== b[o + 2] || a[o + 3] !== b[o + 3]) {
      if (!first) first = `(${i % 640}, ${Math.floor(i / 640)})`;
      count++;
    }
  }
  return count ? `${count} pixels differ, the first at ${first}` : null;
}

// ---- the native program -----------------------------------------------------------------

// A folder like the page's at its first visit: the examples, and any files given.
function nativeFolder(files = {}) {
  const dir = fs.mkdtempSync(path.join(scratch, 'native-'));
  for (const name of fs.readdirSync(path.join(root, 'examples'))) fs.copyFileSync(path.join(root, 'examples', name), path.join(dir, name));
  for (const [name, text] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), text);
  return dir;
}

function runNative(script, { params = [], dir = nativeFolder(), shots = [], env = {} } = {}) {
  const png = path.join(dir, 'end-of-run.png');
  let keys = script;
  for (const shot of shots) keys += `{Shot ${shot}}`;
  const result = spawnSync(native, ['--headless', '--keys', keys, '--screenshot', png, ...params],
                           { cwd: dir, env: { ...process.env, ...env }, encoding: 'latin1' });
  if (![0, 3].includes(result.status)) throw new Error(`native run ended with ${result.status}: ${result.stderr}`);
  return { dir, picture: decodePng(fs.readFileSync(png)).rgba, stdout: result.stdout };
}

// ---- the browser ----------------------------------------------------------------------------

let server, base, browser;
const failures = [];
let passed = 0;

// WEB_TEST_ONLY=regex runs only the checks whose names match.
const only = process.env.WEB_TEST_ONLY ? new RegExp(process.env.WEB_TEST_ONLY) : null;

async function check(name, body) {
  if (only && !only.test(name)) return;
  const context = await browser.createBrowserContext();   // a fresh profile: an empty folder
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', error => problems.push('page error: ' + error.message));
  try {
    await body(page, context);
    if (problems.length) throw new Error(problems.join('; '));
    passed++;
    console.log('ok   ' + name);
  } catch (error) {
    failures.push(name);
    console.log('FAIL ' + name + ': ' + (error && error.message));
  } finally {
    // A context closed while its service worker still installs upsets the browser's debugging
    // connection: let the worker finish first.
    await Promise.race([
      page.evaluate(() => navigator.serviceWorker.ready.then(() => true)).catch(() => false),
      new Promise(resolve => setTimeout(resolve, 5000)),
    ]);
    await context.close();
  }
}

async function open(page, query = '') {
  await page.goto(base + query);
  await waiting(page);
}

function query(params) {
  return params.length ? '?args=' + encodeURIComponent(params.join(' ')) : '';
}

async function expectSamePicture(page, reference, what = 'the canvas') {
  const problem = difference(await canvasPixels(page), reference);
  if (problem) throw new Error(`${what} and the native screenshot: ${problem}`);
}

const REPORT = /^ DATE: [A-Z][a-z]{2}-\d{1,2}-[A-Z][a-z]+-\d{4} \d\d:\d\d:\d\d {3}ELAPSED: \d\d:\d\d:\d\d\.\d\d$/;

// Each row: the keys typed (as for --keys), the program's parameters, and whether the run ends.
const CASES = [
  { name: 'line', keys: 'li 2,3,6{Enter}' },
  { name: 'line through a point and a slope', keys: 'l2 1,0.5{Enter}' },
  { name: 'segment, point and pixel', keys: 'sg 0,0,5,5{Enter}po 3,3{Enter}pi 4,1{Enter}' },
  { name: 'circle', keys: 'ci 2,2,3{Enter}' },
  { name: 'triangle', keys: 'tr 1,1,4{Enter}' },
  { name: 'arc', keys: 'ar 0,0,30,120,5{Enter}' },
  { name: 'bar and label', keys: 'ik blue{Enter}br 2,3,12{Enter}ik white{Enter}lb 2,3,Hello, world{Enter}' },
  { name: 'fill with the default pattern', keys: 'li 1,1,5{Enter}fi 1,1{Enter}' },
  { name: 'fill with a pattern and a colour', keys: 'ik lightred{Enter}ci 3,3,2{Enter}fi 3,3,4,lightred{Enter}' },
  { name: 'axes and grids', keys: 'gr{Enter}ax5{Enter}gr1{Enter}' },
  { name: 'scaling, origin and notching', keys: 'sc 2,2{Enter}or 300,200{Enter}no 60,40{Enter}li 1,1,10{Enter}' },
  { name: 'inks and a new plane', keys: 'ik lightblue{Enter}li 1,2,3{Enter}nw{Enter}ik green{Enter}li 1,-1,1{Enter}' },
  { name: 'help, first page', keys: '?{Enter}' },
  { name: 'help, second page', keys: 'help{Enter} ' },
  { name: 'help left with Esc', keys: 'li 1,1,1{Enter}?{Enter}{Esc}' },
  { name: 'line editor: Home, Del, End, Left, Backspace', keys: 'xi 2,3,7{Home}{Del}l{End}{Left}{Backspace}6{Right}{Enter}' },
  { name: 'line editor: Up and Esc', keys: 'ci 1,1,1{Enter}{Up}{Backspace}2{Enter}garbage{Esc}tr 0,0,3{Enter}' },
  { name: 'calculator: solving and sums', keys: 'sv 1,1,4,1,-1,0{Enter}' },
  { name: 'calculator: division', keys: 'ad 1,2,3.5{Enter}dv 22,7{Enter}' },
  { name: 'calculator: equation scaled', keys: 'es 10,20,50,40,10{Enter}' },
  { name: 'calculator: intercepts and cross product', keys: 'ic 1,2,8{Enter}cr 2,3,4,5{Enter}' },
  { name: 'a rejected command', keys: 'li 0,0,1{Enter}xyz 1{Enter}' },
  { name: 'command file with pa: first pause', keys: 'ld steps{Enter}' },
  { name: 'command file with pa: to its end', keys: 'ld steps{Enter}    ' },
  { name: 'example optima', keys: 'ld optima{Enter}' },
  { name: 'example figures', keys: 'ld figures{Enter}' },
  { name: 'example cover', keys: 'ld cover.drw{Enter}' },
  { name: 'recording on', keys: 'li 2,3,6{Enter}rt{Enter}ci 1,1,1{Enter}', params: ['/rrec.drw'] },
  { name: 'silent', keys: 'zz{Enter}', params: ['/s'] },
  { name: 'quit', keys: 'li 2,3,6{Enter}quit{Enter}', ends: true },
];

async function pictureCases() {
  for (const c of CASES) {
    await check('picture: ' + c.name, async page => {
      const params = c.params || [];
      const reference = runNative(c.keys, { params });
      await open(page, query(params));
      await typeKeys(page, c.keys);
      if (c.ends) {
        await page.waitForFunction(() => window.grapheos.ended() !== null, { timeout: 20000 });
        const [code, report] = await page.evaluate(() => [window.grapheos.ended(), document.getElementById('report').textContent]);
        if (code !== 0) throw new Error('exit code ' + code);
        if (!REPORT.test(report)) throw new Error('the exit report reads ' + JSON.stringify(report));
        if (!REPORT.test(reference.stdout)) throw new Error('the native report reads ' + JSON.stringify(reference.stdout));
      } else {
        await waiting(page);
      }
      await expectSamePicture(page, reference.picture);
    });
  }
}

// ---- reading the text screen ----------------------------------------------------------------

// The native program shows every printable character on its text screen (typed as a
// directory mask) and writes that screen both as a picture and as text: each 8 x 14 cell's
// pixels then name its character, and the page's text screen can be read back the same way.
function learnGlyphs() {
  const glyphs = new Map();
  const printable = Array.from({ length: 95 }, (_, i) => String.fromCharCode(32 + i)).join('');
  for (const part of [printable.slice(0, 48), printable.slice(48)]) {
    const dir = nativeFolder();
    const mask = part.replace(/\{/g, '{{');
    runNative(`di{Enter}${mask}{Shot glyphs.png}{Shot glyphs.txt}`, { dir });
    const picture = decodePng(fs.readFileSync(path.join(dir, 'glyphs.png'))).rgba;
    const rows = fs.readFileSync(path.join(dir, 'glyphs.txt'), 'utf8').split('\n');
    rows.forEach((row, r) => [...row].forEach((ch, c) => glyphs.set(cellKey(picture, r, c), ch)));
  }
  return glyphs;
}

// A cell's shape whatever its colours: which pixels differ from the cell's most common colour
// (the background, for every printable character).
function cellKey(rgba, row, column) {
  const colours = [];
  for (let y = 0; y < 14; y++) {
    for (let x = 0; x < 8; x++) {
      const o = ((row * 14 + y) * 640 + column * 8 + x) * 4;
      colours.push((rgba[o] << 16) | (rgba[o + 1] << 8) | rgba[o + 2]);
    }
  }
  const counts = new Map();
  for (const c of colours) counts.set(c, (counts.get(c) || 0) + 1);
  const background = [...counts].sort((a, b) => b[1] - a[1])[0][0];
  return colours.map(c => (c === background ? '0' : '1')).join('');
}

// The page's text screen as 25 rows of text (a cell of unknown pixels reads as '\uFFFD').
function readText(rgba, glyphs) {
  const rows = [];
  for (let r = 0; r < 25; r++) {
    let row = '';
    for (let c = 0; c < 80; c++) row += glyphs.get(cellKey(rgba, r, c)) ?? '\uFFFD';
    rows.push(row.trimEnd());
  }
  return rows;
}

async function downloads(page, dir) {
  const session = await page.createCDPSession();
  await session.send('Page.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
}

async function downloaded(file) {
  for (let i = 0; i < 200 && !fs.existsSync(file); i++) await new Promise(r => setTimeout(r, 50));
  if (!fs.existsSync(file)) throw new Error('nothing downloaded as ' + path.basename(file));
  return fs.readFileSync(file);
}

async function click(page, id) {
  await page.click('#' + id);
}

async function specialCases() {
  const glyphs = learnGlyphs();

  await check('di lists the page\'s folder, without a free-space part', async page => {
    await open(page);
    await typeKeys(page, 'di{Enter}*.*{Enter}');
    await waiting(page);
    const text = readText(await canvasPixels(page), glyphs);
    const shown = text.join('\n');
    if (!text.includes('Directory using mask /grapheos/*.*')) throw new Error('no mask line in\n' + shown);
    for (const name of fs.readdirSync(path.join(root, 'examples'))) {
      if (!shown.includes(name)) throw new Error(name + ' is not listed in\n' + shown);
    }
    const examples = fs.readdirSync(path.join(root, 'examples')).length;
    if (!text.includes(`${String(examples).padStart(4)} files, 2 directories`)) throw new Error('totals line wrong in\n' + shown);
    if (/free/.test(shown)) throw new Error('a free-space part in\n' + shown);
    // Leaving the listing brings back the same picture as in the native program.
    await typeKeys(page, '0{Enter}');
    await waiting(page);
    await expectSamePicture(page, runNative('di{Enter}*.*{Enter}0{Enter}').picture);
  });

  await check('sh reports that there is no command processor', async page => {
    await open(page);
    await typeKeys(page, 'li 1,1,1{Enter}sh{Enter}');
    await waiting(page);
    // The screen of a failed start in the native program, but for the processor's name.
    const shown = await canvasPixels(page);
    const text = readText(shown, glyphs);
    if (!/^Command processor \S+ not found$/.test(text[1])) throw new Error('the text screen reads\n' + text.join('\n'));
    const failed = runNative('li 1,1,1{Enter}sh{Enter}', { env: { COMSPEC: '/nonexistent/command' } }).picture;
    const nameRow = [14 * 640 * 4, 28 * 640 * 4];
    shown.fill(0, ...nameRow);
    failed.fill(0, ...nameRow);
    const problem = difference(shown, failed);
    if (problem) throw new Error('the failed start\'s screen: ' + problem);
    await typeKeys(page, ' ');
    await waiting(page);
    const reference = runNative('li 1,1,1{Enter}sh{Enter} ', { env: { COMSPEC: '/nonexistent/command' } });
    await expectSamePicture(page, reference.picture);
  });

  await check('Ctrl+F5 and the button download the screen as a PNG', async page => {
    const dir = fs.mkdtempSync(path.join(scratch, 'downloads-'));
    const reference = runNative('ld figures{Enter}').picture;
    await open(page);
    await downloads(page, dir);
    await typeKeys(page, 'ld figures{Enter}');
    await waiting(page);
    await page.keyboard.down('Control');
    await page.keyboard.press('F5');
    await page.keyboard.up('Control');
    const first = decodePng(await downloaded(path.join(dir, 'grapheos-001.png')));
    await click(page, 'picture');
    const second = decodePng(await downloaded(path.join(dir, 'grapheos-002.png')));
    for (const png of [first, second]) {
      if (png.width !== 640 || png.height !== 350) throw new Error(`the PNG is ${png.width} x ${png.height}`);
      const problem = difference(png.rgba, reference);
      if (problem) throw new Error('the downloaded PNG: ' + problem);
    }
    // The program goes on with the keys after Ctrl+F5: none of them reached it.
    await typeKeys(page, 'li 2,3,6{Enter}');
    await waiting(page);
    await expectSamePicture(page, runNative('ld figures{Enter}li 2,3,6{Enter}').picture);
  });

  const recorded = 'li 2,3,6{Enter}ik lightred{Enter}ci 1,1,2{Enter}fi 1,1,3,lightred{Enter}';
  const nativeRecording = runNative(recorded, { params: ['/rrec.drw'] });
  const recording = fs.readFileSync(path.join(nativeRecording.dir, 'rec.drw'));
  const downloadDir = fs.mkdtempSync(path.join(scratch, 'recording-'));

  await check('a recording downloads as the native program writes it', async page => {
    await open(page, query(['/rrec.drw']));
    await downloads(page, downloadDir);
    await typeKeys(page, recorded);
    await waiting(page);
    await click(page, 'recording');
    const bytes = await downloaded(path.join(downloadDir, 'rec.drw'));
    if (!bytes.equals(recording)) throw new Error('the download reads ' + JSON.stringify(bytes.toString('latin1')));
  });

  await check('an opened file is copied into the folder and loads', async page => {
    const file = path.join(downloadDir, 'rec.drw');
    if (!fs.existsSync(file)) throw new Error('no recording to open');
    await open(page);
    const [chooser] = await Promise.all([page.waitForFileChooser(), click(page, 'open')]);
    await chooser.accept([file]);
    await page.waitForFunction(() => document.getElementById('note').textContent.includes('ld rec to run it'), { timeout: 5000 });
    await typeKeys(page, 'ld rec{Enter}');
    await waiting(page);
    const reference = runNative('ld rec{Enter}', { dir: nativeFolder({ 'rec.drw': recording }) });
    await expectSamePicture(page, reference.picture);
  });

  await check('the folder survives a reload', async page => {
    await open(page, query(['/rkeep.drw']));
    await typeKeys(page, 'sg 0,0,4,3{Enter}tr 2,2,3{Enter}');
    await waiting(page);
    await open(page);
    await typeKeys(page, 'ld keep{Enter}');
    await waiting(page);
    const first = runNative('sg 0,0,4,3{Enter}tr 2,2,3{Enter}', { params: ['/rkeep.drw'] });
    await expectSamePicture(page, runNative('ld keep{Enter}', { dir: first.dir }).picture);
  });

  await check('?run= runs a file; the title names it while it runs', async page => {
    await open(page, '?run=steps.drw');
    const title = await page.title();
    if (title !== 'grapheos - steps.drw') throw new Error('the title at the first pause is ' + JSON.stringify(title));
    await expectSamePicture(page, runNative('ld steps{Enter}').picture);
    await typeKeys(page, '    ');
    await waiting(page);
    if (await page.title() !== 'grapheos') throw new Error('the title at the prompt is ' + JSON.stringify(await page.title()));
  });

  await check('"Start again" starts a new run in the same module', async page => {
    // Every way of making a module from the code is counted: a new run must make none.
    await page.evaluateOnNewDocument(() => {
      window.instances = 0;
      for (const name of ['instantiate', 'instantiateStreaming']) {
        const original = WebAssembly[name];
        WebAssembly[name] = function () { window.instances++; return original.apply(this, arguments); };
      }
      const Instance = WebAssembly.Instance;
      WebAssembly.Instance = function (...args) { window.instances++; return new Instance(...args); };
    });
    await open(page);
    await page.evaluate(() => { window.sameDocument = true; });
    // Each run leaves state a fresh run must not see; the second start shows the first left
    // nothing behind either.
    for (const [before, after] of [['ik red{Enter}sc 5,5{Enter}', 'li 2,3,6{Enter}'],
                                   ['or 100,100{Enter}ik 3{Enter}rt{Enter}', 'ci 1,1,2{Enter}']]) {
      await typeKeys(page, before + 'quit{Enter}');
      await page.waitForFunction(() => window.grapheos.ended() === 0, { timeout: 20000 });
      await click(page, 'again');
      await waiting(page);
      if (!await page.evaluate(() => window.sameDocument)) throw new Error('the page was reloaded');
      if (await page.evaluate(() => window.grapheos.ended()) !== null) throw new Error('ended() still gives a code');
      await typeKeys(page, after);
      await waiting(page);
      await expectSamePicture(page, runNative(after).picture);
    }
    const instances = await page.evaluate(() => window.instances);
    if (instances !== 1) throw new Error(`${instances} modules were made for three runs`);
  });

  await check('a question before the graphics start is shown and answered on the page', async page => {
    await open(page, query(['/rask.drw']));
    await typeKeys(page, 'li 1,1,1{Enter}quit{Enter}');
    await page.waitForFunction(() => window.grapheos.ended() === 0, { timeout: 20000 });
    await click(page, 'again');   // the same parameters: ask.drw exists now
    await waiting(page);
    const asked = await page.$eval('#console', view => view.classList.contains('shown') && view.textContent);
    const first = runNative('li 1,1,1{Enter}quit{Enter}', { params: ['/rask.drw'] });
    const answered = runNative('y{Enter}ci 1,1,1{Enter}', { params: ['/rask.drw'], dir: first.dir });
    // The same words, but for the folder's name (which the program lower-cases).
    const sameWords = asked && answered.stdout.startsWith(asked.replace('/grapheos/', first.dir.toLowerCase() + '/'));
    if (!sameWords || !/overwrite/.test(asked)) {
      throw new Error(`the page shows ${JSON.stringify(asked)}, the native program wrote ${JSON.stringify(answered.stdout)}`);
    }
    await typeKeys(page, 'y{Enter}ci 1,1,1{Enter}');
    await waiting(page);
    await expectSamePicture(page, answered.picture);
  });

  await check('F11, Alt+Enter and the button switch fullscreen; the program gets none of them', async page => {
    await open(page);
    await typeKeys(page, 'li 2,3,6{Enter}');
    const shown = () => page.evaluate(() => document.fullscreenElement && document.fullscreenElement.id);
    const f11 = () => page.keyboard.press('F11');
    const altEnter = async () => {
      await page.keyboard.down('Alt');
      await page.keyboard.press('Enter');
      await page.keyboard.up('Alt');
    };
    // The button is outside the fullscreen stage: F11 leaves what it entered.
    const switches = [['F11', f11, f11], ['Alt+Enter', altEnter, altEnter], ['the button', () => click(page, 'fullscreen'), f11]];
    for (const [name, enter, leave] of switches) {
      for (const [press, expected] of [[enter, 'stage'], [leave, null]]) {
        await waiting(page);
        await press();
        await page.waitForFunction(id => (document.fullscreenElement?.id ?? null) === id, { timeout: 5000 }, expected)
          .catch(async () => { throw new Error(`after ${name} the fullscreen element is ${await shown()}, not ${expected}`); });
      }
    }
    await typeKeys(page, 'ci 1,1,1{Enter}');
    await waiting(page);
    await expectSamePicture(page, runNative('li 2,3,6{Enter}ci 1,1,1{Enter}').picture);
  });

  // Every oscillator the page makes is noted with how long it sounds; the native program's
  // beeps are the bells it writes to standard output.
  const BEEPS = [
    { name: 'a rejected command and the line editor beep, as often as in the native program', keys: 'zz{Enter}{F9}{Up}li 1,1,1{Enter}', params: [] },
    { name: 'under /s a rejected command is silent', keys: 'zz{Enter}', params: ['/s'] },
  ];
  for (const c of BEEPS) {
    await check('beep: ' + c.name, async page => {
      await page.evaluateOnNewDocument(() => {
        window.tones = [];
        const create = AudioContext.prototype.createOscillator;
        AudioContext.prototype.createOscillator = function () {
          const oscillator = create.call(this);
          const tone = { type: null, frequency: null, seconds: null };
          window.tones.push(tone);
          const start = oscillator.start, stop = oscillator.stop;
          oscillator.start = function (when = 0) {
            Object.assign(tone, { type: this.type, frequency: this.frequency.value, from: Math.max(when, this.context.currentTime) });
            return start.apply(this, arguments);
          };
          oscillator.stop = function (when = 0) {
            tone.seconds = Math.max(when, this.context.currentTime) - tone.from;
            return stop.apply(this, arguments);
          };
          return oscillator;
        };
      });
      const reference = runNative(c.keys, { params: c.params });
      const bells = [...reference.stdout].filter(ch => ch === '\x07').length;
      if (!c.params.includes('/s') && bells === 0) throw new Error('the native program did not beep');
      await open(page, query(c.params));
      await typeKeys(page, c.keys);
      await waiting(page);
      const tones = await page.evaluate(() => window.tones);
      if (tones.length !== bells) throw new Error(`${tones.length} tones for ${bells} beeps of the native program`);
      for (const tone of tones) {
        if (!(tone.seconds > 0 && tone.seconds <= 0.25)) throw new Error('a tone of ' + JSON.stringify(tone));
      }
      await expectSamePicture(page, reference.picture);
    });
  }

  await check('a .drw file dropped on the page is copied into the folder and loads', async page => {
    const dir = fs.mkdtempSync(path.join(scratch, 'drop-'));
    const text = 'ik lightgreen\r\nci 2,2,3\r\ntr 1,1,4\r\n';
    fs.writeFileSync(path.join(dir, 'Dropped.drw'), text);
    fs.writeFileSync(path.join(dir, 'notes.txt'), text);
    await open(page);
    const box = await (await page.$('#stage')).boundingBox();
    const session = await page.createCDPSession();
    // The browser's own drag events, as when a file is dragged from the desktop.
    const drop = async file => {
      const at = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
      const data = { items: [], files: [path.join(dir, file)], dragOperationsMask: 1 };
      for (const type of ['dragEnter', 'dragOver', 'drop']) await session.send('Input.dispatchDragEvent', { type, ...at, data });
    };
    const note = () => page.$eval('#note', n => [n.textContent, [...n.querySelectorAll('code')].map(c => c.textContent)]);
    await drop('notes.txt');
    await page.waitForFunction(() => document.getElementById('note').textContent !== '', { timeout: 5000 });
    if ((await note())[0] !== 'Only command files (.drw) can be opened.') throw new Error('a .txt file: the note reads ' + JSON.stringify(await note()));
    await drop('Dropped.drw');
    await page.waitForFunction(() => document.getElementById('note').textContent.includes('to run it'), { timeout: 5000 });
    const [words, code] = await note();
    if (words !== 'ld Dropped to run it' || code.join() !== 'ld Dropped') throw new Error('the note reads ' + JSON.stringify(words));
    await typeKeys(page, 'ld dropped{Enter}');
    await waiting(page);
    const reference = runNative('ld dropped{Enter}', { dir: nativeFolder({ 'Dropped.drw': text }) });
    await expectSamePicture(page, reference.picture);
  });

  // Ctrl+Break arrives as Ctrl+Pause, or as Cancel where the keyboard sends that.
  for (const key of ['Pause', 'Cancel']) {
    await check(`Ctrl+${key} is the abort key in the directory listing's line editor`, async page => {
      await open(page);
      await typeKeys(page, 'li 2,3,6{Enter}di{Enter}');
      const ctrl = async name => {
        await waiting(page);
        await page.keyboard.down('Control');
        await page.keyboard.press(name);
        await page.keyboard.up('Control');
      };
      await ctrl(key);
      await waiting(page);
      await expectSamePicture(page, runNative('li 2,3,6{Enter}di{Enter}{Ctrl-Break}').picture, 'the abort question');
      // Any key but Tab goes back to the listing; Tab then ends the run.
      await typeKeys(page, 'x');
      await ctrl(key);
      await typeKeys(page, '{Tab}');
      await page.waitForFunction(() => window.grapheos.ended() !== null, { timeout: 20000 });
      const [code, report] = await page.evaluate(() => [window.grapheos.ended(), document.getElementById('report').textContent]);
      if (code !== 0 || !REPORT.test(report)) throw new Error(`the run ended with ${code}, reporting ${JSON.stringify(report)}`);
    });
  }

  await check('offline after the first visit', async (page, context) => {
    await open(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await new Promise(resolve => server.close(resolve));   // the network is gone
    server.closeAllConnections?.();
    const offline = await context.newPage();
    await offline.setOfflineMode(true);
    await open(offline);
    await typeKeys(offline, 'ld optima{Enter}');
    await waiting(offline);
    await expectSamePicture(offline, runNative('ld optima{Enter}').picture);
    const reached = await offline.evaluate(() => fetch('/not-cached-' + Date.now()).then(() => true, () => false));
    if (reached) throw new Error('the server still answers');
  });
}

async function main() {
  if (!fs.existsSync(path.join(webDir, 'index.html'))) throw new Error('no page in ' + webDir + ': run scripts/web.sh --build-only');
  server = await serve(webDir);
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: CHROMIUM_ARGS,
    dumpio: !!process.env.WEB_TEST_DUMPIO,
  });
  try {
    await pictureCases();
    await specialCases();
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  console.log(`${passed} passed, ${failures.length} failed`);
  process.exit(failures.length ? 1 : 0);
}

main().catch(error => { console.error(error); process.exit(1); });
