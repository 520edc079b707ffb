// The page's ?bench beside the native carnival-render --from 0 --to 90, alternating, in one run: each
// round draws the whole 90-second loop once in the browser and once natively, and prints both rates.
// Usage: node bench.mjs --site build/web --render build/release/carnival-render [--rounds N]
import { execFileSync } from 'node:child_process';
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { loadavg } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, arg, i, all) =>
  arg.startsWith('--') ? pairs.concat([[arg.slice(2), all[i + 1]]]) : pairs, []));
const site = resolve(args.site ?? 'build/web');
const render = resolve(args.render ?? 'build/release/carnival-render');
const rounds = Number(args.rounds ?? 3);

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };
const server = createServer((request, response) => {
  const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^\/+/, '');
  const file = join(site, path === '' ? 'index.html' : path);
  try {
    statSync(file);
  } catch {
    response.writeHead(404);
    response.end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
  createReadStream(file).pipe(response);
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM ?? execFileSync('sh', ['-c', 'command -v chromium']).toString().trim(),
  headless: true,
  args: ['--no-sandbox', '--mute-audio'],
});

const rate = (text) => Number(/([0-9.]+) frames/.exec(text)[1]);
const pageRates = [], nativeRates = [];
for (let round = 1; round <= rounds; round++) {
  const page = await browser.newPage();
  page.setDefaultTimeout(900000);
  await page.goto(`http://127.0.0.1:${server.address().port}/?bench`);
  await page.waitForSelector('body[data-bench]');
  const pageText = await page.evaluate(() => document.body.dataset.bench);
  await page.close();
  const nativeText = execFileSync(render, ['--from', '0', '--to', '90']).toString().split('\n')
    .find((line) => line.startsWith('frames drawn'));
  pageRates.push(rate(pageText));
  nativeRates.push(rate(nativeText));
  console.log(`round ${round}: page ${pageText}; native ${nativeText}; load average ${loadavg()[0].toFixed(1)}`);
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
console.log(`median: page ${median(pageRates).toFixed(1)} frames/s, native ${median(nativeRates).toFixed(1)} frames/s, ` +
  `ratio ${(median(pageRates) / median(nativeRates)).toFixed(2)}`);
await browser.close();
server.close();
