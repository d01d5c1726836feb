// The other connected pilots for a hull, judged only from what is stored for
// them (no request): READY, the training time they would need, or
// UNAVAILABLE, fastest first.
import { firstToTrain, pilotsByTrainingTime, type PilotCandidate } from '../../static/pilotTrainingOrder';
import { getShipByTypeId, type SkillRequirement } from '../../static/ships';
import { OMEGA_NOTE } from '../../static/trainingText';
import type { StoredPilotSkills } from '../../shell/otherPilotsStoredSkills';

export interface OtherPilotLine {
  characterId: string;
  name: string;
  /** "READY", a training time ("12d 4h") or "UNAVAILABLE". */
  verdict: string;
  /** The stored skills' fetch time (ISO), when something readable is stored. */
  storedAt?: string;
}

export function otherPilotsForHull(requirements: readonly SkillRequirement[], others: readonly StoredPilotSkills[]): OtherPilotLine[] {
  const storedAt = new Map(others.map((other) => [other.pilot.characterId, other.fetchedAt]));
  return pilotsByTrainingTime(
    requirements,
    others.map((other) => ({ characterId: other.pilot.characterId, name: other.pilot.characterName, training: other.training })),
  ).map((line) => {
    const time = storedAt.get(line.characterId);
    return { characterId: line.characterId, name: line.name, verdict: line.verdict, ...(time ? { storedAt: time } : {}) };
  });
}

/**
 * For a hull none of the connected pilots can fly yet, who gets there first:
 * "First to fly it: Kade Orlan · 3d 2h at Omega training speed"; undefined
 * when one is ready, none has a time, or only one pilot is connected.
 */
export function firstPilotToFly(shipTypeId: number, pilots: readonly PilotCandidate[]): string | undefined {
  const hull = getShipByTypeId(shipTypeId);
  if (!hull || pilots.length < 2) return undefined;
  const first = firstToTrain(pilotsByTrainingTime(hull.requirements, pilots));
  return first ? `First to fly it: ${first.name} · ${first.verdict} ${OMEGA_NOTE}` : undefined;
}
