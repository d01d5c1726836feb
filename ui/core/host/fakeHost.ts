// Test support: a scripted host behind setCommandTransport. Each command gets
// a handler; calls are recorded in order. Errors thrown by a handler reach the
// caller the way the real bridge delivers them (a bare sentence).
import { clearEsiErrorLimit } from './esiErrorLimit';
import { setCommandTransport, type CommandTransport } from './invokeCommand';

export type CommandHandler = (args: Record<string, unknown>) => unknown;

export interface FakeHost {
  calls: { cmd: string; args: Record<string, unknown> }[];
  handle(cmd: string, handler: CommandHandler): void;
  restore(): void;
}

/** A fresh host: no handlers, no calls, and no ESI error-limit pause left from an earlier test. */
export function installFakeHost(): FakeHost {
  clearEsiErrorLimit();
  const handlers = new Map<string, CommandHandler>();
  const calls: FakeHost['calls'] = [];
  const transport: CommandTransport = async (cmd, args) => {
    calls.push({ cmd, args });
    const handler = handlers.get(cmd);
    if (!handler) throw new Error(`Unknown command ${cmd}`);
    return handler(args);
  };
  const previous = setCommandTransport(transport);
  return {
    calls,
    handle(cmd, handler) {
      handlers.set(cmd, handler);
    },
    restore() {
      setCommandTransport(previous);
    },
  };
}
