/** rows: [typeId, name, groupId, capacity, mass, volume, [skill, level, …]], sorted by name */
declare const table: {
  groups: Record<string, string>;
  rows: [number, string, number, number | null, number, number, number[]][];
};
export default table;
