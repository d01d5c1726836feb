// The pilot data most workspaces read: assets (with the owned hulls among
// them) and skills with the training queue. Asset loads are memoised and
// shared while in flight, so timers and views cause at most one ESI asset
// load per pilot at a time.
import { getShipByTypeId } from '../../static/ships';
import { AssetTable, assetTableFromPacked, assetTableFromRows, type EsiAssetRow } from './assetTable';
import { readCharacterAttributes, type AttributesSnapshot } from './characterAttributes';
import type { LiveReadLabel } from '../provenance';
import { isPlainObject } from '../storage/storage';
import { cacheWriteGuard, characterCacheKey, type EsiCacheEntry, isoTime, parseExpiry } from './esiCache';
import { EsiClient, EsiClientError, type EsiReadResult, refreshFailureOf } from './esiClient';
import { esiUrl, headerValue, type EsiHttpResponse } from './esiTransport';
import { liveDataDeps, type LiveDataDeps } from './liveDeps';
import { readPages } from './pagedReads';
import { readWithStoredFallback } from './storedFallback';

export type { EsiAssetRow } from './assetTable';

export interface OwnedShip extends EsiAssetRow {
  name: string;
}

export interface AssetSnapshot {
  /** every asset row, packed; the one copy every workspace reads */
  table: AssetTable;
  ownedShips: OwnedShip[];
  status: LiveReadLabel;
  fetchedAt: string;
  /** Set when stored rows stand in because the live load failed: the failure's sentence. */
  refreshFailure?: string;
}

export interface EsiSkill {
  skill_id: number;
  active_skill_level: number;
  trained_skill_level?: number;
  skillpoints_in_skill?: number;
  [field: string]: unknown;
}

export interface EsiSkills {
  skills: EsiSkill[];
  total_sp?: number;
  unallocated_sp?: number;
  [field: string]: unknown;
}

export interface EsiSkillQueueEntry {
  skill_id: number;
  finished_level: number;
  queue_position: number;
  start_date?: string;
  finish_date?: string;
  [field: string]: unknown;
}

export interface TrainingSnapshot {
  skills: EsiSkills;
  queue: EsiSkillQueueEntry[];
  status: LiveReadLabel;
  fetchedAt: string;
  /** The pilot's attributes with their own source; absent when neither ESI nor the store has them. */
  attributes?: AttributesSnapshot;
  /** Set when stored skills or queue stand in because a live read failed: the failure's sentence. */
  refreshFailure?: string;
}

export const ASSETS_UNAVAILABLE_MESSAGE = 'CCP assets are unavailable and no saved asset response exists.';
const UNREADABLE_MESSAGE = 'CCP ESI returned a response that ORVELLA could not read.';

const ASSET_LIFETIME_MS = 300_000;
const STALE_RETRY_MS = 30_000;
// ESI serves 1,000 rows a page; a page count beyond this is a broken header,
// not a hangar, and is refused instead of flooding the host with requests.
const MAX_ASSET_PAGES = 1000;

export interface CharacterSyncDeps extends LiveDataDeps {
  shipName: (typeId: number) => string | undefined;
}

export interface CharacterSync {
  loadAssetSnapshot(characterId: string): Promise<AssetSnapshot>;
  refreshAssetSnapshot(characterId: string): Promise<void>;
  loadTrainingSnapshot(characterId: string): Promise<TrainingSnapshot>;
}

function isAssetRow(value: unknown): value is EsiAssetRow {
  return isPlainObject(value) && typeof value.type_id === 'number';
}

// Stored as {table (packed columns), pages}; entries written before the
// table was packed hold {assets: rows, pages} and are read as well.
function readStoredAssets(entry: EsiCacheEntry | undefined): (EsiCacheEntry & { table: AssetTable }) | undefined {
  if (!entry || !isPlainObject(entry.data)) return undefined;
  const { table, assets } = entry.data;
  const read = table !== undefined ? assetTableFromPacked(table) : Array.isArray(assets) ? assetTableFromRows(assets) : undefined;
  return read ? { ...entry, table: read } : undefined;
}

export function readPageCount(header: string | undefined): number {
  const count = Number(header);
  if (header === undefined || header.trim() === '' || !Number.isFinite(count)) return 1;
  return Math.max(1, Math.floor(count));
}

