// The module catalogue: every published module and rig with its group, plain
// text description and required skills. Large, so it is a separate chunk that
// is loaded on the first call and then kept for the run.
import { requirementsFromFlat, type SkillRequirement } from './ships';

export interface ModuleRecord {
  typeId: number;
  name: string;
  groupId: number;
  groupName: string;
  /** Plain text, no markup or line breaks; may be empty. */
  description: string;
  requirements: SkillRequirement[];
  provenance: 'STATIC DATA';
}

/** [typeId, name, groupId, description, [skill, level, …]] */
type ModuleRow = [number, string, number, string, number[]];
interface ModulesFile {
  groups: Record<string, string>;
  rows: ModuleRow[];
}

function buildCatalog(file: ModulesFile): readonly ModuleRecord[] {
  return Object.freeze(
    file.rows.map(([typeId, name, groupId, description, flat]) =>
      Object.freeze({
        typeId,
        name,
        groupId,
        groupName: file.groups[String(groupId)],
        description,
        requirements: requirementsFromFlat(flat),
        provenance: 'STATIC DATA' as const,
      }),
    ),
  );
}

let loading: Promise<readonly ModuleRecord[]> | undefined;

/** The catalogue in its stored (locale-aware by name) order; every call gives the same list. */
export function loadModuleCatalog(): Promise<readonly ModuleRecord[]> {
  if (!loading) {
    loading = import('./data/modules.json').then((module) => buildCatalog(module.default));
    // A failed load may be retried by the next caller.
    loading.catch(() => {
      loading = undefined;
    });
  }
  return loading;
}
