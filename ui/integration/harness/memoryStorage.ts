// The web view's localStorage/sessionStorage for Node: a plain key-value
// store with the Storage interface the UI core uses (insertion-ordered keys).
export class MemoryStorage implements Storage {
  private readonly items = new Map<string, string>();
  [name: string]: unknown;

  get length(): number {
    return this.items.size;
  }

  key(index: number): string | null {
    return [...this.items.keys()][index] ?? null;
  }

  getItem(key: string): string | null {
    return this.items.get(String(key)) ?? null;
  }

  setItem(key: string, value: string): void {
    this.items.set(String(key), String(value));
  }

  removeItem(key: string): void {
    this.items.delete(String(key));
  }

  clear(): void {
    this.items.clear();
  }

  /** Every key and value, for checks over the whole store. */
  entries(): [string, string][] {
    return [...this.items.entries()];
  }
}

export function installWebStorage(): { local: MemoryStorage; session: MemoryStorage } {
  const local = new MemoryStorage();
  const session = new MemoryStorage();
  Object.defineProperty(globalThis, 'localStorage', { value: local, configurable: true, writable: true });
  Object.defineProperty(globalThis, 'sessionStorage', { value: session, configurable: true, writable: true });
  return { local, session };
}

/** The two stores installed by setup.ts. */
export function webStores(): MemoryStorage[] {
  return [globalThis.localStorage, globalThis.sessionStorage] as unknown as MemoryStorage[];
}