export function createCharacterSync(overrides: Partial<CharacterSyncDeps> = {}): CharacterSync {
  const deps = liveDataDeps(overrides);
  const shipName = overrides.shipName ?? ((typeId: number) => getShipByTypeId(typeId)?.name);
  // Both remember the pilot's cache generation they began in: nothing read
  // before a disconnect is served to the pilot after a reconnect.
  const memo = new Map<string, { snapshot: AssetSnapshot; expiresAt: number; stillCurrent: () => boolean }>();
  const inFlight = new Map<string, { load: Promise<AssetSnapshot>; stillCurrent: () => boolean }>();

  function snapshotOf(table: AssetTable, status: LiveReadLabel, fetchedAt: string): AssetSnapshot {
    const ownedShips: OwnedShip[] = [];
    for (let row = 0; row < table.count; row += 1) {
      const name = shipName(table.typeId(row));
      if (name !== undefined) ownedShips.push({ ...table.row(row), name });
    }
    return { table, ownedShips, status, fetchedAt };
  }

  // Only the headers and the rows are kept: a page's body text is let go as
  // soon as it is parsed, not held until the last of 120 pages arrives.
  async function readAssetPage(
    characterId: string,
    page: number,
  ): Promise<Pick<EsiHttpResponse, 'headers'> & { rows: EsiAssetRow[] }> {
    const response = await deps.transport(esiUrl(`/v5/characters/${characterId}/assets/?page=${page}`), { characterId });
    if (response.status < 200 || response.status > 299) throw new Error(`ESI returned ${response.status}.`);
    const rows: unknown = JSON.parse(response.body);
    if (!Array.isArray(rows)) throw new Error(UNREADABLE_MESSAGE);
    return { headers: response.headers, rows: rows.filter(isAssetRow) };
  }

  async function loadLiveAssets(characterId: string, stillCurrent: () => boolean): Promise<AssetSnapshot> {
    const cacheKey = characterCacheKey(characterId, 'assets');
    await deps.ensureAccess(characterId);
    const first = await readAssetPage(characterId, 1);
    const pageCount = readPageCount(headerValue(first.headers, 'X-Pages'));
    if (pageCount > MAX_ASSET_PAGES) throw new Error(UNREADABLE_MESSAGE);
    const rest = await readPages(
      Array.from({ length: pageCount - 1 }, (_, index) => index + 2),
      (page) => readAssetPage(characterId, page),
    );
    const pages = [first, ...rest];
    const now = deps.now();
    const expiries = pages
      .map((page) => {
        const expires = headerValue(page.headers, 'Expires');
        return expires === undefined ? now + ASSET_LIFETIME_MS : parseExpiry(expires);
      })
      .filter((time): time is number => time !== undefined);
    const expiresAt = expiries.length > 0 ? Math.min(...expiries) : now + ASSET_LIFETIME_MS;
    const table = assetTableFromRows(pages.flatMap((page) => page.rows));
    const fetchedAt = isoTime(now);
    const snapshot = snapshotOf(table, 'LIVE DATA', fetchedAt);
    // A pilot disconnected while the pages were read keeps nothing stored.
    if (!stillCurrent()) return snapshot;
    try {
      await deps.cache.save(
        cacheKey,
        { data: { table: table.packed, pages: pageCount }, expiresAt: isoTime(expiresAt), fetchedAt },
        stillCurrent,
      );
    } catch {
      // A refused write (store full) leaves the stored entry as it was; the
      // live answer is still good and is served until it expires.
    }
    memo.set(characterId, { snapshot, expiresAt, stillCurrent });
    return snapshot;
  }

  async function runAssetLoad(characterId: string, stillCurrent: () => boolean): Promise<AssetSnapshot> {
    const cacheKey = characterCacheKey(characterId, 'assets');
    const stored = readStoredAssets(await deps.cache.load(cacheKey));
    const storedExpiry = stored ? parseExpiry(stored.expiresAt) : undefined;
    if (stored && storedExpiry !== undefined && storedExpiry > deps.now()) {
      const snapshot = snapshotOf(stored.table, 'CACHED DATA', stored.fetchedAt);
      memo.set(characterId, { snapshot, expiresAt: storedExpiry, stillCurrent });
      return snapshot;
    }
    try {
      return await loadLiveAssets(characterId, stillCurrent);
    } catch (error) {
      // Rows read before a disconnect were removed with it; only what is
      // stored now (after a reconnect, perhaps nothing) may stand in.
      const fallback = stillCurrent() ? stored : readStoredAssets(await deps.cache.load(cacheKey));
      if (!fallback) throw new Error(ASSETS_UNAVAILABLE_MESSAGE);
      const snapshot = {
        ...snapshotOf(fallback.table, 'CACHED DATA', fallback.fetchedAt),
        refreshFailure: refreshFailureOf(error),
      };
      if (stillCurrent()) memo.set(characterId, { snapshot, expiresAt: deps.now() + STALE_RETRY_MS, stillCurrent });
      return snapshot;
    }
  }

  function loadAssetSnapshot(characterId: string): Promise<AssetSnapshot> {
    const memoised = memo.get(characterId);
    if (memoised && memoised.expiresAt > deps.now() && memoised.stillCurrent()) return Promise.resolve(memoised.snapshot);
    const pending = inFlight.get(characterId);
    if (pending && pending.stillCurrent()) return pending.load;
    const stillCurrent = cacheWriteGuard(characterCacheKey(characterId, 'assets'));
    const load = runAssetLoad(characterId, stillCurrent).finally(() => {
      if (inFlight.get(characterId)?.load === load) inFlight.delete(characterId);
    });
    inFlight.set(characterId, { load, stillCurrent });
    return load;
  }

  async function refreshAssetSnapshot(characterId: string): Promise<void> {
    try {
      await loadAssetSnapshot(characterId);
    } catch {
      // The background refresh only keeps the memo and cache warm.
    }
  }

  // Any failure (no access, an outage, a rate limit) falls back to the stored
  // responses of any age; only with nothing stored does the error reach the view.
  // The attributes (for training times) are read alongside; their failure only
  // leaves them out.
  async function loadTrainingSnapshot(characterId: string): Promise<TrainingSnapshot> {
    const access = deps.ensureAccess(characterId);
    const client = new EsiClient({ fetcher: deps.transport, cache: deps.cache, now: deps.now });
    const read = (path: string, dataset: string) => {
      const cacheKey = characterCacheKey(characterId, dataset);
      return readWithStoredFallback(deps.cache, cacheKey, async () => {
        await access;
        return client.get<unknown>(path, cacheKey, characterId);
      });
    };
    const [skills, queue, attributes] = await Promise.all([
      read(`/v4/characters/${characterId}/skills/`, 'skills'),
      read(`/v2/characters/${characterId}/skillqueue/`, 'skillqueue'),
      readCharacterAttributes(client, deps.cache, characterId, access).catch(() => undefined),
    ]);
    const skillsData = skills.data;
    if (!isPlainObject(skillsData) || !Array.isArray(skillsData.skills) || !Array.isArray(queue.data)) {
      throw new EsiClientError('UNAVAILABLE', UNREADABLE_MESSAGE);
    }
    const live = (read: EsiReadResult) => read.status === 'LIVE DATA';
    const refreshFailure = skills.refreshFailure ?? queue.refreshFailure;
    return {
      skills: skillsData as EsiSkills,
      queue: queue.data as EsiSkillQueueEntry[],
      status: live(skills) || live(queue) ? 'LIVE DATA' : 'CACHED DATA',
      fetchedAt: skills.fetchedAt,
      ...(attributes ? { attributes } : {}),
      ...(refreshFailure !== undefined ? { refreshFailure } : {}),
    };
  }

  return { loadAssetSnapshot, refreshAssetSnapshot, loadTrainingSnapshot };
}

const defaultSync = createCharacterSync();

export function loadAssetSnapshot(characterId: string): Promise<AssetSnapshot> {
  return defaultSync.loadAssetSnapshot(characterId);
}

export function refreshAssetSnapshot(characterId: string): Promise<void> {
  return defaultSync.refreshAssetSnapshot(characterId);
}

export function loadTrainingSnapshot(characterId: string): Promise<TrainingSnapshot> {
  return defaultSync.loadTrainingSnapshot(characterId);
}
