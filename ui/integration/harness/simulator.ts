// The local CCP simulator, started inside the test process on the ports the
// UI build (vitest.config.ts) and the bridge (its environment) point at, and
// driven through its control interface.
export interface SimulatorUrls {
  esi: string;
  sso: string;
  zkill: string;
  images: string;
  control: string;
}

export interface RequestLogEntry {
  seq: number;
  at: string;
  service: string;
  method: string;
  path: string;
  authorization: boolean;
  headers: Record<string, string>;
  status: number | null;
  fault: string | null;
  info?: Record<string, unknown>;
}

export interface RefreshTokenCounts {
  generation: number;
  issued: number;
  active: number;
  refused: number;
  revoked: number;
}

export interface IssuedTokenValues {
  refreshTokens: Record<string, string[]>;
  accessTokens: Record<string, string[]>;
}

interface SimulatorModule {
  startSimulator(options: { portBase: number; clientId: string }): Promise<{ urls: SimulatorUrls; close(): Promise<void> }>;
}

export interface Simulator {
  urls: SimulatorUrls;
  control<T = unknown>(method: string, path: string, body?: unknown): Promise<T>;
  addFault(fault: Record<string, unknown>): Promise<void>;
  settings(values: Record<string, unknown>): Promise<void>;
  requests(service?: string): Promise<RequestLogEntry[]>;
  refreshTokens(characterId: string): Promise<RefreshTokenCounts>;
  /** Every refresh and access token value issued since the start, for leak checks. */
  issuedTokens(): Promise<IssuedTokenValues>;
  close(): Promise<void>;
}

const simulatorModuleUrl = new URL('../../../tools/ccp-sim/simulator.mjs', import.meta.url).href;

export function simulatorPortBase(): number {
  return Number(process.env.ORVELLA_SIM_PORT_BASE);
}

export function simulatorClientId(): string {
  return String(process.env.ORVELLA_SIM_CLIENT_ID);
}

export async function startCcpSimulator(): Promise<Simulator> {
  const { startSimulator } = (await import(/* @vite-ignore */ simulatorModuleUrl)) as SimulatorModule;
  const sim = await startSimulator({ portBase: simulatorPortBase(), clientId: simulatorClientId() });

  async function control<T>(method: string, path: string, body?: unknown): Promise<T> {
    const response = await fetch(sim.urls.control + path, {
      method,
      headers: body === undefined ? {} : { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const text = await response.text();
    if (!response.ok) throw new Error(`simulator control ${method} ${path} answered ${response.status}: ${text}`);
    return JSON.parse(text) as T;
  }

  return {
    urls: sim.urls,
    control,
    async addFault(fault) {
      await control('POST', '/faults', fault);
    },
    async settings(values) {
      await control('POST', '/settings', values);
    },
    async requests(service) {
      const query = service ? `?service=${service}` : '';
      return (await control<{ requests: RequestLogEntry[] }>('GET', `/requests${query}`)).requests;
    },
    async refreshTokens(characterId) {
      const { pilots } = await control<{ pilots: Record<string, RefreshTokenCounts> }>('GET', '/refresh-tokens');
      return pilots[characterId] ?? { generation: 0, issued: 0, active: 0, refused: 0, revoked: 0 };
    },
    issuedTokens: () => control<IssuedTokenValues>('GET', '/issued-tokens'),
    close: () => sim.close(),
  };
}
