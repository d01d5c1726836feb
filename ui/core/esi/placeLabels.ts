// What a root place is called and how a player finds it: stations by the name
// CCP ESI gives them, systems from the star map with their region, player
// structures by their ID (their names need a sign-in scope ORVELLA does not
// ask for) and, only where nothing can name a place, a sentence that says
// which place it is and why.
import type { AssetPlace } from './assetPlaces';
import type { StationInfo } from './stationNames';
import { formatSecurity } from '../../static/securityStatus';
import type { SolarSystem } from '../../static/systems';

export interface PlaceLabel {
  label: string;
  detail: string;
  /** lower-case text the search matches: the name, its system and region */
  searchText: string;
  /** the system the place is in, when known */
  systemId: number | null;
}

export interface PlaceNames {
  stations: ReadonlyMap<number, StationInfo>;
  /** true once the station lookups of this visit have answered */
  stationsSettled: boolean;
  system: (systemId: number) => SolarSystem | undefined;
  regionName: (regionId: number) => string | undefined;
}

export const UNRESOLVED_LABEL = 'Unresolved location';
const counts = new Intl.NumberFormat('en-US');
const grouped = (id: number | null) => (id === null ? 'unknown' : counts.format(id));

const ROMAN: Record<string, number> = { I: 1, V: 5, X: 10, L: 50, C: 100 };

function fromRoman(text: string): number {
  let value = 0;
  for (let at = 0; at < text.length; at += 1) {
    const digit = ROMAN[text[at]];
    const next = ROMAN[text[at + 1]] ?? 0;
    value += digit < next ? -digit : digit;
  }
  return value;
}

/**
 * The short name players use for an NPC station: "Jita IV - Moon 4 - …" is
 * "Jita 4-4", "Amarr VIII (Oris) - …" is "Amarr 8".
 */
export function stationShortName(name: string): string | undefined {
  const match = /^(.+?) ([IVXLC]+)(?: \([^)]*\))?(?: - Moon (\d+))? - /.exec(name);
  if (!match) return undefined;
  const planet = fromRoman(match[2]);
  return match[3] ? `${match[1]} ${planet}-${match[3]}` : `${match[1]} ${planet}`;
}

function systemWords(system: SolarSystem | undefined, names: PlaceNames): string[] {
  if (!system) return [];
  const region = names.regionName(system.regionId);
  return region ? [system.name, region] : [system.name];
}

function labelled(label: string, detail: string, words: string[], systemId: number | null): PlaceLabel {
  return { label, detail, searchText: [label, ...words].join(' ').toLowerCase(), systemId };
}

export function placeLabel(place: AssetPlace, names: PlaceNames): PlaceLabel {
  switch (place.kind) {
    case 'station': {
      const station = place.id === null ? undefined : names.stations.get(place.id);
      if (station) {
        const system = station.systemId === null ? undefined : names.system(station.systemId);
        const words = systemWords(system, names);
        const short = stationShortName(station.name);
        return labelled(station.name, [...words, 'CCP ESI station'].join(' · '), short ? [...words, short] : words, system?.id ?? null);
      }
      const label = `Station ${grouped(place.id)}`;
      return names.stationsSettled
        ? labelled(
            label,
            `${UNRESOLVED_LABEL} · ORVELLA could not read this station's name from CCP ESI; it asks again on your next visit.`,
            [],
            null,
          )
        : labelled(label, 'Reading the station name from CCP ESI…', [], null);
    }
    case 'solar_system': {
      const system = place.id === null ? undefined : names.system(place.id);
      if (system) {
        const words = systemWords(system, names);
        return labelled(system.name, [...words.slice(1), `${formatSecurity(system.security)} security`, 'in space'].join(' · '), words.slice(1), system.id);
      }
      return labelled(
        `System ${grouped(place.id)}`,
        `${UNRESOLVED_LABEL} · this system is not in ORVELLA's star map, which carries known space only.`,
        [],
        null,
      );
    }
    case 'structure': {
      const system = place.systemId === null ? undefined : names.system(place.systemId);
      const scope = "its own name needs a sign-in permission ORVELLA does not ask for";
      if (system) {
        const words = systemWords(system, names);
        return labelled(
          `Structure ${grouped(place.id)} in ${system.name}`,
          [...words.slice(1), 'player structure', scope].join(' · '),
          words,
          system.id,
        );
      }
      return labelled(
        'Player structure',
        `Structure ${grouped(place.id)} · ${scope}, and the asset list does not say which system it is in.`,
        [grouped(place.id)],
        null,
      );
    }
    case 'unresolved':
    default:
      return labelled(UNRESOLVED_LABEL, unresolvedSentence(place), [], null);
  }
}

function unresolvedSentence(place: AssetPlace): string {
  switch (place.reason) {
    case 'holder-missing':
      return `Item ${grouped(place.id)} holds these items, but it is not in this pilot's asset list, so ORVELLA cannot tell where it is.`;
    case 'loop':
      return "These items hold one another in a circle in the pilot's asset list, so ORVELLA cannot tell where they are.";
    default:
      return place.locationType
        ? `The asset list places these items in a location of type "${place.locationType}" (${grouped(place.id)}), which ORVELLA cannot name.`
        : 'The asset list gives these items no location ORVELLA can name.';
  }
}
