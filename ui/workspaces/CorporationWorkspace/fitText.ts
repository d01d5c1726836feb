// A saved fitting as the text EVE's fitting window imports: hull and name in
// brackets, then the items grouped by slot kind with an empty line between groups.
import type { SavedFitting, SavedFittingItem } from '../../static/savedFitting';
import { compareNames } from '../../static/nameOrder';
import { clipboardLine } from '../../shell/clipboard';

const PREFIX_RANKS: [string, number][] = [
  ['HiSlot', 0],
  ['MedSlot', 1],
  ['LoSlot', 2],
  ['RigSlot', 3],
  ['SubSystemSlot', 4],
];
const OTHER_RANK = 5;

export function slotRank(flag: string): number {
  for (const [prefix, rank] of PREFIX_RANKS) if (flag.startsWith(prefix)) return rank;
  if (flag === 'DroneBay') return 6;
  if (flag === 'Cargo') return 7;
  return OTHER_RANK;
}

/**
 * The fit's text, or undefined when the hull or any item has no type name.
 * Names come from outside (ESI): each stays on its own line.
 */
export function eveFitText(fitting: SavedFitting, typeName: (typeId: number) => string | undefined): string | undefined {
  const hullName = typeName(fitting.ship_type_id);
  if (hullName === undefined) return undefined;
  const hull = clipboardLine(hullName);
  const lines: { rank: number; text: string }[] = [];
  // Array sort is stable: equal rank and flag keep ESI's order.
  const items: SavedFittingItem[] = [...fitting.items].sort(
    (a, b) => slotRank(a.flag) - slotRank(b.flag) || compareNames(a.flag, b.flag),
  );
  for (const item of items) {
    const itemName = typeName(item.type_id);
    if (itemName === undefined) return undefined;
    const name = clipboardLine(itemName);
    lines.push({ rank: slotRank(item.flag), text: item.quantity > 1 ? `${name} x${item.quantity}` : name });
  }
  const text = [`[${hull}, ${clipboardLine(fitting.name)}]`];
  lines.forEach((line, index) => {
    if (index > 0 && lines[index - 1].rank !== line.rank) text.push('');
    text.push(line.text);
  });
  return text.join('\n');
}
