// Minable resources (gas, ice, ore) from the SDE, in table order:
// GAS, then ICE, then ORE, each block sorted by name.
import resourcesData from './data/resources.json';

export type ResourceKind = 'ORE' | 'GAS' | 'ICE';

export interface ResourceType {
  /** kind in lower case, "-", type ID: "ore-28626" */
  id: string;
  typeId: number;
  name: string;
  /** m³ per unit */
  volume: number;
  kind: ResourceKind;
  provenance: 'STATIC DATA';
}

export const resourceTypes: readonly ResourceType[] = Object.freeze(
  resourcesData.map(([kind, typeId, name, volume]) =>
    Object.freeze({
      id: `${kind.toLowerCase()}-${typeId}`,
      typeId,
      name,
      volume,
      kind,
      provenance: 'STATIC DATA' as const,
    }),
  ),
);

/** The whole resources table in table order. */
export function allResources(): readonly ResourceType[] {
  return resourceTypes;
}

/** Compressed ore only exists once mined ore has been processed; no ship pulls it from space. */
function isCompressedForm(row: ResourceType): boolean {
  return /^(Batch )?Compressed /.test(row.name);
}

const minable: readonly ResourceType[] = Object.freeze(resourceTypes.filter((row) => !isCompressedForm(row)));

/** What a ship can mine: the table without the compressed forms, in table order. */
export function minableResources(): readonly ResourceType[] {
  return minable;
}
