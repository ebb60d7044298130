// Reads a PNG into RGBA pixels: enough of the format for the native screenshots (indexed,
// 1 to 8 bits) and the browser's pictures (RGB or RGBA, 8 bits), without interlacing.
import { inflateSync } from 'node:zlib';

export function decodePng(bytes) {
  const data = Buffer.from(bytes);
  if (data.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let pos = 8, width = 0, height = 0, depth = 0, colourType = 0, interlace = 0;
  let palette = null, transparency = null;
  const idat = [];
  while (pos < data.length) {
    const length = data.readUInt32BE(pos);
    const type = data.toString('latin1', pos + 4, pos + 8);
    const body = data.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      depth = body[8]; colourType = body[9]; interlace = body[12];
    } else if (type === 'PLTE') palette = body;
    else if (type === 'tRNS') transparency = body;
    else if (type === 'IDAT') idat.push(body);
    else if (type === 'IEND') break;
    pos += 12 + length;
  }
  if (interlace) throw new Error('interlaced PNG');
  const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[colourType];
  const bitsPerPixel = channels * depth;
  const stride = Math.ceil(width * bitsPerPixel / 8);
  const step = Math.max(1, bitsPerPixel / 8);
  const raw = inflateSync(Buffer.concat(idat));
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const up = y ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let x = 0; x < stride; x++) {
      const a = x >= step ? out[x - step] : 0, b = up[x], c = x >= step ? up[x - step] : 0;
      let p = line[x];
      if (filter === 1) p += a;
      else if (filter === 2) p += b;
      else if (filter === 3) p += (a + b) >> 1;
      else if (filter === 4) {
        const e = a + b - c, pa = Math.abs(e - a), pb = Math.abs(e - b), pc = Math.abs(e - c);
        p += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[x] = p & 0xff;
    }
  }
  const rgba = new Uint8Array(width * height * 4);
  const sample = (row, i) => {   // the i-th sample of a row, at the image's bit depth
    if (depth === 8) return rows[row * stride + i];
    if (depth === 16) return rows[row * stride + 2 * i];
    const perByte = 8 / depth, byte = rows[row * stride + Math.floor(i / perByte)];
    return (byte >> (8 - depth * (i % perByte + 1))) & ((1 << depth) - 1);
  };
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const o = (y * width + x) * 4;
      if (colourType === 3) {
        const index = sample(y, x);
        rgba.set(palette.subarray(index * 3, index * 3 + 3), o);
        rgba[o + 3] = transparency && index < transparency.length ? transparency[index] : 255;
      } else {
        const scale = depth < 8 ? 255 / ((1 << depth) - 1) : 1;
        const s = i => sample(y, x * channels + i) * scale;
        if (channels <= 2) { rgba[o] = rgba[o + 1] = rgba[o + 2] = s(0); rgba[o + 3] = channels === 2 ? s(1) : 255; }
        else { rgba[o] = s(0); rgba[o + 1] = s(1); rgba[o + 2] = s(2); rgba[o + 3] = channels === 4 ? s(3) : 255; }
      }
    }
  }
  return { width, height, rgba };
}
