/**
 * All generated tables, keyed by output file name; `readFile(name)` reads one SDE file as text,
 * `readDogmaFile(name)` one of the dogma package's fsd files.
 */
export function buildTables(
  readFile: (file: string) => string,
  readDogmaFile: (file: string) => string,
): Record<string, string>;
export function compareNames(a: string, b: string): number;
export function plainDescription(text: string | null | undefined): string;
