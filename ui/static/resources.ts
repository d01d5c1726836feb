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
