import { afterEach, describe, expect, it } from 'vitest';
import { hostChannel, webView2Channel, type WebView2Port } from './hostChannel';
import { invokeCommand } from './invokeCommand';
import { takeSsoCallback } from './commands';

// WebView2's window.chrome.webview as the page sees it: what the page posts is
// kept, and the test plays the host by sending "message" events back.
class FakeWebView2 implements WebView2Port {
  posted: { id: number; cmd: string; args: Record<string, unknown> }[] = [];
  private listeners: ((event: { data: unknown }) => void)[] = [];

  postMessage(message: unknown): void {
    this.posted.push(structuredClone(message) as FakeWebView2['posted'][number]);
  }
  addEventListener(_type: 'message', listener: (event: { data: unknown }) => void): void {
    this.listeners.push(listener);
  }
  answer(data: unknown): void {
    for (const listener of this.listeners) listener({ data });
  }
  idOf(cmd: string): number {
    const message = this.posted.find((m) => m.cmd === cmd);
    if (!message) throw new Error(`nothing posted for ${cmd}`);
    return message.id;
  }
}

afterEach(() => {
  delete (globalThis as { chrome?: unknown }).chrome;
  delete (globalThis as { webkit?: unknown }).webkit;
});

async function settled<T>(promise: Promise<T>): Promise<{ value?: T; error?: unknown }> {
  try {
    return { value: await promise };
  } catch (error) {
    return { error };
  }
}

describe('the WebView2 channel', () => {
  it('matches answers to calls by request ID, whatever their order', async () => {
    const port = new FakeWebView2();
    const channel = webView2Channel(port);
    const first = channel({ cmd: 'fetch_eve_esi', args: { path: '/v4/characters/1/skills/' } });
    const second = channel({ cmd: 'take_sso_callback', args: {} });
    expect(port.posted).toEqual([
      { id: port.idOf('fetch_eve_esi'), cmd: 'fetch_eve_esi', args: { path: '/v4/characters/1/skills/' } },
      { id: port.idOf('take_sso_callback'), cmd: 'take_sso_callback', args: {} },
    ]);
    expect(port.idOf('fetch_eve_esi')).not.toBe(port.idOf('take_sso_callback'));

    port.answer({ id: port.idOf('take_sso_callback'), ok: null });
    port.answer({ id: port.idOf('fetch_eve_esi'), ok: { status: 200, body: '[]' } });
    await expect(second).resolves.toBeNull();
    await expect(first).resolves.toEqual({ status: 200, body: '[]' });
  });

  it('rejects a call the host refused with the host sentence, through invokeCommand as a bare string', async () => {
    const port = new FakeWebView2();
    const globals = { chrome: { webview: port } };
    const channel = hostChannel(globals);
    expect(channel).not.toBeNull();
    const call = settled(channel!({ cmd: 'load_eve_refresh_token', args: { characterId: '1' } }));
    port.answer({ id: port.idOf('load_eve_refresh_token'), error: 'No protected EVE connection was found.' });
    const { error } = await call;
    expect(error).toBeInstanceOf(Error);
    expect((error as Error).message).toBe('No protected EVE connection was found.');

    (globalThis as { chrome?: unknown }).chrome = globals.chrome;
    const viaInvoke = settled(invokeCommand('remove_eve_refresh_token', { characterId: '2' }));
    port.answer({ id: port.idOf('remove_eve_refresh_token'), error: 'The store failed.' });
    expect(await viaInvoke).toEqual({ error: 'The store failed.' });
  });

  it('ignores malformed messages and fails only a call whose answer makes no sense', async () => {
    const port = new FakeWebView2();
    const channel = webView2Channel(port);
    const waiting = settled(channel({ cmd: 'take_sso_callback', args: {} }));
    const broken = settled(channel({ cmd: 'start_sso_callback_listener', args: {} }));
    const id = port.idOf('take_sso_callback');
    for (const junk of [null, 'text', 42, [id], {}, { id: String(id), ok: 'x' }, { id: 999, ok: 'stray' }]) {
      port.answer(junk);
    }
    port.answer({ id: port.idOf('start_sso_callback_listener'), error: { code: 5 } });
    expect(await broken).toEqual({ error: new Error('ORVELLA could not complete the request.') });

    port.answer({ id, ok: 'http://localhost:8765/callback?code=1' });
    port.answer({ id, ok: 'a second answer is ignored' });
    expect(await waiting).toEqual({ value: 'http://localhost:8765/callback?code=1' });
  });
});

describe('choosing the channel', () => {
  it('uses WebView2 when present, WebKit otherwise, and says so when neither is there', async () => {
    const webKitCalls: unknown[] = [];
    const webkit = {
      messageHandlers: {
        orvella: {
          postMessage: async (message: unknown) => {
            webKitCalls.push(message);
            return 'from WebKit';
          },
        },
      },
    };
    (globalThis as { webkit?: unknown }).webkit = webkit;
    await expect(takeSsoCallback()).resolves.toBe('from WebKit');
    expect(webKitCalls).toEqual([{ cmd: 'take_sso_callback', args: {} }]);

    const port = new FakeWebView2();
    (globalThis as { chrome?: unknown }).chrome = { webview: port };
    const viaWebView2 = takeSsoCallback();
    port.answer({ id: port.idOf('take_sso_callback'), ok: 'from WebView2' });
    await expect(viaWebView2).resolves.toBe('from WebView2');
    expect(webKitCalls).toHaveLength(1);

    delete (globalThis as { chrome?: unknown }).chrome;
    delete (globalThis as { webkit?: unknown }).webkit;
    await expect(invokeCommand('take_sso_callback')).rejects.toBe('ORVELLA could not reach its desktop host.');
  });
});
