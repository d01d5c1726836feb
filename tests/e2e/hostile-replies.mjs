// Answers no CCP service would give and arguments no UI would send, as the
// real-app test and the reply benchmark both put them to the app: each case
// names the simulator's hostile fault (tools/ccp-sim/hostile-bodies.mjs), the
// call the page makes through the UI's own host commands (page-bundle.mjs with
// host-commands.entry.ts), and what the page must receive. The body never
// leaves the page: the call reports its status, length and whether every
// character is the expected one.

const MIB = 1024 * 1024;
// The gateways' default body limit, met exactly: the largest answer accepted.
export const BODY_BYTES = 32 * MIB;
export const ESI_PATH = '/v3/universe/types/34/';
export const JITA = 30000142;
export const NESTING = 100_000;

export const ESI_UNREADABLE = 'CCP ESI returned a response that ORVELLA could not read.';
export const ZKILL_UNREADABLE = 'zKillboard returned a response that ORVELLA could not read.';
export const TOO_DEEP = 'invalid args for command `fetch_eve_esi`: the arguments are nested more than 64 levels deep.';
export const TOO_LARGE = 'invalid args for command `fetch_eve_esi`: the arguments are larger than 1 MiB.';

// The page side: a gateway answer summed up, or the failure sentence.
const summary = `
  const only = (text, code) => {
    for (let index = 0; index < text.length; index += 1) if (text.charCodeAt(index) !== code) return false;
    return text.length > 0;
  };
  const sum = (response) => ({
    status: response.status,
    length: response.body.length,
    uniform: only(response.body, args.char.charCodeAt(0)),
  });
  // Never waits for ever: an unanswered call is an answer too.
  const noAnswer = new Promise((resolve) => setTimeout(() => resolve({ unanswered: true }), 120000));
  const asked = (call) => Promise.race([call.then(sum, (sentence) => ({ error: String(sentence) })), noAnswer]);`;

const esiCall = `${summary} return asked(page.fetchEveEsi(args.path));`;
const zkillCall = `${summary} return asked(page.fetchZkillSystemActivity(args.system));`;
// Arguments built in the page: a chain `depth` levels deep, or (shared) levels
// that each name the level below twice, which JSON would write out 2^depth
// times. `straight` posts them to the host's handler as a page script could,
// past the UI's transport.
const deepCall = `${summary}
  let nested = { path: args.path };
  for (let level = 0; level < args.depth; level += 1) nested = args.shared ? { left: nested, right: nested } : { inner: nested };
  const call = args.straight
    ? window.webkit.messageHandlers.orvella.postMessage({ cmd: 'fetch_eve_esi', args: nested }).catch((error) => { throw error.message; })
    : page.invokeCommand('fetch_eve_esi', nested);
  return Promise.race([call.then(() => ({ answered: 'a value' }), (sentence) => ({ error: String(sentence) })), noAnswer]);`;

const accepted = (value) => (value.error ? `refused: ${value.error}` : `${value.status}, ${value.length} characters`);
const refused = (value) => (value.error ? `refused (${value.error.slice(0, 24)}…)` : JSON.stringify(value).slice(0, 30));

export const HOSTILE_REPLIES = [
  {
    name: '32 MiB of 0x01 from ESI (with a length)',
    fault: { service: 'esi', path: ESI_PATH, kind: 'large-body', size: BODY_BYTES, fill: 0x01 },
    call: esiCall, args: { path: ESI_PATH, char: '\u0001' },
    accepted: true, bodyBytes: BODY_BYTES, expected: { status: 200, length: BODY_BYTES, uniform: true }, describe: accepted,
  },
  {
    name: '32 MiB of 0xFF from ESI (chunked)',
    fault: { service: 'esi', path: ESI_PATH, kind: 'large-body', size: BODY_BYTES, fill: 0xff, chunked: true },
    call: esiCall, args: { path: ESI_PATH, char: '\uFFFD' },
    accepted: true, bodyBytes: BODY_BYTES, expected: { status: 200, length: BODY_BYTES, uniform: true }, describe: accepted,
  },
  {
    name: '32 MiB gzip answer from zKillboard',
    fault: { service: 'zkill', kind: 'large-body', size: BODY_BYTES, fill: 0x20, gzip: true },
    call: zkillCall, args: { system: JITA, char: ' ' },
    accepted: true, bodyBytes: BODY_BYTES, expected: { status: 200, length: BODY_BYTES, uniform: true }, describe: accepted,
  },
  {
    name: 'endless body from ESI',
    fault: { service: 'esi', path: ESI_PATH, kind: 'endless-body' },
    call: esiCall, args: { path: ESI_PATH, char: '\u0001' },
    accepted: false, expected: { error: ESI_UNREADABLE }, describe: refused,
  },
  {
    name: 'gzip bomb (1 GiB) from zKillboard',
    fault: { service: 'zkill', kind: 'gzip-bomb' },
    call: zkillCall, args: { system: JITA, char: '\0' },
    accepted: false, expected: { error: ZKILL_UNREADABLE }, describe: refused,
  },
  {
    name: `arguments ${NESTING.toLocaleString('en-US')} levels deep from the page`,
    fault: null,
    call: deepCall, args: { path: ESI_PATH, depth: NESTING },
    accepted: false, expected: { error: TOO_DEEP }, describe: refused,
  },
  {
    name: 'arguments 1,000 levels deep, straight to the host',
    fault: null,
    call: deepCall, args: { path: ESI_PATH, depth: 1000, straight: true },
    accepted: false, expected: { error: TOO_DEEP }, describe: refused,
  },
  {
    name: 'arguments 40 levels deep, each naming the next twice',
    fault: null,
    call: deepCall, args: { path: ESI_PATH, depth: 40, shared: true },
    accepted: false, expected: { error: TOO_LARGE }, describe: refused,
  },
];
