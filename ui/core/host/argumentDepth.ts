// The host refuses arguments nested more than 64 levels deep, the call
// ({cmd, args}) being the first level (bridge/bounded_json.h). Far deeper ones
// never reach it at all: WebKit fails to carry a message nested some ten
// thousand levels deep and leaves its promise unanswered, or takes the page
// down. So the page refuses them itself, in the host's words.

/** Levels the arguments may have below the call itself. */
export const MAX_ARGUMENT_LEVELS = 63;

/** The host's sentence for arguments nested too deeply. */
export function tooDeeplyNestedText(cmd: string): string {
  return `invalid args for command \`${cmd}\`: the arguments are nested more than ${MAX_ARGUMENT_LEVELS + 1} levels deep.`;
}

/**
 * True when `value` holds objects or arrays more than `levels` deep. Walks one
 * level at a time, each object once per level, so shared parts cost no more
 * than their number and a cycle counts as too deep.
 */
export function nestedDeeperThan(value: unknown, levels: number): boolean {
  let level = new Set<object>();
  if (typeof value === 'object' && value !== null) level.add(value);
  for (let depth = 1; level.size > 0; depth += 1) {
    if (depth > levels) return true;
    const next = new Set<object>();
    for (const container of level) {
      for (const member of Object.values(container)) {
        if (typeof member === 'object' && member !== null) next.add(member);
      }
    }
    level = next;
  }
  return false;
}
