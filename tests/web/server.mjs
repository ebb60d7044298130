// The page's files served on 127.0.0.1 at a free port, for the tests and the benchmark.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml' };

export function serve(webDir) {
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

// A headless browser has no address bar, yet each new browser context starts the address
// bar's popup page in a renderer of its own (about 180 ms of CPU at a page's start, beside the
// page, on a 2-core machine); later puppeteer releases turn it off by default, as here.
export const CHROMIUM_ARGS = ['--no-sandbox', '--disable-gpu', '--headless=new',
                              '--autoplay-policy=no-user-gesture-required',
                              '--disable-features=WebUIOmniboxPopup,WebUIOmniboxAimPopup'];
