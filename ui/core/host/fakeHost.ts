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

/** A vault that keeps refresh tokens per character, like the host's. */
export function installFakeVault(host: FakeHost, initial: Record<string, string> = {}): Map<string, string> {
  const vault = new Map(Object.entries(initial));
  host.handle('load_eve_refresh_token', ({ characterId }) => {
    const token = vault.get(String(characterId));
    if (token === undefined) throw new Error('No protected EVE connection was found. Connect the character again in Settings.');
    return token;
  });
  host.handle('save_eve_refresh_token', ({ record }) => {
    const { characterId, refreshToken } = record as { characterId: string; refreshToken: string };
    vault.set(characterId, refreshToken);
    return null;
  });
  return vault;
}
