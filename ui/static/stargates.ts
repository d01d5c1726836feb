// Stargate connections from the SDE: one [from, to] pair per direction, in the
// export's order (that order decides which of several equal routes is chosen).
import stargatesData from './data/stargates.json';

export type StargateLink = readonly [from: number, to: number];

const flat = stargatesData;

const links: readonly StargateLink[] = (() => {
  const out: StargateLink[] = new Array(flat.length / 2);
  for (let i = 0; i < out.length; i += 1) {
    out[i] = Object.freeze([flat[2 * i], flat[2 * i + 1]] as const);
  }
  return Object.freeze(out);
})();

/** The whole link table in export order. */
export function allStargateLinks(): readonly StargateLink[] {
  return links;
}
