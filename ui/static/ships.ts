// Ship hulls from the SDE, with their published skill requirements.
import shipsData from './data/ships.json';

export interface SkillRequirement {
  skillTypeId: number;
  level: number;
}

export interface ShipHull {
  typeId: number;
  name: string;
  groupId: number;
  groupName: string;
  /** Published cargo capacity in m³; null where the SDE publishes none (capsules, Monitor). */
  capacity: number | null;
  mass: number;
  volume: number;
  requirements: SkillRequirement[];
  provenance: 'STATIC DATA';
}

/** Turns a flat [skill, level, …] list into frozen requirement records. */
export function requirementsFromFlat(flat: readonly number[]): SkillRequirement[] {
  const out: SkillRequirement[] = [];
  for (let i = 0; i + 1 < flat.length; i += 2) {
    out.push(Object.freeze({ skillTypeId: flat[i], level: flat[i + 1] }));
  }
  return Object.freeze(out) as SkillRequirement[];
}

const table = shipsData;

// Rows are shared by every caller, so they are frozen: a view that tries to
// change one fails loudly instead of corrupting the table for everyone else.
const ships: readonly ShipHull[] = Object.freeze(
  table.rows.map(([typeId, name, groupId, capacity, mass, volume, flat]) =>
    Object.freeze({
      typeId,
      name,
      groupId,
      groupName: table.groups[String(groupId)],
      capacity,
      mass,
      volume,
      requirements: requirementsFromFlat(flat),
      provenance: 'STATIC DATA' as const,
    }),
  ),
);

const byTypeId = new Map<number, ShipHull>(ships.map((s) => [s.typeId, s]));

/** The hull with this type ID, or undefined when the ID is not a published hull. */
export function getShipByTypeId(typeId: number): ShipHull | undefined {
  return byTypeId.get(typeId);
}

/** Whether the type is a ship hull (an assembled one can carry a name its owner gave it). */
export function isShipType(typeId: number): boolean {
  return byTypeId.has(typeId);
}

/** Every hull, sorted by name. */
export function allShips(): readonly ShipHull[] {
  return ships;
}
