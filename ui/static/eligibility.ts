// Whether a pilot's trained skills meet a list of requirements, and the merged
// requirements of a whole saved fitting. Skills are compared by name; a skill
// without a name is called "Skill ID {id}" on both sides, so IDs still match.
import { getShipByTypeId, type SkillRequirement } from './ships';
import { skillName } from './skills';
import type { ModuleRecord } from './sdeFittings';
import type { SavedFitting } from './savedFitting';

export interface NamedSkillLevel {
  name: string;
  level: number;
}

export interface EligibilityResult {
  ready: boolean;
  /** unmet requirements in their given order, each with the level required */
  missing: NamedSkillLevel[];
}

export interface FitRequirements {
  /** merged requirements of hull and modules, first-seen order, highest level per skill */
  requirements: NamedSkillLevel[];
  /** the same by skill type ID, for training times */
  skillRequirements: SkillRequirement[];
  /** item entries (not distinct types) that are not in the catalogue */
  unresolvedCount: number;
}

/** Skills with their levels as one line, e.g. "Gunnery 5 · Mechanics 4". */
export function skillLevelsText(skills: readonly NamedSkillLevel[], separator = ' · '): string {
  return skills.map((skill) => `${skill.name} ${skill.level}`).join(separator);
}

/** The display name of a skill, or the "Skill ID {id}" fallback. */
export function namedSkill(skillTypeId: number): string {
  return skillName(skillTypeId) ?? `Skill ID ${skillTypeId}`;
}

/** A hull's or module's requirements as named levels. */
export function namedRequirements(requirements: readonly SkillRequirement[]): NamedSkillLevel[] {
  return requirements.map((r) => ({ name: namedSkill(r.skillTypeId), level: r.level }));
}

/**
 * A pilot's trained skills (ESI `skill_id`, `active_skill_level`) as named
 * levels at their active level. Entries come from ESI or storage: one without
 * a numeric ID and level is skipped rather than read as a skill.
 */
export function namedTrainedSkills(skills: readonly unknown[]): NamedSkillLevel[] {
  const named: NamedSkillLevel[] = [];
  for (const entry of skills) {
    if (typeof entry !== 'object' || entry === null) continue;
    const { skill_id: id, active_skill_level: level } = entry as Record<string, unknown>;
    if (typeof id !== 'number' || !Number.isFinite(id) || typeof level !== 'number' || !Number.isFinite(level)) continue;
    named.push({ name: namedSkill(id), level });
  }
  return named;
}

// A pilot's skill list is checked against many hulls and modules in a row;
// its name → level map is built once per list (lists are never changed once built).
const trainedMaps = new WeakMap<readonly NamedSkillLevel[], Map<string, number>>();
function levelsOf(trained: readonly NamedSkillLevel[]): Map<string, number> {
  let levels = trainedMaps.get(trained);
  if (!levels) {
    levels = new Map<string, number>();
    for (const skill of trained) levels.set(skill.name, skill.level); // a later entry wins
    trainedMaps.set(trained, levels);
  }
  return levels;
}

export function checkEligibility(
  required: readonly NamedSkillLevel[],
  trained: readonly NamedSkillLevel[],
): EligibilityResult {
  const trainedLevels = levelsOf(trained);
  const missing = required
    .filter((need) => (trainedLevels.get(need.name) ?? 0) < need.level)
    .map((need) => ({ name: need.name, level: need.level }));
  return { ready: missing.length === 0, missing };
}

export function collectFitRequirements(fitting: SavedFitting, catalog: readonly ModuleRecord[]): FitRequirements {
  const levels = new Map<number, number>(); // keeps first-added order
  const add = (requirements: readonly SkillRequirement[]) => {
    for (const r of requirements) {
      const known = levels.get(r.skillTypeId);
      if (known === undefined || r.level > known) levels.set(r.skillTypeId, r.level);
    }
  };

  add(getShipByTypeId(fitting.ship_type_id)?.requirements ?? []);

  const byTypeId = catalogIndex(catalog);
  let unresolvedCount = 0;
  for (const item of fitting.items ?? []) {
    const module = byTypeId.get(item.type_id);
    if (module) add(module.requirements);
    else unresolvedCount += 1;
  }

  const requirements = [...levels].map(([skillTypeId, level]) => ({ name: namedSkill(skillTypeId), level }));
  const skillRequirements = [...levels].map(([skillTypeId, level]) => ({ skillTypeId, level }));
  return { requirements, skillRequirements, unresolvedCount };
}

// The catalogue never changes once loaded, so its index is built once per list.
const indexes = new WeakMap<readonly ModuleRecord[], Map<number, ModuleRecord>>();
function catalogIndex(catalog: readonly ModuleRecord[]): Map<number, ModuleRecord> {
  let index = indexes.get(catalog);
  if (!index) {
    index = new Map(catalog.map((m) => [m.typeId, m]));
    indexes.set(catalog, index);
  }
  return index;
}
