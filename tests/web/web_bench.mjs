// The browser edition's measurements, in headless chromium: page load to the first prompt,
// a command file of 10,000 segments from Enter to the next prompt, and typed keys reaching the
// canvas. Prints one JSON object; scripts/bench.sh makes its table rows from it.
//   node web_bench.mjs WEB_DIR SEGMENTS_FILE
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { CHROMIUM_ARGS, serve } from './server.mjs';

const webDir = path.resolve(process.argv[2]);
const segments = path.resolve(process.argv[3]);
const median = values => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const waiting = page => page.waitForFunction(() => window.grapheos && window.grapheos.waitingForKey(), { timeout: 60000 });

async function type(page, text) {
  for (const key of text) {
    await waiting(page);
    await page.keyboard.press(key === ' ' ? 'Space' : key);
  }
}

const server = await serve(webDir);
const base = `http://127.0.0.1:${server.address().port}/`;
// A context closed while its service worker still installs upsets the browser's debugging
// connection: let the worker finish first.
const workerSettled = page => Promise.race([
  page.evaluate(() => navigator.serviceWorker.ready.then(() => true)).catch(() => false),
  new Promise(resolve => setTimeout(resolve, 5000)),
]);
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                         headless: true, args: CHROMIUM_ARGS });
const result = {};
try {
  // Page load to the first prompt: a first visit (a fresh profile each time), median of 10.
  const loads = [];
  for (let i = 0; i < 11; i++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(base);
    await waiting(page);
    if (i > 0) loads.push(await page.evaluate(() => window.grapheos.timings.firstPrompt));   // the first warms the browser
    await workerSettled(page);
    await context.close();
  }
  result.loadMs = median(loads);

  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(base);
  await waiting(page);
  // Typed keys: from the key event to the canvas, and shown before the next frame.
  for (let i = 0; i < 3; i++) {
    await type(page, 'abcdefghijklmnopqrstuvwxyz');
    await waiting(page);
    await page.keyboard.press('Escape');
  }
  const keys = await page.evaluate(() => window.grapheos.timings);
  result.keyMs = median(keys.keyToPresent);
  result.keysShownInFrame = keys.keyShownInFrame.filter(Boolean).length;
  result.keysTyped = keys.keyShownInFrame.length;

  // The segments file, opened into the page's folder, then run five times from a new plane.
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#open')]);
  await chooser.accept([segments]);
  await page.waitForFunction(() => document.getElementById('note').textContent.includes('to run it'));
  const runs = [];
  for (let i = 0; i < 5; i++) {
    await type(page, 'nw');
    await waiting(page);
    await page.keyboard.press('Enter');
    await type(page, 'ld ' + path.basename(segments, '.drw'));
    await waiting(page);
    const before = await page.evaluate(() => window.grapheos.timings.keyToPresent.length);
    await page.keyboard.press('Enter');
    await page.waitForFunction(n => window.grapheos.waitingForKey() && window.grapheos.timings.keyToPresent.length > n, { timeout: 60000 }, before);
    runs.push(await page.evaluate(() => window.grapheos.timings.keyToPresent.at(-1)));
  }
  result.segmentsMs = median(runs);
  await workerSettled(page);
  await context.close();
} finally {
  await browser.close();
  server.close();
}
console.log(JSON.stringify(result));
