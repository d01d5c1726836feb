// How long a pilot needs to train a list of required skills: every missing
// level of every missing prerequisite chain, prerequisites first, at the
// pilot's attributes. Omega rate (ESI does not say a pilot's clone state).
//
// Skill points to reach level L of a skill of rank R: 250 × R × 32^((L−1)/2),
// rounded up as the game does (rank 1: 250, 1,415, 8,000, 45,255, 256,000).
// Points per minute: primary attribute + secondary attribute ÷ 2.
import { namedSkill } from './eligibility';
import type { SkillRequirement } from './ships';
import { PILOT_ATTRIBUTES, skillDetails, type PilotAttribute, type SkillDetails } from './skillDetails';

export type PilotAttributes = Record<PilotAttribute, number>;

export const MAX_SKILL_LEVEL = 5;

/** Skill points a skill of `rank` holds at `level` (0 to 5). */
export function skillPointsForLevel(rank: number, level: number): number {
  if (level <= 0) return 0;
  return Math.ceil(250 * rank * 32 ** ((level - 1) / 2));
}

/** Skill points per minute for a skill training with these two attributes. */
export function pointsPerMinute(attributes: PilotAttributes, primary: PilotAttribute, secondary: PilotAttribute): number {
  return attributes[primary] + attributes[secondary] / 2;
}

/** What a pilot has in one skill. */
export interface TrainedSkillState {
  activeLevel: number;
  skillPoints: number;
}

/** A pilot as training sees it: skills by type ID and, when known, attributes. */
export interface PilotTraining {
  skills: ReadonlyMap<number, TrainedSkillState>;
  attributes?: PilotAttributes;
}

const isCount = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value) && value >= 0;

/**
 * ESI's (or a stored) attributes answer as `PilotAttributes`, or undefined
 * when any of the five is missing or not a positive number.
 */
export function readPilotAttributes(data: unknown): PilotAttributes | undefined {
  if (typeof data !== 'object' || data === null) return undefined;
  const record = data as Record<string, unknown>;
  const attributes = {} as PilotAttributes;
  for (const name of PILOT_ATTRIBUTES) {
    const value = record[name];
    if (!isCount(value) || value === 0) return undefined;
    attributes[name] = value;
  }
  return attributes;
}

/**
 * A pilot's ESI skill rows (`skill_id`, `active_skill_level`,
 * `skillpoints_in_skill`) read leniently: a row without a numeric ID and
 * level is skipped; a row without points counts the points of its level.
 */
export function pilotTraining(skillRows: readonly unknown[], attributes?: PilotAttributes): PilotTraining {
  const skills = new Map<number, TrainedSkillState>();
  for (const row of skillRows) {
    if (typeof row !== 'object' || row === null) continue;
    const { skill_id: id, active_skill_level: level, skillpoints_in_skill: points } = row as Record<string, unknown>;
    if (!isCount(id) || !isCount(level)) continue;
    const rank = skillDetails(id)?.rank;
    const atLevel = rank === undefined ? 0 : skillPointsForLevel(rank, Math.min(level, MAX_SKILL_LEVEL));
    skills.set(id, { activeLevel: level, skillPoints: isCount(points) ? Math.max(points, atLevel) : atLevel });
  }
  return { skills, attributes };
}

/** One skill to train, to the highest level any requirement asks of it. */
export interface TrainingStep {
  skillTypeId: number;
  name: string;
  /** The pilot's active level now. */
  fromLevel: number;
  toLevel: number;
  /** Points still to train; undefined when the skill's rank is unknown. */
  skillPoints?: number;
  /** Minutes at the pilot's attributes; undefined when points or attributes are unknown. */
  minutes?: number;
}

export interface TrainingPlan {
  /** Prerequisites before the skills that need them; empty when nothing is missing. */
  steps: TrainingStep[];
  /** Whole minutes for every step, rounded up; undefined when any step cannot be timed. */
  totalMinutes?: number;
  /** Why `totalMinutes` is missing, as a sentence. */
  unavailable?: string;
}

type DetailsLookup = (skillTypeId: number) => SkillDetails | undefined;

/**
 * The training a pilot needs before every requirement is met: each missing
 * skill once, at the highest level asked of it, after its own missing
 * prerequisites (followed recursively through the static requirement lists).
 */
export function trainingPlan(
  requirements: readonly SkillRequirement[],
  pilot: PilotTraining,
  details: DetailsLookup = skillDetails,
): TrainingPlan {
  const steps = new Map<number, TrainingStep>(); // insertion order = training order
  const visiting = new Set<number>();

  const need = (skillTypeId: number, level: number) => {
    const target = Math.min(level, MAX_SKILL_LEVEL);
    const fromLevel = pilot.skills.get(skillTypeId)?.activeLevel ?? 0;
    if (fromLevel >= target) return;
    const planned = steps.get(skillTypeId);
    if (planned) {
      planned.toLevel = Math.max(planned.toLevel, target);
      return;
    }
    if (visiting.has(skillTypeId)) return; // a loop in the data; never in CCP's
    visiting.add(skillTypeId);
    for (const prerequisite of details(skillTypeId)?.prerequisites ?? []) need(prerequisite.skillTypeId, prerequisite.level);
    visiting.delete(skillTypeId);
    steps.set(skillTypeId, { skillTypeId, name: namedSkill(skillTypeId), fromLevel, toLevel: target });
  };
  for (const requirement of requirements) need(requirement.skillTypeId, requirement.level);

  const unranked: string[] = [];
  let total = 0;
  for (const step of steps.values()) {
    const skill = details(step.skillTypeId);
    if (skill?.rank === undefined || skill.primary === undefined || skill.secondary === undefined) {
      unranked.push(step.name);
      continue;
    }
    const have = pilot.skills.get(step.skillTypeId)?.skillPoints ?? 0;
    step.skillPoints = Math.max(0, skillPointsForLevel(skill.rank, step.toLevel) - have);
    if (pilot.attributes) {
      step.minutes = step.skillPoints / pointsPerMinute(pilot.attributes, skill.primary, skill.secondary);
      total += step.minutes;
    }
  }

  const plan: TrainingPlan = { steps: [...steps.values()] };
  if (unranked.length > 0) {
    plan.unavailable = `Training time is unavailable: CCP's static data gives no training rank for ${unranked.join(', ')}.`;
  } else if (plan.steps.length > 0 && !pilot.attributes) {
    plan.unavailable = "Training time is unavailable until the pilot's attributes have been read from CCP.";
  } else {
    plan.totalMinutes = Math.ceil(total);
  }
  return plan;
}

/**
 * A duration in minutes as "12d 4h" (a day or more), "3h 20m" or "45m",
 * rounded up to the last unit shown so it never promises less than it takes.
 */
export function formatTrainingTime(minutes: number): string {
  const whole = Math.ceil(minutes);
  if (whole >= 1440) {
    const hours = Math.ceil(whole / 60);
    return `${Math.floor(hours / 24)}d ${hours % 24}h`;
  }
  const hours = Math.floor(whole / 60);
  return hours > 0 ? `${hours}h ${whole % 60}m` : `${whole}m`;
}
