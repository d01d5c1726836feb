// Answers no CCP service gives but a broken or hostile one could: bodies of
// tens of megabytes, a body that never ends, and a gzip bomb. The real-app
// tests and the reply benchmark point ORVELLA's gateways at them through the
// fault table ("large-body", "endless-body", "gzip-bomb").
import zlib from 'node:zlib';

export const HOSTILE_BODY_KINDS = ['large-body', 'endless-body', 'gzip-bomb'];

const MIB = 1024 * 1024;
const MAX_LARGE_BYTES = 256 * MIB;
const MAX_BOMB_BYTES = 64 * 1024 * MIB;
const BOMB_MEMBER_BYTES = 64 * MIB;

// Checks a hostile fault's own fields onto `fault`; returns an error sentence or null.
//   large-body:   size (bytes), fill (a byte, default 1), chunked (no Content-Length), gzip (Content-Encoding gzip)
//   endless-body: fill; 64 KiB chunks until the client goes away
//   gzip-bomb:    size (decoded bytes, default 1 GiB) in gzip members of 64 MiB
export function parseHostileBody(input, fault) {
  const fill = input.fill ?? 1;
  if (!Number.isInteger(fill) || fill < 0 || fill > 255) return 'fill must be a byte value from 0 to 255.';
  fault.fill = fill;
  if (fault.kind === 'large-body') {
    if (!Number.isInteger(input.size) || input.size < 0 || input.size > MAX_LARGE_BYTES) {
      return `large-body needs size from 0 to ${MAX_LARGE_BYTES} bytes.`;
    }
    fault.size = input.size;
    fault.chunked = input.chunked === true;
    fault.gzip = input.gzip === true;
  }
  if (fault.kind === 'gzip-bomb') {
    const size = input.size ?? 1024 * MIB;
    if (!Number.isInteger(size) || size < BOMB_MEMBER_BYTES || size > MAX_BOMB_BYTES) {
      return `gzip-bomb needs size from ${BOMB_MEMBER_BYTES} to ${MAX_BOMB_BYTES} decoded bytes.`;
    }
    fault.size = size;
  }
  return null;
}

// Compressed bodies are built once per shape.
const compressed = new Map();
function gzipOf(size, fill) {
  const key = `${size}/${fill}`;
  if (!compressed.has(key)) compressed.set(key, zlib.gzipSync(Buffer.alloc(size, fill), { level: 9 }));
  return compressed.get(key);
}

// Writes the hostile answer (status 200) to `res`.
export function sendHostileBody(res, fault) {
  const headers = { Date: new Date().toUTCString(), 'Content-Type': 'application/json; charset=UTF-8' };
  if (fault.kind === 'endless-body') {
    const piece = Buffer.alloc(64 * 1024, fault.fill);
    res.writeHead(200, headers);
    const more = () => {
      while (!res.destroyed && res.write(piece));
      if (!res.destroyed) res.once('drain', more);
    };
    more();
    return;
  }
  let body;
  if (fault.kind === 'gzip-bomb') {
    const member = gzipOf(BOMB_MEMBER_BYTES, 0);
    body = Buffer.concat(Array.from({ length: Math.ceil(fault.size / BOMB_MEMBER_BYTES) }, () => member));
    headers['Content-Encoding'] = 'gzip';
  } else if (fault.gzip) {
    body = gzipOf(fault.size, fault.fill);
    headers['Content-Encoding'] = 'gzip';
  } else {
    body = Buffer.alloc(fault.size, fault.fill);
  }
  if (!fault.chunked) headers['Content-Length'] = String(body.length);
  res.writeHead(200, headers);
  res.end(body);
}
