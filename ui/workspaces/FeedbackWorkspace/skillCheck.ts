// The skill-point check that unlocks FEEDBACK: the active pilot's total from
// their own skills, at least 2.5 million.
import { EsiClientError, isEsiClientError } from '../../core/esi/esiClient';
import type { TrainingSnapshot } from '../../core/esi/characterSync';
import { errorSentence } from '../../core/errorSentence';

export const SKILL_POINT_THRESHOLD = 2_500_000;
export const VERIFICATION_UNAVAILABLE = 'Skill-point verification is unavailable.';

export type SkillCheck =
  | { state: 'no-pilot' }
  | { state: 'running' }
  | { state: 'failed'; message: string }
  | { state: 'verified'; totalSkillPoints: number };

/**
 * The sentence for a failed check. ESI's typed errors carry a message too,
 * so they are recognised first and say only that verification is unavailable;
 * a token error keeps its own sentence; a bare host text gets the fixed one.
 */
export function skillCheckFailure(error: unknown): string {
  if (error instanceof EsiClientError || isEsiClientError(error)) return VERIFICATION_UNAVAILABLE;
  return errorSentence(error, VERIFICATION_UNAVAILABLE);
}

/** The check's outcome from a loaded snapshot: a total that is missing or not a count is no total. */
export function checkFromSnapshot(snapshot: TrainingSnapshot): SkillCheck {
  const total: unknown = snapshot.skills?.total_sp;
  if (typeof total !== 'number' || !Number.isFinite(total) || total < 0) return { state: 'failed', message: VERIFICATION_UNAVAILABLE };
  return { state: 'verified', totalSkillPoints: total };
}

/**
 * Runs one check and hands its outcome to `report` unless the returned
 * cancel function was called first (the view was replaced).
 */
export function startSkillCheck(
  characterId: string,
  load: (characterId: string) => Promise<TrainingSnapshot>,
  report: (check: SkillCheck) => void,
): () => void {
  let current = true;
  load(characterId).then(
    (snapshot) => current && report(checkFromSnapshot(snapshot)),
    (error: unknown) => current && report({ state: 'failed', message: skillCheckFailure(error) }),
  );
  return () => {
    current = false;
  };
}

export function isEligible(check: SkillCheck): boolean {
  return check.state === 'verified' && check.totalSkillPoints >= SKILL_POINT_THRESHOLD;
}

export interface EligibilityText {
  state: string;
  line: string;
}

export function eligibilityText(check: SkillCheck, pilotName: string): EligibilityText {
  switch (check.state) {
    case 'running':
      return { state: 'VERIFYING WITH CCP', line: 'Checking the connected pilot without exposing credentials.' };
    case 'no-pilot':
      return { state: 'FEEDBACK LOCKED', line: 'Connect an EVE character to qualify.' };
    case 'failed':
      return { state: 'FEEDBACK LOCKED', line: check.message };
    case 'verified': {
      const total = check.totalSkillPoints;
      if (total >= SKILL_POINT_THRESHOLD) {
        return { state: 'BETA FEEDBACK UNLOCKED', line: `${pilotName} qualifies with ${total.toLocaleString()} skill points.` };
      }
      const missing = Math.max(0, SKILL_POINT_THRESHOLD - total);
      return {
        state: 'FEEDBACK LOCKED',
        line: `${missing.toLocaleString()} more skill points are required. The threshold is 2.5 million.`,
      };
    }
  }
}
