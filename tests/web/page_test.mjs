// The page in a real browser (Debian's chromium, headless): held moments read back from the canvas equal
// carnival-render's frames pixel for pixel; the music plays at the desktop's level; a data file that
// cannot be loaded gives the page's message.
// Usage: node page_test.mjs --site build/web --render build/release/carnival-render [--shots DIR]
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile, execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import { promisify } from 'node:util';
import puppeteer from 'puppeteer-core';
import { readPng, wavLevelDb } from './png.mjs';

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, arg, i, all) =>
  arg.startsWith('--') ? pairs.concat([[arg.slice(2), all[i + 1]]]) : pairs, []));
const site = resolve(args.site ?? 'build/web');
const render = resolve(args.render ?? 'build/release/carnival-render');
const work = mkdtempSync(join(tmpdir(), 'carnival-web-test-'));
const run = promisify(execFile);

// Files the server answers with 404, to play a data folder with a file missing.
const refused = new Set();
const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };
const server = createServer((request, response) => {
  const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^\/+/, '');
  const file = join(site, path === '' ? 'index.html' : path);
  let exists = false;
  try { exists = statSync(file).isFile(); } catch { exists = false; }
  if (!exists || refused.has(path)) {
    response.writeHead(404, 'Not Found');
    response.end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
  createReadStream(file).pipe(response);
});

let browser;
let origin;

before(async () => {
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  origin = `http://127.0.0.1:${server.address().port}/`;
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? execFileSync('sh', ['-c', 'command -v chromium']).toString().trim(),
    headless: true,
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', '--mute-audio'],
  });
});

after(async () => {
  await browser?.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
});

async function openPage(query) {
  const page = await browser.newPage();
  page.setDefaultTimeout(600000);
  const errors = [];
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  await page.setViewport({ width: 1024, height: 768 });
  await page.goto(origin + query);
  return { page, errors };
}

// The canvas's pixels as 0x00RRGGBB words.
async function canvasPixels(page) {
  const { width, height, bytes } = await page.evaluate(() => {
    const canvas = document.getElementById('frame');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let bytes = '';
    for (let i = 0; i < data.length; i++) bytes += String.fromCharCode(data[i]);
    return { width: canvas.width, height: canvas.height, bytes: btoa(bytes) };
  });
  const rgba = Buffer.from(bytes, 'base64');
  const pixels = new Uint32Array(width * height);
  for (let i = 0; i < pixels.length; i++) pixels[i] = (rgba[4 * i] << 16) | (rgba[4 * i + 1] << 8) | rgba[4 * i + 2];
  return { width, height, pixels };
}

function differences(expected, actual) {
  const found = [];
  for (let i = 0; i < expected.pixels.length; i++) {
    if (expected.pixels[i] !== actual.pixels[i]) found.push(i);
  }
  if (found.length === 0) return '';
  const i = found[0];
  const hex = (v) => v.toString(16).padStart(6, '0');
  return `${found.length} pixels differ, the first at (${i % expected.width}, ${Math.floor(i / expected.width)}): ` +
    `carnival-render ${hex(expected.pixels[i])}, page ${hex(actual.pixels[i])}`;
}

// Three moments of the loop (the first scroller, the middle of the second, the third's logo) and one of
// an ending begun at 63 s, nine seconds in.
const moments = [
  { at: 12 },
  { at: 41 },
  { at: 77.5 },
  { endingAt: 63, at: 72 },
];

for (const moment of moments) {
  const name = moment.endingAt === undefined ? `at ${moment.at} s` : `at ${moment.at} s, ending begun at ${moment.endingAt} s`;
  test(`the page holds the frame carnival-render draws ${name}`, async () => {
    const png = join(work, `frame_${moment.at}.png`);
    const renderArgs = ['--at', String(moment.at), '-o', png];
    if (moment.endingAt !== undefined) renderArgs.push('--ending-at', String(moment.endingAt));
    const rendered = run(render, renderArgs);
    const query = (moment.endingAt === undefined ? '' : `ending-at=${moment.endingAt}&`) + `at=${moment.at}&paused`;
    const { page, errors } = await openPage('?' + query);
    await page.waitForSelector('body[data-ready="1"], body[data-failed="1"]');
    assert.deepEqual(errors, []);
    const actual = await canvasPixels(page);
    if (moment.at === 41 && args.shots) {
      mkdirSync(args.shots, { recursive: true });
      await page.screenshot({ path: join(args.shots, 'web.png') });
    }
    await page.close();
    await rendered;
    const expected = readPng(png);
    assert.equal(actual.width, expected.width);
    assert.equal(actual.height, expected.height);
    assert.equal(differences(expected, actual), '');
  });
}

test('the show plays with sound at the desktop level, and Esc plays the ending before the frame rate', async (t) => {
  const wav = join(work, 'first.wav');
  const rendered = run(render, ['--to', '5', '--wav', wav]);
  const { page, errors } = await openPage('');
  await page.waitForSelector('#start:not([hidden])');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => Module.page.audio.level().seconds >= 5, { polling: 250 });
  const level = await page.evaluate(() => Module.page.audio.level());
  await rendered;
  const desktop = wavLevelDb(wav);
  t.diagnostic(`music over the first 5 s: page ${level.db.toFixed(2)} dB, desktop WAV ${desktop.db.toFixed(2)} dB`);
  assert.equal(level.state, 'running');
  assert.ok(Math.abs(level.db - desktop.db) <= 1,
    `the page's music is at ${level.db.toFixed(2)} dB, the desktop's at ${desktop.db.toFixed(2)} dB`);

  await page.keyboard.press('Escape');
  await page.waitForSelector('#end:not([hidden])');
  const fps = await page.$eval('#fps', (e) => e.textContent);
  t.diagnostic(`after the ending: ${fps}`);
  assert.match(fps, /^\d*\.\d fps$/);
  assert.deepEqual(errors, []);
  await page.close();
});

// A file the show needs and a file the loader refuses to do without, each answered with 404.
const missing = [
  { file: 'data/modulo.xm', message: 'FMOD error: file del modulo non presente' },
  { file: 'data/marelo.Q3D', message: 'File .Q3D not present!' },
];

for (const { file, message } of missing) {
  test(`a missing ${file} is named in the page with the show's message`, async () => {
    refused.add(file);
    try {
      const { page } = await openPage('?at=1&paused');
      await page.waitForSelector('body[data-ready="1"], body[data-failed="1"]');
      const shown = await page.evaluate(() => ({
        failed: document.body.dataset.failed === '1',
        visible: !document.getElementById('message').hidden,
        reason: document.getElementById('reason').textContent,
      }));
      await page.close();
      assert.ok(shown.failed && shown.visible, 'the message is shown');
      assert.ok(shown.reason.includes(message), shown.reason);
      assert.ok(shown.reason.includes(`${file} could not be loaded: 404 Not Found`), shown.reason);
    } finally {
      refused.delete(file);
    }
  });
}
