// Injected faults: each one names a service, a path pattern and how many
// matching requests it spoils. The first matching fault with budget left wins.
import { HOSTILE_BODY_KINDS, parseHostileBody } from './hostile-bodies.mjs';

export const FAULT_KINDS = [
  'not-modified', // 304 with no body, whatever If-None-Match said
  'error-limited', // 420 with the ESI error-limit body
  'rate-limited', // 429 with Retry-After
  'server-error', // 5xx, default 503
  'status', // any 4xx/5xx given by "status"
  'error-limit-zero', // the normal answer, but X-ESI-Error-Limit-Remain "0"
  'error-limit-spent', // 420, then every ESI request 420 until the limit resets (resetSeconds)
  'drop', // headers and half the body, then the connection is cut
  'bad-gzip', // Content-Encoding gzip over bytes that do not inflate
  'delay', // the normal answer after delayMs
  'headers', // the normal answer with headers set ("set") or removed ("remove")
  'body', // the normal status and headers over the text in "body"
  'redirect', // 302 to "location", whatever was asked
  ...HOSTILE_BODY_KINDS, // huge, endless or bomb bodies (hostile-bodies.mjs)
];
export const SERVICES = ['esi', 'sso', 'zkill', 'images'];

const MAX_DELAY_MS = 120_000;
const MAX_RESET_SECONDS = 3600;
const HEADER_NAME = /^[A-Za-z0-9!#$%&'*+.^_`|~-]{1,100}$/;
const HEADER_VALUE = /^[\t\x20-\x7e\x80-\xff]{0,1000}$/;

function globToRegExp(glob) {
  const escaped = glob.replace(/[.+^${}()|[\]\\?]/g, '\\$&').replace(/\*/g, '.*');
  return new RegExp('^' + escaped + '$');
}

// Returns {fault} or {error: sentence}.
export function parseFault(input, nextId) {
  if (!input || typeof input !== 'object' || Array.isArray(input)) return { error: 'A fault must be a JSON object.' };
  const kind = input.kind;
  if (!FAULT_KINDS.includes(kind)) return { error: `Unknown fault kind; use one of ${FAULT_KINDS.join(', ')}.` };
  const service = input.service ?? 'esi';
  if (!SERVICES.includes(service)) return { error: `Unknown service; use one of ${SERVICES.join(', ')}.` };
  const path = input.path ?? '*';
  if (typeof path !== 'string' || path.length === 0 || path.length > 500) return { error: 'The path pattern must be a non-empty string.' };
  let count = input.count ?? 1;
  if (count === 'unlimited') count = Infinity;
  else if (!Number.isInteger(count) || count < 1) return { error: 'count must be a positive integer or "unlimited".' };
  const method = input.method == null ? null : String(input.method).toUpperCase();

  const fault = { id: nextId, service, path, method, kind, remaining: count, applied: 0 };
  if (kind === 'server-error') {
    const status = input.status ?? 503;
    if (!Number.isInteger(status) || status < 500 || status > 599) return { error: 'server-error needs a status from 500 to 599.' };
    fault.status = status;
  }
  if (kind === 'status') {
    if (!Number.isInteger(input.status) || input.status < 400 || input.status > 599) return { error: 'status needs a status from 400 to 599.' };
    fault.status = input.status;
  }
  if (kind === 'rate-limited') {
    const retryAfter = input.retryAfter ?? 30;
    if (!Number.isInteger(retryAfter) || retryAfter < 0) return { error: 'retryAfter must be a non-negative integer.' };
    fault.retryAfter = retryAfter;
  }
  if (['error-limited', 'error-limit-zero', 'error-limit-spent'].includes(kind)) {
    const resetSeconds = input.resetSeconds ?? (kind === 'error-limit-spent' ? 60 : null);
    if (resetSeconds !== null && (!Number.isInteger(resetSeconds) || resetSeconds < 1 || resetSeconds > MAX_RESET_SECONDS)) {
      return { error: `resetSeconds must be an integer from 1 to ${MAX_RESET_SECONDS}.` };
    }
    if (resetSeconds !== null) fault.resetSeconds = resetSeconds;
  }
  if (kind === 'delay') {
    if (!Number.isInteger(input.delayMs) || input.delayMs < 0 || input.delayMs > MAX_DELAY_MS) {
      return { error: `delay needs delayMs from 0 to ${MAX_DELAY_MS}.` };
    }
    fault.delayMs = input.delayMs;
  }
  if (kind === 'headers') {
    const set = input.set ?? {};
    const remove = input.remove ?? [];
    if (typeof set !== 'object' || Array.isArray(set) || !Array.isArray(remove)) {
      return { error: 'headers needs "set" as an object and/or "remove" as a list.' };
    }
    const names = [...Object.keys(set), ...remove];
    if (names.length === 0 || names.some((n) => typeof n !== 'string' || !HEADER_NAME.test(n))) {
      return { error: 'headers needs at least one valid header name.' };
    }
    // Latin-1 bytes above 0x7f are allowed on purpose: clients must cope with them.
    if (Object.values(set).some((v) => typeof v !== 'string' || !HEADER_VALUE.test(v))) {
      return { error: 'Header values must be strings without control characters.' };
    }
    fault.set = { ...set };
    fault.remove = [...remove];
  }
  if (kind === 'redirect') {
    if (typeof input.location !== 'string' || !HEADER_VALUE.test(input.location) || input.location.length === 0) {
      return { error: 'redirect needs "location" as a non-empty string without control characters.' };
    }
    fault.location = input.location;
  }
  if (kind === 'body') {
    if (typeof input.body !== 'string' || input.body.length > 65536) return { error: 'body needs "body" as a string of at most 65536 characters.' };
    fault.body = input.body;
  }
  if (HOSTILE_BODY_KINDS.includes(kind)) {
    const error = parseHostileBody(input, fault);
    if (error) return { error };
  }
  return { fault };
}

export class FaultTable {
  constructor() {
    this.faults = [];
    this.nextId = 1;
  }

  add(input) {
    const parsed = parseFault(input, this.nextId);
    if (parsed.error) return parsed;
    this.nextId += 1;
    parsed.fault.matcher = globToRegExp(parsed.fault.path);
    this.faults.push(parsed.fault);
    return { fault: describe(parsed.fault) };
  }

  remove(id) {
    const before = this.faults.length;
    this.faults = this.faults.filter((f) => f.id !== id);
    return this.faults.length !== before;
  }

  clear() {
    this.faults = [];
  }

  list() {
    return this.faults.map(describe);
  }

  // Consumes one use of the first fault matching this request.
  take(service, request) {
    for (const fault of this.faults) {
      if (fault.service !== service || fault.remaining <= 0) continue;
      if (fault.method && fault.method !== request.method) continue;
      const subject = fault.path.includes('?') ? request.target : request.path;
      if (!fault.matcher.test(subject)) continue;
      fault.remaining -= 1;
      fault.applied += 1;
      if (fault.remaining <= 0) this.faults = this.faults.filter((f) => f !== fault);
      return fault;
    }
    return null;
  }
}

function describe(fault) {
  const { matcher, ...rest } = fault;
  return { ...rest, remaining: rest.remaining === Infinity ? 'unlimited' : rest.remaining };
}
