// Which resources MINING estimates and compares within a class.
import type { ResourceKind, ResourceType } from '../../static/resources';

export interface ResourceChoice {
  kind: ResourceKind;
  resourceId: string;
  comparedId: string;
}

export function resourcesOfKind(table: readonly ResourceType[], kind: ResourceKind): ResourceType[] {
  return table.filter((row) => row.kind === kind);
}

/** The class's first row as resource, its second (or first) as comparison. */
export function choiceForKind(table: readonly ResourceType[], kind: ResourceKind): ResourceChoice {
  const rows = resourcesOfKind(table, kind);
  return { kind, resourceId: rows[0]?.id ?? '', comparedId: (rows[1] ?? rows[0])?.id ?? '' };
}

export interface ResolvedChoice {
  resource: ResourceType | undefined;
  compared: ResourceType | undefined;
  /** what COMPARE AGAINST offers: the class without the resource */
  comparable: ResourceType[];
}

export function resolveChoice(table: readonly ResourceType[], choice: ResourceChoice): ResolvedChoice {
  const rows = resourcesOfKind(table, choice.kind);
  const resource = rows.find((row) => row.id === choice.resourceId) ?? rows[0];
  const comparable = rows.filter((row) => row !== resource);
  const compared =
    comparable.find((row) => row.id === choice.comparedId) ??
    rows.find((row) => row.id === choice.comparedId) ??
    rows[1] ??
    rows[0];
  return { resource, compared, comparable };
}

/**
 * Choosing as resource the row that is being compared moves the comparison to
 * the class's first other row, so the drop-down and the column always agree.
 */
export function chooseResource(table: readonly ResourceType[], choice: ResourceChoice, resourceId: string): ResourceChoice {
  if (resourceId !== choice.comparedId) return { ...choice, resourceId };
  const other = resourcesOfKind(table, choice.kind).find((row) => row.id !== resourceId);
  return { ...choice, resourceId, comparedId: other?.id ?? resourceId };
}
