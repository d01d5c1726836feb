/**
 * rows: [typeId, groupId, rank, primary attribute, secondary attribute, [skill, level, …]],
 * ascending id; rank and attributes are null where the dogma has none.
 */
declare const table: {
  groups: Record<string, string>;
  rows: [number, number, number | null, string | null, string | null, number[]][];
};
export default table;
