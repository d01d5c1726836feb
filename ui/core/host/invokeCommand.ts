// The UI's only road to the host. Inside the app, WebKit's script message
// handler "orvella" carries {cmd, args} and resolves with the command's JSON
// value or rejects with an Error whose message is the host's sentence. Callers
// receive that sentence as a bare string, never an error object.

export type CommandTransport = (cmd: string, args: Record<string, unknown>) => Promise<unknown>;

interface WebKitBridge {
  messageHandlers?: { orvella?: { postMessage(message: unknown): Promise<unknown> } };
}

const webKitTransport: CommandTransport = async (cmd, args) => {
  const handler = (globalThis as { webkit?: WebKitBridge }).webkit?.messageHandlers?.orvella;
  if (!handler) throw new Error('ORVELLA could not reach its desktop host.');
  return handler.postMessage({ cmd, args });
};

let transport: CommandTransport = webKitTransport;

/** Replaces the transport (tests and Node-side integration runs). Returns the previous one. */
export function setCommandTransport(next: CommandTransport): CommandTransport {
  const previous = transport;
  transport = next;
  return previous;
}

export async function invokeCommand<T = unknown>(
  cmd: string,
  args: Record<string, unknown> = {},
  _options?: unknown,
): Promise<T> {
  try {
    return (await transport(cmd, args)) as T;
  } catch (error) {
    throw error instanceof Error ? error.message : String(error);
  }
}
