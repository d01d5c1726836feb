// The UI's only road to the host. Inside the app, the web view's channel to
// the host (WebView2's on Windows, WebKit's on Linux, see hostChannel) carries
// {cmd, args} and resolves with the command's JSON value (its long texts read
// from the app's origin, see hostTexts) or rejects with an Error whose message
// is the host's sentence. Callers receive that sentence as a bare string,
// never an error object.
import { MAX_ARGUMENT_LEVELS, nestedDeeperThan, tooDeeplyNestedText } from './argumentDepth';
import { hostChannel } from './hostChannel';
import { withHostTexts } from './hostTexts';

export type CommandTransport = (cmd: string, args: Record<string, unknown>) => Promise<unknown>;

const webViewTransport: CommandTransport = async (cmd, args) => {
  const channel = hostChannel();
  if (!channel) throw new Error('ORVELLA could not reach its desktop host.');
  if (nestedDeeperThan(args, MAX_ARGUMENT_LEVELS)) throw new Error(tooDeeplyNestedText(cmd));
  return withHostTexts(await channel({ cmd, args }));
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
