// How PLAN's ship list tells owned ships apart: the name the pilot gave the
// ship, its hull and where it is, with the item ID only where two ships would
// otherwise read alike (two unnamed Ventures in one hangar).
import type { AssetPlace } from '../../core/esi/assetPlaces';
import { placeLabel, stationShortName, type PlaceNames } from '../../core/esi/placeLabels';

/** A place as a short list reads it: a station by the name players use ("Jita 4-4"), anything else by its label. */
export function shortPlaceName(place: AssetPlace, names: PlaceNames): string {
  const { label } = placeLabel(place, names);
  return place.kind === 'station' ? (stationShortName(label) ?? label) : label;
}

export interface ShipForChoice {
  item_id: number;
  /** the hull's type name */
  name: string;
}

/** Item ID → option text: "Belt Rat Deterrent (Venture) · Jita 4-4", "Venture · Dodixie 9-20". */
export function shipOptionTexts(
  ships: readonly ShipForChoice[],
  givenName: (itemId: number) => string | undefined,
  placeName: (itemId: number) => string | undefined,
): Map<number, string> {
  const texts = new Map<number, string>();
  const uses = new Map<string, number>();
  for (const ship of ships) {
    const given = givenName(ship.item_id);
    const place = placeName(ship.item_id);
    const text = [given && given !== ship.name ? `${given} (${ship.name})` : ship.name, place].filter(Boolean).join(' · ');
    texts.set(ship.item_id, text);
    uses.set(text, (uses.get(text) ?? 0) + 1);
  }
  for (const [itemId, text] of texts) if ((uses.get(text) ?? 0) > 1) texts.set(itemId, `${text} · #${itemId}`);
  return texts;
}
