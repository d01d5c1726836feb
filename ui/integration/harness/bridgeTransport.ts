// A CommandTransport over the real host commands: one orvella-bridge process
// reading {"cmd", "args"} lines and answering {"ok"} / {"error"} lines in input
// order. A failure rejects with an Error carrying the host's sentence, as the
// web view's message handler does; invokeCommand turns it into the bare text.
import { spawn, type ChildProcessWithoutNullStreams } from 'node:child_process';
import { createInterface } from 'node:readline';
import type { CommandTransport } from '../../core/host/invokeCommand';

interface PendingCall {
  resolve(value: unknown): void;
  reject(error: Error): void;
}

export interface BridgeHost {
  transport: CommandTransport;
  /** Every token value that crossed the bridge, kept only in memory for leak checks. */
  secretsSeen: Set<string>;
  close(): Promise<void>;
}

export interface BridgeOptions {
  esiBaseUrl: string;
  zkillBaseUrl: string;
}

export function bridgePath(): string {
  const path = process.env.ORVELLA_BRIDGE;
  if (!path) throw new Error('Set ORVELLA_BRIDGE to the orvella-bridge executable of a host build.');
  return path;
}

function noteSecrets(secrets: Set<string>, cmd: string, args: Record<string, unknown>, result?: unknown): void {
  const add = (value: unknown) => {
    if (typeof value === 'string' && value !== '') secrets.add(value);
  };
  if (cmd === 'fetch_eve_esi') add(args.accessToken);
  if (cmd === 'save_eve_refresh_token') add((args.record as { refreshToken?: unknown } | undefined)?.refreshToken);
  if (cmd === 'load_eve_refresh_token') add(result);
}

export function startBridge(options: BridgeOptions): BridgeHost {
  const child: ChildProcessWithoutNullStreams = spawn(bridgePath(), [], {
    env: { ...process.env, ORVELLA_ESI_BASE_URL: options.esiBaseUrl, ORVELLA_ZKILL_BASE_URL: options.zkillBaseUrl },
    stdio: ['pipe', 'pipe', 'pipe'],
  });
  const pending: PendingCall[] = [];
  const secretsSeen = new Set<string>();
  let stderr = '';
  let ended: string | undefined;

  const failAll = (reason: string) => {
    ended = reason;
    for (const call of pending.splice(0)) call.reject(new Error(reason));
  };

  child.stderr.setEncoding('utf8').on('data', (chunk: string) => {
    stderr = (stderr + chunk).slice(-4000);
  });
  child.on('error', (error) => failAll(`orvella-bridge could not run: ${error.message}`));
  child.on('exit', (code, signal) => failAll(`orvella-bridge ended (code ${code}, signal ${signal}). ${stderr}`.trim()));
  child.stdin.on('error', () => {});

  createInterface({ input: child.stdout }).on('line', (line) => {
    const call = pending.shift();
    if (!call) return failAll(`orvella-bridge printed a line nobody asked for: ${line}`);
    let reply: unknown;
    try {
      reply = JSON.parse(line);
    } catch {
      return call.reject(new Error(`orvella-bridge printed a line that is not JSON: ${line}`));
    }
    const record = reply as { ok?: unknown; error?: unknown };
    if (typeof record === 'object' && record !== null && 'ok' in record) call.resolve(record.ok);
    else if (typeof record === 'object' && record !== null && typeof record.error === 'string') call.reject(new Error(record.error));
    else call.reject(new Error(`orvella-bridge printed an unexpected reply: ${line}`));
  });

  const transport: CommandTransport = (cmd, args) =>
    new Promise((resolve, reject) => {
      if (ended !== undefined) return reject(new Error(ended));
      pending.push({
        resolve: (value) => {
          noteSecrets(secretsSeen, cmd, args, value);
          resolve(value);
        },
        reject,
      });
      noteSecrets(secretsSeen, cmd, args);
      child.stdin.write(`${JSON.stringify({ cmd, args })}\n`);
    });

  return {
    transport,
    secretsSeen,
    // Ending stdin lets the bridge answer what is pending and exit on its own;
    // any other end (a crash, a sanitizer report, a hang) fails the close.
    close: () =>
      new Promise<void>((resolve, reject) => {
        const settle = () => {
          if (child.exitCode === 0) resolve();
          else reject(new Error(`orvella-bridge ended with code ${child.exitCode}, signal ${child.signalCode}. ${stderr}`.trim()));
        };
        if (child.exitCode !== null || child.signalCode !== null) return settle();
        const timer = setTimeout(() => child.kill('SIGTERM'), 10_000);
        child.once('exit', () => {
          clearTimeout(timer);
          settle();
        });
        child.stdin.end();
      }),
  };
}
