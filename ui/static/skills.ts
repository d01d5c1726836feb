// Skill names from the SDE (every skill named in a hull or module requirement).
import skillsData from './data/skills.json';

const names = new Map<number, string>(skillsData);

/** The skill's English name, or undefined; each view supplies its own fallback text. */
export function skillName(skillTypeId: number): string | undefined {
  return names.get(skillTypeId);
}
