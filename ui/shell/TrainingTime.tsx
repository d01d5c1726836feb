// How long the pilot needs before a list of requirements is met: the total at
// Omega speed, marked as calculated from the attributes' source, and the
// skills to train in order, prerequisites first. Shown wherever missing
// skills are.
import { useMemo } from 'react';
import type { TrainingSnapshot } from '../core/esi/characterSync';
import type { SkillRequirement } from '../static/ships';
import { trainingStepText, trainingTotalText } from '../static/trainingText';
import { trainingPlan } from '../static/trainingTime';
import { pilotTrainingOf } from './trainedSkills';
import './trainingTime.css';

interface TrainingTimeProps {
  requirements: readonly SkillRequirement[];
  training: TrainingSnapshot | undefined;
}

export function TrainingTime({ requirements, training }: TrainingTimeProps) {
  const pilot = pilotTrainingOf(training);
  const plan = useMemo(() => (pilot ? trainingPlan(requirements, pilot) : undefined), [requirements, pilot]);
  if (!plan || plan.steps.length === 0) return null;
  return (
    <div className="training-time">
      <p className="training-time-total">
        <span className="training-time-label">TIME TO TRAIN</span> {trainingTotalText(plan, training?.attributes?.status)}
      </p>
      <ol className="training-time-steps" aria-label="Skills to train, in order">
        {plan.steps.map((step) => (
          <li key={step.skillTypeId}>{trainingStepText(step)}</li>
        ))}
      </ol>
    </div>
  );
}
