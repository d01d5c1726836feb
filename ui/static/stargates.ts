// Stargate connections from the SDE: one [from, to] pair per direction, in the
// export's order (that order decides which of several equal routes is chosen).
import stargatesData from './data/stargates.json';

export type StargateLink = readonly [from: number, to: number];

/** The link table as one flat [from, to, from, to, …] list, for building indexes. */
export function stargateLinkIds(): readonly number[] {
  return stargatesData;
}

let links: readonly StargateLink[] | undefined;

/** The whole link table in export order (built on first use: only the map draws it). */
export function allStargateLinks(): readonly StargateLink[] {
  if (!links) {
    const out: StargateLink[] = new Array(stargatesData.length >> 1);
    for (let i = 0; i < out.length; i += 1) out[i] = [stargatesData[2 * i], stargatesData[2 * i + 1]];
    links = Object.freeze(out);
  }
  return links;
}
