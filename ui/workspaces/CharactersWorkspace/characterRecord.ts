// The figures CHARACTERS derives from a training snapshot and an identity.
// Snapshots may come from storage written by older builds: every field is
// checked before use.
import type { EsiSkillQueueEntry, TrainingSnapshot } from '../../core/esi/characterSync';
import { errorSentence } from '../../core/errorSentence';
import type { ProvenanceLabel } from '../../core/provenance';
import { trainedSkillsOf } from '../../shell/trainedSkills';
import type { NamedSkillLevel } from '../../static/eligibility';
import { compareNames } from '../../static/nameOrder';
import type { CharacterIdentity } from '../../core/esi/characterIdentity';

export const TOP_SKILL_COUNT = 12;
export const LOAD_FAILED_MESSAGE = 'Live EVE data could not be loaded.';

/** The highest trained skills: by level, then by name. */
export function topSkills(snapshot: TrainingSnapshot | undefined): NamedSkillLevel[] {
  const trained = trainedSkillsOf(snapshot) ?? [];
  return [...trained].sort((a, b) => b.level - a.level || compareNames(a.name, b.name)).slice(0, TOP_SKILL_COUNT);
}

/** Queue entries with the numbers the view needs; others are skipped. */
export function readableQueue(snapshot: TrainingSnapshot | undefined): EsiSkillQueueEntry[] {
  const queue: unknown = snapshot?.queue;
  if (!Array.isArray(queue)) return [];
  return queue.filter(
    (entry): entry is EsiSkillQueueEntry =>
      typeof entry === 'object' &&
      entry !== null &&
      Number.isFinite((entry as Record<string, unknown>).skill_id) &&
      Number.isFinite((entry as Record<string, unknown>).finished_level),
  );
}

function finishTime(entry: EsiSkillQueueEntry): number | undefined {
  if (typeof entry.finish_date !== 'string') return undefined;
  const time = Date.parse(entry.finish_date);
  return Number.isFinite(time) ? time : undefined;
}

/**
 * The skill in training. ESI keeps finished skills in the queue until the
 * pilot next logs in, so the first entry not finished yet is the one training.
 */
export function currentlyTraining(queue: readonly EsiSkillQueueEntry[], now: number): EsiSkillQueueEntry | undefined {
  return queue.find((entry) => {
    const finish = finishTime(entry);
    return finish === undefined || finish > now;
  });
}

/** When the whole queue is done: the last entry's finish, only when it has one. */
export function queueEndsAt(queue: readonly EsiSkillQueueEntry[]): number | undefined {
  const last = queue[queue.length - 1];
  return last ? finishTime(last) : undefined;
}

/** Total skill points in millions ("54.3M"), or "UNAVAILABLE" without a number. */
export function totalSkillPointsText(snapshot: TrainingSnapshot | undefined): string {
  const total: unknown = snapshot?.skills?.total_sp;
  if (typeof total !== 'number' || !Number.isFinite(total)) return 'UNAVAILABLE';
  return `${(total / 1_000_000).toFixed(1)}M`;
}

/** The training panel's eyebrow names the source as it is: a stored answer is not live. */
export function trainingEyebrow(training: TrainingSnapshot): string {
  return `CURRENTLY TRAINING · ${training.status === 'LIVE DATA' ? 'LIVE' : 'CACHED'} CCP ESI`;
}

export function headerStatus(training: TrainingSnapshot | undefined, identity: CharacterIdentity | undefined): ProvenanceLabel {
  if (training?.status === 'LIVE DATA' || identity?.status === 'LIVE DATA') return 'LIVE DATA';
  return training?.status ?? identity?.status ?? 'UNAVAILABLE';
}

/** "Corp [TICK] · Alliance [ALLY]"; a missing ticker leaves its brackets out. */
export function affiliationText(identity: CharacterIdentity): string {
  const named = (organisation: { name: string; ticker?: string }) =>
    organisation.ticker ? `${organisation.name} [${organisation.ticker}]` : organisation.name;
  return identity.alliance ? `${named(identity.corporation)} · ${named(identity.alliance)}` : named(identity.corporation);
}

/** The error line for a failed training load: a thrown string as it is, else the error's message. */
export function refreshErrorMessage(error: unknown): string {
  return errorSentence(error, LOAD_FAILED_MESSAGE, 'show');
}
