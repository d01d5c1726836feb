// Each skill's group, training rank, the two pilot attributes it trains with
// and its own required skills, from the SDE (names live in skills.ts).
import detailsData from './data/skillDetails.json';
import { requirementsFromFlat, type SkillRequirement } from './ships';

export const PILOT_ATTRIBUTES = ['charisma', 'intelligence', 'memory', 'perception', 'willpower'] as const;
export type PilotAttribute = (typeof PILOT_ATTRIBUTES)[number];

export interface SkillDetails {
  typeId: number;
  groupId: number;
  groupName: string;
  /** Training time multiplier; undefined where the static data has none. */
  rank?: number;
  primary?: PilotAttribute;
  secondary?: PilotAttribute;
  /** The skill's own required skills, in published order. */
  prerequisites: readonly SkillRequirement[];
}

const isPilotAttribute = (value: string | null): value is PilotAttribute =>
  value !== null && (PILOT_ATTRIBUTES as readonly string[]).includes(value);

const byTypeId = new Map<number, SkillDetails>(
  detailsData.rows.map(([typeId, groupId, rank, primary, secondary, flat]) => {
    const training =
      rank !== null && isPilotAttribute(primary) && isPilotAttribute(secondary) ? { rank, primary, secondary } : {};
    const details: SkillDetails = {
      typeId,
      groupId,
      groupName: detailsData.groups[String(groupId)] ?? `Group ${groupId}`,
      ...training,
      prerequisites: requirementsFromFlat(flat),
    };
    return [typeId, Object.freeze(details)];
  }),
);

/** The skill's static details, or undefined for a type the table does not know. */
export function skillDetails(skillTypeId: number): SkillDetails | undefined {
  return byTypeId.get(skillTypeId);
}

const all: readonly SkillDetails[] = Object.freeze([...byTypeId.values()]);

/** Every skill in the table, by ascending type ID. */
export function allSkillDetails(): readonly SkillDetails[] {
  return all;
}
