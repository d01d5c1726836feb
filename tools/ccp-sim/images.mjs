// Simulated EVE image server: small generated PNGs for known characters,
// corporations, alliances and types.
import zlib from 'node:zlib';
import { createService, etagMatches, jsonReply, strongEtag } from './http-common.mjs';

const SIZES = new Set([32, 64, 128, 256, 512, 1024]);

const CRC_TABLE = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

export function crc32(buf) {
  let c = 0xffffffff;
  for (const byte of buf) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const typed = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(typed));
  return Buffer.concat([len, typed, crc]);
}

// An RGB picture: a colour derived from the seed with a lighter diagonal band.
export function makePng(size, seed) {
  const r = 40 + (seed * 53) % 180;
  const g = 40 + (seed * 97) % 180;
  const b = 40 + (seed * 31) % 180;
  const row = 1 + size * 3;
  const raw = Buffer.alloc(row * size);
  for (let y = 0; y < size; y++) {
    raw[y * row] = 0; // filter: none
    for (let x = 0; x < size; x++) {
      const band = Math.abs(x - y) < size / 8 ? 50 : 0;
      const o = y * row + 1 + x * 3;
      raw[o] = Math.min(255, r + band);
      raw[o + 1] = Math.min(255, g + band);
      raw[o + 2] = Math.min(255, b + band);
    }
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(size, 0);
  ihdr.writeUInt32BE(size, 4);
  ihdr[8] = 8; // bit depth
  ihdr[9] = 2; // colour type RGB
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(raw)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

function known(ctx, category, id, variation) {
  const f = ctx.fixtures;
  switch (category) {
    case 'characters': return variation === 'portrait' && f.pilots.has(id);
    case 'corporations': return variation === 'logo' && f.corporations.has(id);
    case 'alliances': return variation === 'logo' && f.alliances.has(id);
    case 'types': {
      const type = f.types.get(id);
      if (!type) return false;
      if (variation === 'icon') return true;
      return variation === 'render' && type.categoryId === 6;
    }
    default: return false;
  }
}

const DEFAULT_SIZE = { portrait: 128, logo: 128, icon: 64, render: 128 };

function route(ctx, request) {
  if (request.method !== 'GET' && request.method !== 'HEAD') return jsonReply(405, { error: 'Method not allowed' });
  const m = /^\/(characters|corporations|alliances|types)\/(\d{1,12})\/(portrait|logo|icon|render)$/.exec(request.path);
  if (!m || !known(ctx, m[1], Number(m[2]), m[3])) return jsonReply(404, { error: 'Not found' });
  const sizeRaw = request.query.get('size');
  const size = sizeRaw == null ? DEFAULT_SIZE[m[3]] : Number(sizeRaw);
  if (!SIZES.has(size)) return jsonReply(400, { error: 'size must be one of 32, 64, 128, 256, 512, 1024' });

  const key = `${m[1]}/${m[2]}/${m[3]}/${size}`;
  let png = ctx.imageCache.get(key);
  if (!png) {
    png = makePng(size, Number(m[2]) % 9973);
    ctx.imageCache.set(key, png);
  }
  const etag = strongEtag(png);
  const headers = { 'Content-Type': 'image/png', 'Cache-Control': 'public, max-age=86400', ETag: etag };
  if (etagMatches(request.headers['if-none-match'], etag)) return { status: 304, headers, body: Buffer.alloc(0) };
  return { status: 200, headers, body: png };
}

export function createImageServer(ctx) {
  return createService(ctx, 'images', (request) => route(ctx, request), {
    faultReply: (fault, status) => jsonReply(status, { error: `Simulated status ${status}` }),
  });
}
