/** rows: [typeId, name, groupId, description, [skill, level, …]], in catalogue order */
declare const table: {
  groups: Record<string, string>;
  rows: [number, string, number, string, number[]][];
};
export default table;
