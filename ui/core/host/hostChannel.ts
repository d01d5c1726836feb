// How a command message reaches the desktop host and its answer comes back:
// the one thing that differs between the two web views. On Windows, WebView2
// offers window.chrome.webview (postMessage out, "message" events back, matched
// by a request ID); on Linux, WebKitGTK offers the script message handler
// "orvella", whose postMessage returns the answer as a promise. Everything
// above a channel (the typed commands, argument checks, long host texts) is
// the same for both.

export interface HostMessage {
  cmd: string;
  args: Record<string, unknown>;
}

/** Sends one command and settles with its JSON value, or rejects with an Error carrying the host's sentence. */
export type HostChannel = (message: HostMessage) => Promise<unknown>;

/** The part of WebView2's window.chrome.webview that the channel uses. */
export interface WebView2Port {
  postMessage(message: unknown): void;
  addEventListener(type: 'message', listener: (event: { data: unknown }) => void): void;
}

interface WebKitPort {
  postMessage(message: unknown): Promise<unknown>;
}

const UNREADABLE_ANSWER = 'ORVELLA could not complete the request.';

interface Pending {
  resolve(value: unknown): void;
  reject(error: Error): void;
}

/**
 * Calls over WebView2's message port. Each call carries a request ID; the host
 * answers {id, ok: value} or {id, error: sentence}, in any order. Messages that
 * name no waiting call are ignored; one that names a call but is neither
 * answer fails that call.
 */
export function webView2Channel(port: WebView2Port): HostChannel {
  const pending = new Map<number, Pending>();
  let nextId = 1;
  port.addEventListener('message', (event) => {
    const answer = event?.data;
    if (typeof answer !== 'object' || answer === null || Array.isArray(answer)) return;
    const { id } = answer as { id?: unknown };
    if (typeof id !== 'number') return;
    const call = pending.get(id);
    if (!call) return;
    pending.delete(id);
    if ('ok' in answer) {
      call.resolve((answer as { ok: unknown }).ok);
    } else if ('error' in answer && typeof (answer as { error: unknown }).error === 'string') {
      call.reject(new Error((answer as { error: string }).error));
    } else {
      call.reject(new Error(UNREADABLE_ANSWER));
    }
  });
  return (message) =>
    new Promise((resolve, reject) => {
      const id = nextId++;
      pending.set(id, { resolve, reject });
      try {
        port.postMessage({ id, cmd: message.cmd, args: message.args });
      } catch {
        pending.delete(id);
        reject(new Error('ORVELLA could not reach its desktop host.'));
      }
    });
}

export function webKitChannel(port: WebKitPort): HostChannel {
  return (message) => port.postMessage({ cmd: message.cmd, args: message.args });
}

interface HostGlobals {
  chrome?: { webview?: WebView2Port };
  webkit?: { messageHandlers?: { orvella?: WebKitPort } };
}

const webView2Channels = new WeakMap<WebView2Port, HostChannel>();

/** WebView2's port when the page runs in it, WebKit's otherwise; null outside the app. */
export function hostChannel(globals: HostGlobals = globalThis as HostGlobals): HostChannel | null {
  const webView2 = globals.chrome?.webview;
  if (webView2) {
    let channel = webView2Channels.get(webView2);
    if (!channel) {
      channel = webView2Channel(webView2);
      webView2Channels.set(webView2, channel);
    }
    return channel;
  }
  const webKit = globals.webkit?.messageHandlers?.orvella;
  return webKit ? webKitChannel(webKit) : null;
}
