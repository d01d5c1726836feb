import type { TrainingSnapshot } from '../core/esi/characterSync';
import { namedTrainedSkills, type NamedSkillLevel } from '../static/eligibility';
import { pilotTraining, type PilotTraining } from '../static/trainingTime';

/** The snapshot's skills at their active levels, or undefined without a readable snapshot. */
export function trainedSkillsOf(snapshot: TrainingSnapshot | undefined): NamedSkillLevel[] | undefined {
  const skills: unknown = snapshot?.skills?.skills;
  return Array.isArray(skills) ? namedTrainedSkills(skills) : undefined;
}

// Views check one snapshot against many hulls; its skill map is built once.
const trainings = new WeakMap<TrainingSnapshot, PilotTraining>();

/** The snapshot's skills with their points and attributes, for training times; undefined without a readable snapshot. */
export function pilotTrainingOf(snapshot: TrainingSnapshot | undefined): PilotTraining | undefined {
  const skills: unknown = snapshot?.skills?.skills;
  if (!snapshot || !Array.isArray(skills)) return undefined;
  let training = trainings.get(snapshot);
  if (!training) {
    training = pilotTraining(skills, snapshot.attributes?.attributes);
    trainings.set(snapshot, training);
  }
  return training;
}
