// What the benchmark loads: the training-time rules and the static tables.
export { allShips } from '../../ui/static/ships';
export { allSkillDetails } from '../../ui/static/skillDetails';
export { formatTrainingTime, pilotTraining, trainingPlan } from '../../ui/static/trainingTime';
