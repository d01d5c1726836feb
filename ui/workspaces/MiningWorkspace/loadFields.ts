// The four number fields of a mining run as typed: each takes a plain decimal
// number within a range that makes sense for what it means. Anything else
// (letters, exponents, signs, figures too large to mean anything) gets a
// sentence naming the field, so no estimate is built from it and nothing on
// screen turns into NaN, Infinity or a 300-digit figure.
import type { ResourceKind } from '../../static/resources';

export interface LoadParameters {
  /** m³ */
  holdCapacity: number;
  /** units of the resource per cycle */
  yieldPerCycle: number;
  cycleSeconds: number;
  /** units */
  quantity: number;
}

export type LoadField = keyof LoadParameters;
export type LoadFieldTexts = Record<LoadField, string>;

interface FieldRange {
  /** how the field is named in its sentence */
  name: string;
  min: number;
  max: number;
  unit: string;
}

// Far above any real hold, laser, cycle or order, far below where figures stop reading as figures.
export const LOAD_FIELD_RANGES: Readonly<Record<LoadField, FieldRange>> = Object.freeze({
  holdCapacity: { name: 'hold size', min: 0, max: 10_000_000, unit: 'm³' },
  yieldPerCycle: { name: 'yield', min: 0, max: 1_000_000, unit: 'units per cycle' },
  cycleSeconds: { name: 'cycle time', min: 1, max: 3_600, unit: 'seconds' },
  quantity: { name: 'quantity', min: 0, max: 1_000_000_000, unit: 'units' },
});

export const LOAD_FIELDS: readonly LoadField[] = ['holdCapacity', 'yieldPerCycle', 'cycleSeconds', 'quantity'];

const grouped = new Intl.NumberFormat('en-US');

/** "0 to 10,000,000 m³": the range a field accepts, shown under it. */
export function fieldRangeText(field: LoadField): string {
  const range = LOAD_FIELD_RANGES[field];
  return `${grouped.format(range.min)} to ${grouped.format(range.max)} ${range.unit}`;
}

/** The sentence for a field whose text cannot be used. */
export function fieldProblem(field: LoadField): string {
  return `Enter the ${LOAD_FIELD_RANGES[field].name} as a number from ${fieldRangeText(field)}.`;
}

// Digits with an optional decimal point: no sign, no exponent, no grouping.
const PLAIN_DECIMAL = /^(\d+(\.\d*)?|\.\d+)$/;

/** The number a field's text holds, or undefined when it cannot be used. An empty field reads 0. */
export function readLoadField(field: LoadField, text: string): number | undefined {
  const trimmed = text.trim();
  if (trimmed === '') return 0 >= LOAD_FIELD_RANGES[field].min ? 0 : undefined;
  if (!PLAIN_DECIMAL.test(trimmed)) return undefined;
  const value = Number(trimmed);
  const range = LOAD_FIELD_RANGES[field];
  return Number.isFinite(value) && value >= range.min && value <= range.max ? value : undefined;
}

/** True when every value lies in its field's range. */
export function parametersInRange(parameters: LoadParameters): boolean {
  return LOAD_FIELDS.every((field) => {
    const value = parameters[field];
    const range = LOAD_FIELD_RANGES[field];
    return Number.isFinite(value) && value >= range.min && value <= range.max;
  });
}

export interface ReadLoadFields {
  /** all four values, only when every field can be used */
  parameters: LoadParameters | undefined;
  /** a sentence for each field that cannot be used */
  problems: Partial<Record<LoadField, string>>;
}

export function readLoadFields(texts: LoadFieldTexts): ReadLoadFields {
  const problems: Partial<Record<LoadField, string>> = {};
  const values: Partial<LoadParameters> = {};
  for (const field of LOAD_FIELDS) {
    const value = readLoadField(field, texts[field]);
    if (value === undefined) problems[field] = fieldProblem(field);
    else values[field] = value;
  }
  return { parameters: Object.keys(problems).length === 0 ? (values as LoadParameters) : undefined, problems };
}

/**
 * The yield each class starts with, in units of that resource per cycle: a
 * laser's ore, one block of ice from a harvester, a harvester's gas. Each class
 * keeps its own yield, so switching to ICE never reads an ore yield as ice blocks.
 */
export const INITIAL_YIELDS: Readonly<Record<ResourceKind, string>> = Object.freeze({ ORE: '145', ICE: '1', GAS: '10' });
