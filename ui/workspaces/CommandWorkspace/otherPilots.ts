// Which other connected pilots could fly a hull, judged only from the skills
// stored for them (no request). A pilot with nothing stored is shown as such.
import { checkEligibility, namedRequirements } from '../../static/eligibility';
import type { SkillRequirement } from '../../static/ships';
import type { StoredPilotSkills } from '../../shell/otherPilotsStoredSkills';

export interface OtherPilotLine {
  characterId: string;
  name: string;
  /** The stored entry's fetch time (ISO), or "UNAVAILABLE" when nothing readable is stored. */
  detail: string;
}

export function otherPilotsForHull(requirements: readonly SkillRequirement[], others: readonly StoredPilotSkills[]): OtherPilotLine[] {
  const required = namedRequirements(requirements);
  const lines: OtherPilotLine[] = [];
  for (const other of others) {
    const { characterId, characterName } = other.pilot;
    if (!other.skills) {
      lines.push({ characterId, name: characterName, detail: 'UNAVAILABLE' });
    } else if (checkEligibility(required, other.skills).ready) {
      lines.push({ characterId, name: characterName, detail: other.fetchedAt ?? 'UNAVAILABLE' });
    }
  }
  return lines;
}
