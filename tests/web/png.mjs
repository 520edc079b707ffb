// Reads the 8-bit RGB or RGBA pictures without interlacing that carnival-render writes, into 0x00RRGGBB
// words: enough to compare them with a canvas.
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

export function readPng(path) {
  const file = readFileSync(path);
  let pos = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (pos < file.length) {
    const length = file.readUInt32BE(pos);
    const type = file.toString('latin1', pos + 4, pos + 8);
    const body = file.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colour, , , interlace] = body.subarray(8, 13);
      if (depth !== 8 || (colour !== 2 && colour !== 6) || interlace !== 0) throw new Error(`${path}: unsupported PNG`);
      channels = colour === 2 ? 3 : 4;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    pos += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rows[y * stride + x] = (line[x] + predicted) & 0xFF;
    }
  }
  const pixels = new Uint32Array(width * height);
  for (let i = 0; i < pixels.length; i++) {
    const p = i * channels;
    pixels[i] = (rows[p] << 16) | (rows[p + 1] << 8) | rows[p + 2];
  }
  return { width, height, pixels };
}

// The level of a 16-bit PCM WAV file over all its samples, in dB of full scale (RMS).
export function wavLevelDb(path) {
  const file = readFileSync(path);
  let pos = 12;
  while (pos < file.length) {
    const id = file.toString('latin1', pos, pos + 4);
    const length = file.readUInt32LE(pos + 4);
    if (id === 'data') {
      let squares = 0;
      const count = Math.floor(length / 2);
      for (let i = 0; i < count; i++) {
        const v = file.readInt16LE(pos + 8 + 2 * i) / 32768;
        squares += v * v;
      }
      return { db: 10 * Math.log10(squares / count), samples: count };
    }
    pos += 8 + length + (length & 1);
  }
  throw new Error(`${path}: no data chunk`);
}
