// Region names from the SDE, for every region a known-space system lies in.
import regionsData from './data/regions.json';

const names = new Map<number, string>(regionsData.map(([id, name]) => [id, name]));

/** The region's name, or undefined for an ID no system of the table carries. */
export function regionName(regionId: number): string | undefined {
  return names.get(regionId);
}
