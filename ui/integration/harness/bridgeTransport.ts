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
  /** Every line that crossed the bridge, both ways, kept only in memory for leak checks. */
  traffic: string[];
  close(): Promise<void>;
}

export interface BridgeOptions {
  esiBaseUrl: string;
  zkillBaseUrl: string;
  ssoBaseUrl: string;
}

export function bridgePath(): string {
  const path = process.env.ORVELLA_BRIDGE;
  if (!path) throw new Error('Set ORVELLA_BRIDGE to the orvella-bridge executable of a host build.');
  return path;
}

export function startBridge(options: BridgeOptions): BridgeHost {
  const child: ChildProcessWithoutNullStreams = spawn(bridgePath(), [], {
    env: {
      ...process.env,
      ORVELLA_ESI_BASE_URL: options.esiBaseUrl,
      ORVELLA_ZKILL_BASE_URL: options.zkillBaseUrl,
      ORVELLA_SSO_BASE_URL: options.ssoBaseUrl,
    },
    stdio: ['pipe', 'pipe', 'pipe'],
  });
  const pending: PendingCall[] = [];
  const traffic: string[] = [];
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
    traffic.push(line);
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
      pending.push({ resolve, reject });
      const line = JSON.stringify({ cmd, args });
      traffic.push(line);
      child.stdin.write(`${line}\n`);
    });

  return {
    transport,
    traffic,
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
