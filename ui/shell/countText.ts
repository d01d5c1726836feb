// A count with the word that fits it: "1 note", "2 notes", "1,204 item types".
const grouped = new Intl.NumberFormat();

/** The count in the user's digit grouping, then `one` for exactly 1, else `many`. */
export function countText(count: number, one: string, many: string): string {
  return `${grouped.format(count)} ${count === 1 ? one : many}`;
}
