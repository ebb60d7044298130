// The browser edition in Debian's chromium, typed with real key events: every picture is
// compared pixel for pixel with the native headless program's screenshot of the same keys.
//   node web_test.mjs [WEB_DIR] [NATIVE_PROGRAM]
// A key is typed only while the page says the program waits for one (window.grapheos).
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { decodePng } from './png.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const webDir = path.resolve(process.argv[2] || path.join(root, 'build/web'));
const native = path.resolve(process.argv[3] || path.join(root, 'build/default/grapheos'));
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'grapheos-web-'));

// ---- the page's server: static files on 127.0.0.1 ------------------------------------------

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml' };
function serve() {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/\/$/, '/index.html');
    const file = path.join(webDir, path.normalize(name));
    if (!file.startsWith(webDir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    response.end(fs.readFileSync(file));
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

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

async function check(name, body) {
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

async function main() {
  if (!fs.existsSync(path.join(webDir, 'index.html'))) throw new Error('no page in ' + webDir + ': run scripts/web.sh --build-only');
  server = await serve();
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--headless=new', '--autoplay-policy=no-user-gesture-required'],
  });
  try {
    await pictureCases();
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  console.log(`${passed} passed, ${failures.length} failed`);
  process.exit(failures.length ? 1 : 0);
}

main().catch(error => { console.error(error); process.exit(1); });
