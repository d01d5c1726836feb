// What the other connected pilots last had trained, and their attributes,
// read from the stored ESI responses only: no token, no request. A stored
// answer of any age counts and is shown with the time it was fetched.
import { attributesCacheKey, storedAttributes } from '../core/esi/characterAttributes';
import { characterCacheKey, esiResponseCache, type EsiCacheEntry } from '../core/esi/esiCache';
import { isPlainObject } from '../core/storage/storage';
import { listPilots, type PilotConnection } from '../core/session/pilotStore';
import { namedTrainedSkills, type NamedSkillLevel } from '../static/eligibility';
import { pilotTraining, type PilotTraining } from '../static/trainingTime';

export interface StoredPilotSkills {
  pilot: PilotConnection;
  /** Undefined when nothing readable is stored for this pilot. */
  skills?: NamedSkillLevel[];
  fetchedAt?: string;
  /** The same skills with their points, and the stored attributes when there are any, for training times. */
  training?: PilotTraining;
}

type StoredEntry = EsiCacheEntry | undefined;

export interface StoredSkillsSource {
  listPilots: () => PilotConnection[];
  // The cache may answer now or later; both are awaited the same way.
  loadEntry: (cacheKey: string) => StoredEntry | Promise<StoredEntry>;
}

const defaultSource: StoredSkillsSource = {
  listPilots,
  loadEntry: (cacheKey) => esiResponseCache.load(cacheKey),
};

async function readEntry(source: StoredSkillsSource, cacheKey: string): Promise<StoredEntry> {
  try {
    return await source.loadEntry(cacheKey);
  } catch {
    return undefined;
  }
}

async function readOne(pilot: PilotConnection, source: StoredSkillsSource): Promise<StoredPilotSkills> {
  const [entry, attributesEntry] = await Promise.all([
    readEntry(source, characterCacheKey(pilot.characterId, 'skills')),
    readEntry(source, attributesCacheKey(pilot.characterId)),
  ]);
  const data: unknown = entry?.data;
  if (!entry || !isPlainObject(data) || !Array.isArray(data.skills)) return { pilot };
  return {
    pilot,
    skills: namedTrainedSkills(data.skills),
    fetchedAt: entry.fetchedAt,
    training: pilotTraining(data.skills, storedAttributes(attributesEntry)?.attributes),
  };
}

/** Every connected pilot but `activeCharacterId`, in the store's order, with its last stored skills. */
export async function readOtherPilotsStoredSkills(
  activeCharacterId: string | null,
  source: StoredSkillsSource = defaultSource,
): Promise<StoredPilotSkills[]> {
  let pilots: PilotConnection[];
  try {
    pilots = source.listPilots();
  } catch {
    return [];
  }
  const others = pilots.filter((pilot) => pilot.characterId !== activeCharacterId);
  return Promise.all(others.map((pilot) => readOne(pilot, source)));
}
