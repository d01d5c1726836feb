// CHARACTERS' full sheet: every trained skill by skill group, a filter over
// it, the whole training queue with each entry's finish, and the points per
// hour the pilot's attributes give. Rows come from ESI or storage and are read
// leniently.
import type { EsiSkillQueueEntry } from '../../core/esi/characterSync';
import { namedSkill } from '../../static/eligibility';
import { compareNames } from '../../static/nameOrder';
import { skillDetails, type PilotAttribute } from '../../static/skillDetails';
import { pointsPerMinute, type PilotAttributes } from '../../static/trainingTime';

export interface SheetSkill {
  skillId: number;
  name: string;
  activeLevel: number;
  /** Above `activeLevel` when the clone state holds the skill back. */
  trainedLevel: number;
  skillPoints: number;
}

export interface SheetGroup {
  name: string;
  skills: SheetSkill[];
  skillPoints: number;
}

const count = (value: unknown): number | undefined =>
  typeof value === 'number' && Number.isFinite(value) && value >= 0 ? value : undefined;

/** Trained skills grouped by their SDE skill group, groups and skills by name. */
export function groupTrainedSkills(rows: readonly unknown[]): SheetGroup[] {
  const groups = new Map<string, SheetGroup>();
  for (const row of rows) {
    if (typeof row !== 'object' || row === null) continue;
    const entry = row as Record<string, unknown>;
    const skillId = count(entry.skill_id);
    const activeLevel = count(entry.active_skill_level);
    if (skillId === undefined || activeLevel === undefined) continue;
    const groupName = skillDetails(skillId)?.groupName ?? 'Other skills';
    const skill: SheetSkill = {
      skillId,
      name: namedSkill(skillId),
      activeLevel,
      trainedLevel: Math.max(activeLevel, count(entry.trained_skill_level) ?? activeLevel),
      skillPoints: count(entry.skillpoints_in_skill) ?? 0,
    };
    const group = groups.get(groupName) ?? { name: groupName, skills: [], skillPoints: 0 };
    group.skills.push(skill);
    group.skillPoints += skill.skillPoints;
    groups.set(groupName, group);
  }
  const sorted = [...groups.values()].sort((a, b) => compareNames(a.name, b.name));
  for (const group of sorted) group.skills.sort((a, b) => compareNames(a.name, b.name));
  return sorted;
}

/**
 * The groups whose name holds the text, whole, and in the others the skills
 * whose name holds it; groups left empty drop out. Blank text keeps everything.
 */
export function filterSheet(groups: readonly SheetGroup[], text: string): SheetGroup[] {
  const needle = text.trim().toLowerCase();
  if (needle === '') return [...groups];
  const kept: SheetGroup[] = [];
  for (const group of groups) {
    if (group.name.toLowerCase().includes(needle)) {
      kept.push(group);
      continue;
    }
    const skills = group.skills.filter((skill) => skill.name.toLowerCase().includes(needle));
    if (skills.length > 0) kept.push({ ...group, skills, skillPoints: skills.reduce((sum, s) => sum + s.skillPoints, 0) });
  }
  return kept;
}

export type QueueState = 'FINISHED' | 'TRAINING' | 'QUEUED' | 'PAUSED';

export interface QueueLine {
  position: number;
  skillId: number;
  name: string;
  level: number;
  /** Epoch milliseconds; undefined when ESI gives none (a paused queue). */
  finishesAt?: number;
  state: QueueState;
}

const timeOf = (value: unknown): number | undefined => {
  if (typeof value !== 'string') return undefined;
  const time = Date.parse(value);
  return Number.isFinite(time) ? time : undefined;
};

/**
 * Every queue entry in ESI's order with its finish time and state. ESI keeps
 * finished entries at the head until the pilot logs in; the first unfinished
 * one is training, unless the queue has no finish times (paused).
 */
export function queueLines(queue: readonly EsiSkillQueueEntry[], now: number): QueueLine[] {
  let trainingSeen = false;
  return queue.map((entry, position) => {
    const finishesAt = timeOf(entry.finish_date);
    let state: QueueState;
    if (finishesAt === undefined) state = 'PAUSED';
    else if (finishesAt <= now) state = 'FINISHED';
    else if (!trainingSeen) state = 'TRAINING';
    else state = 'QUEUED';
    if (state === 'TRAINING') trainingSeen = true;
    return {
      position,
      skillId: entry.skill_id,
      name: namedSkill(entry.skill_id),
      level: entry.finished_level,
      ...(finishesAt === undefined ? {} : { finishesAt }),
      state,
    };
  });
}

export interface AttributeRate {
  primary: PilotAttribute;
  secondary: PilotAttribute;
  pointsPerHour: number;
  /** Names of the queued skills that train at this rate, in queue order. */
  skills: string[];
}

// The pairs most skills train with, shown when the queue names none.
const COMMON_PAIRS: [PilotAttribute, PilotAttribute][] = [
  ['perception', 'willpower'],
  ['intelligence', 'memory'],
  ['memory', 'intelligence'],
  ['memory', 'perception'],
];

/** Skill points per hour for each attribute pair the queue trains with (else the common pairs), fastest first. */
export function attributeRates(attributes: PilotAttributes, queue: readonly EsiSkillQueueEntry[]): AttributeRate[] {
  const rates = new Map<string, AttributeRate>();
  const add = (primary: PilotAttribute, secondary: PilotAttribute, skill?: string) => {
    const key = `${primary}/${secondary}`;
    const rate = rates.get(key) ?? {
      primary,
      secondary,
      pointsPerHour: Math.round(pointsPerMinute(attributes, primary, secondary) * 60),
      skills: [],
    };
    if (skill && !rate.skills.includes(skill)) rate.skills.push(skill);
    rates.set(key, rate);
  };
  for (const entry of queue) {
    const details = skillDetails(entry.skill_id);
    if (details?.primary && details.secondary) add(details.primary, details.secondary, namedSkill(entry.skill_id));
  }
  if (rates.size === 0) for (const [primary, secondary] of COMMON_PAIRS) add(primary, secondary);
  return [...rates.values()].sort((a, b) => b.pointsPerHour - a.pointsPerHour);
}
