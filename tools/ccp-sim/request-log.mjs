// In-memory log of the requests the services received. It keeps selected
// headers only; Authorization is recorded as present/absent, never its value,
// and request bodies (codes, verifiers, refresh tokens) are never kept.

const MAX_ENTRIES = 2000;

export class RequestLog {
  constructor(logger) {
    this.entries = [];
    this.seq = 0;
    this.logger = logger;
  }

  start(service, request, headerNames, logPath) {
    const headers = {};
    for (const name of headerNames) {
      const value = request.headers[name];
      if (typeof value === 'string') headers[name] = value;
    }
    const entry = {
      seq: ++this.seq,
      at: new Date().toISOString(),
      service,
      method: request.method,
      path: logPath ? logPath(request) : request.target,
      authorization: typeof request.headers.authorization === 'string',
      headers,
      status: null,
      fault: null,
    };
    this.entries.push(entry);
    if (this.entries.length > MAX_ENTRIES) this.entries.splice(0, this.entries.length - MAX_ENTRIES);
    return entry;
  }

  finish(entry, status, info) {
    entry.status = status;
    if (info && Object.keys(info).length) entry.info = info;
    this.logger(`${entry.service} ${entry.method} ${entry.path} → ${status}${entry.fault ? ` (fault ${entry.fault})` : ''}`);
  }

  list({ service, since, limit } = {}) {
    let out = this.entries;
    if (service) out = out.filter((e) => e.service === service);
    if (Number.isInteger(since)) out = out.filter((e) => e.seq > since);
    if (Number.isInteger(limit) && limit >= 0) out = out.slice(Math.max(0, out.length - limit));
    return out;
  }

  clear() {
    this.entries = [];
  }
}
