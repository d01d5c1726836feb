// How a training plan reads wherever missing skills are shown: the total,
// marked as calculated from the attributes' source, and the ordered steps.
import { formatTrainingTime, type TrainingPlan, type TrainingStep } from './trainingTime';

export const OMEGA_NOTE = 'at Omega training speed';

/**
 * "23d 23h at Omega training speed · CALCULATED from CCP ESI attributes (LIVE DATA)",
 * or the plan's own sentence when no total can be given. `attributesStatus`
 * is the provenance word of the attributes the plan used.
 */
export function trainingTotalText(plan: TrainingPlan, attributesStatus: string | undefined): string {
  if (plan.totalMinutes === undefined) return plan.unavailable ?? 'Training time is unavailable.';
  const source = attributesStatus ? ` · CALCULATED from CCP ESI attributes (${attributesStatus})` : ' · CALCULATED';
  return `${formatTrainingTime(plan.totalMinutes)} ${OMEGA_NOTE}${source}`;
}

/** One step as "Amarr Hauler 3 (5h 20m)"; a step already paid for in points says so. */
export function trainingStepText(step: TrainingStep): string {
  const detail =
    step.skillPoints === 0
      ? 'trained, inactive in this clone'
      : step.minutes === undefined
        ? 'time unavailable'
        : formatTrainingTime(step.minutes);
  return `${step.name} ${step.toLevel} (${detail})`;
}

/** The steps in training order, prerequisites first, joined by " → ". */
export function trainingStepsText(plan: TrainingPlan): string {
  return plan.steps.map(trainingStepText).join(' → ');
}
