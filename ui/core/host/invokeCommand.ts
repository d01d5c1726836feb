// The UI's only road to the host. Inside the app, the web view's channel to
// the host (WebView2's on Windows, WebKit's on Linux, see hostChannel) carries
// {cmd, args} and resolves with the command's JSON value or rejects with an
// Error whose message is the host's sentence. Callers receive that sentence as
// a bare string, never an error object.
import { hostChannel } from './hostChannel';

export type CommandTransport = (cmd: string, args: Record<string, unknown>) => Promise<unknown>;

const webViewTransport: CommandTransport = async (cmd, args) => {
  const channel = hostChannel();
  if (!channel) throw new Error('ORVELLA could not reach its desktop host.');
  return channel({ cmd, args });
};

let transport: CommandTransport = webViewTransport;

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

export async function openExternalUrl(url: string, withProgram?: string): Promise<void> {
  await invokeCommand('plugin:opener|open_url', { url, with: withProgram });
}
