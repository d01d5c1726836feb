import type { TrainingSnapshot } from '../core/esi/characterSync';
import { namedTrainedSkills, type NamedSkillLevel } from '../static/eligibility';

/** The snapshot's skills at their active levels, or undefined without a readable snapshot. */
export function trainedSkillsOf(snapshot: TrainingSnapshot | undefined): NamedSkillLevel[] | undefined {
  const skills: unknown = snapshot?.skills?.skills;
  return Array.isArray(skills) ? namedTrainedSkills(skills) : undefined;
}
