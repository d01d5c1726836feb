// Which of the player's pilots gets to a set of requirements first: each
// pilot READY or with the training time it needs, fastest first.
import type { SkillRequirement } from './ships';
import { formatTrainingTime, trainingPlan, type PilotTraining } from './trainingTime';

export interface PilotCandidate {
  characterId: string;
  name: string;
  /** Undefined when nothing readable is known of the pilot's skills. */
  training?: PilotTraining;
}

export interface PilotTrainingLine {
  characterId: string;
  name: string;
  ready: boolean;
  /** Whole minutes still to train (0 when ready); undefined when they cannot be calculated. */
  minutes?: number;
  /** "READY", the time ("12d 4h") or "UNAVAILABLE". */
  verdict: string;
  /** Why a time is missing, as a sentence; only with "UNAVAILABLE". */
  reason?: string;
}

const NO_SKILLS = 'No skills are stored for this pilot yet; open ORVELLA with it active once.';

function lineFor(requirements: readonly SkillRequirement[], pilot: PilotCandidate): PilotTrainingLine {
  const { characterId, name } = pilot;
  if (!pilot.training) return { characterId, name, ready: false, verdict: 'UNAVAILABLE', reason: NO_SKILLS };
  const plan = trainingPlan(requirements, pilot.training);
  if (plan.steps.length === 0) return { characterId, name, ready: true, minutes: 0, verdict: 'READY' };
  if (plan.totalMinutes === undefined) {
    return { characterId, name, ready: false, verdict: 'UNAVAILABLE', reason: plan.unavailable };
  }
  return { characterId, name, ready: false, minutes: plan.totalMinutes, verdict: formatTrainingTime(plan.totalMinutes) };
}

/** Every pilot, READY first, then by training time, then those without a time; ties by name. */
export function pilotsByTrainingTime(
  requirements: readonly SkillRequirement[],
  pilots: readonly PilotCandidate[],
): PilotTrainingLine[] {
  const rank = (line: PilotTrainingLine) => (line.minutes === undefined ? Infinity : line.minutes);
  return pilots
    .map((pilot) => lineFor(requirements, pilot))
    .sort((a, b) => rank(a) - rank(b) || a.name.localeCompare(b.name) || a.characterId.localeCompare(b.characterId));
}

/** The pilot who gets there first when none is ready yet; undefined when one is ready or none has a time. */
export function firstToTrain(lines: readonly PilotTrainingLine[]): PilotTrainingLine | undefined {
  const first = lines[0];
  return first && !first.ready && first.minutes !== undefined ? first : undefined;
}
