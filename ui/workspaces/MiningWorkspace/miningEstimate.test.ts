import { describe, expect, it } from 'vitest';
import { allResources } from '../../static/resources';
import { wholeUnitsIn } from './exactDecimal';
import { fieldProblem, INITIAL_YIELDS, readLoadField, readLoadFields, type LoadParameters } from './loadFields';
import { estimateMiningRun } from './miningEstimate';
import { formatDuration, formatMoney, formatVolume } from './miningFormat';
import { chooseResource, choiceForKind, resolveChoice } from './resourceChoice';

const INITIAL: LoadParameters = { holdCapacity: 12000, yieldPerCycle: 145, cycleSeconds: 60, quantity: 10000 };
const VELDSPAR = { volume: 0.1 };
const ICE = { volume: 1000 };
const P = 11.8;

describe('estimateMiningRun', () => {
  it.each([
    ['initial inputs against Veldspar', INITIAL, VELDSPAR, { unitsPerHold: 120000, holdValue: 120000 * P, iskPerHour: 8700 * P, timeToFillSeconds: 49655.17, quantityValue: 10000 * P }],
    ['yield 0: no hourly value, no fill time', { ...INITIAL, yieldPerCycle: 0 }, VELDSPAR, { unitsPerHold: 120000, iskPerHour: 0, timeToFillSeconds: 0 }],
    ['a hold smaller than one ice block', { ...INITIAL, holdCapacity: 500 }, ICE, { unitsPerHold: 0, holdValue: 0 }],
    ['Batch Compressed Arkonor, 27,500 m³', { ...INITIAL, holdCapacity: 27500 }, { volume: 8.8 }, { unitsPerHold: 3125 }],
    ['66 m³ of 4.4-m³ Bistot', { ...INITIAL, holdCapacity: 66 }, { volume: 4.4 }, { unitsPerHold: 15 }],
    ['an empty hold', { ...INITIAL, holdCapacity: 0 }, VELDSPAR, { unitsPerHold: 0, timeToFillSeconds: 0 }],
  ])('%s', (_name, input, ore, expected) => {
    const estimate = estimateMiningRun(input, ore, P);
    expect(estimate).toBeDefined();
    for (const [field, value] of Object.entries(expected)) {
      expect(estimate?.[field as keyof typeof expected]).toBeCloseTo(value, 1);
    }
  });

  it('estimates nothing without a buy price', () => {
    expect(estimateMiningRun(INITIAL, VELDSPAR, null)).toBeUndefined();
    expect(estimateMiningRun(INITIAL, VELDSPAR, undefined)).toBeUndefined();
  });

  it.each([
    [{ ...INITIAL, cycleSeconds: 0 }],
    [{ ...INITIAL, cycleSeconds: -60 }],
    [{ ...INITIAL, holdCapacity: -1 }],
    [{ ...INITIAL, holdCapacity: 1e308 }],
    [{ ...INITIAL, yieldPerCycle: 1e300 }],
    [{ ...INITIAL, quantity: Number.NaN }],
  ])('estimates nothing from values outside their fields: %o', (input) => {
    expect(estimateMiningRun(input, VELDSPAR, P)).toBeUndefined();
  });

  it('counts whole units on the typed decimals', () => {
    expect(Math.floor(27500 / 8.8)).toBe(3124); // the float trap itself
    expect(wholeUnitsIn(27500, 8.8)).toBe(3125);
    expect(wholeUnitsIn(66, 4.4)).toBe(15);
    expect(wholeUnitsIn(27499.99, 8.8)).toBe(3124);
    expect(wholeUnitsIn(1e21, 0.1)).toBe(1e22);
    expect(wholeUnitsIn(1e-7, 1e-8)).toBe(10);
    expect(wholeUnitsIn(5, 0)).toBe(0);
  });
});

describe('load fields', () => {
  it.each([
    ['holdCapacity', '12000', 12000],
    ['holdCapacity', ' 27500.5 ', 27500.5],
    ['holdCapacity', '.5', 0.5],
    ['holdCapacity', '', 0],
    ['holdCapacity', '10000000', 10_000_000],
    ['holdCapacity', '10000001', undefined],
    ['holdCapacity', '1e308', undefined],
    ['holdCapacity', 'abc', undefined],
    ['holdCapacity', '-1', undefined],
    ['quantity', '12e', undefined],
    ['quantity', '1e400', undefined],
    ['quantity', 'Infinity', undefined],
    ['quantity', '1,000', undefined],
    ['quantity', '0x10', undefined],
    ['yieldPerCycle', '1e300', undefined],
    ['yieldPerCycle', '0', 0],
    ['cycleSeconds', '0', undefined],
    ['cycleSeconds', '', undefined],
    ['cycleSeconds', '3600', 3600],
    ['cycleSeconds', '3600.1', undefined],
  ] as const)('%s "%s" reads %s', (field, text, value) => {
    expect(readLoadField(field, text)).toBe(value);
  });

  it('names each field it cannot use, with the range it accepts, and gives no parameters', () => {
    const read = readLoadFields({ holdCapacity: 'abc', yieldPerCycle: '145', cycleSeconds: '0', quantity: '1e400' });
    expect(read.parameters).toBeUndefined();
    expect(read.problems).toEqual({
      holdCapacity: 'Enter the hold size as a number from 0 to 10,000,000 m³.',
      cycleSeconds: 'Enter the cycle time as a number from 1 to 3,600 seconds.',
      quantity: 'Enter the quantity as a number from 0 to 1,000,000,000 units.',
    });
    expect(fieldProblem('yieldPerCycle')).toBe('Enter the yield as a number from 0 to 1,000,000 units per cycle.');
    expect(readLoadFields({ holdCapacity: '12000', yieldPerCycle: '145', cycleSeconds: '60', quantity: '' })).toEqual({
      parameters: { holdCapacity: 12000, yieldPerCycle: 145, cycleSeconds: 60, quantity: 0 },
      problems: {},
    });
  });

  it('starts ice at one block per cycle, not the ore yield', () => {
    expect(INITIAL_YIELDS.ORE).toBe('145');
    expect(INITIAL_YIELDS.ICE).toBe('1');
  });
});

describe('mining texts', () => {
  it.each([
    [3725, '62m 5s'],
    [49655.17, '827m 35s'],
    [0, '0m 0s'],
    [59.6, '1m 0s'],
  ])('duration of %d s reads %s', (seconds, text) => {
    expect(formatDuration(seconds)).toBe(text);
  });

  it.each([
    [1416000, '1.4M ISK'],
    [2_450_000_000, '2.5B ISK'],
    [950, '950 ISK'],
    [0, '0 ISK'],
    [null, 'UNAVAILABLE'],
    [Number.POSITIVE_INFINITY, 'UNAVAILABLE'],
  ])('money %s reads %s', (value, text) => {
    expect(formatMoney(value)).toBe(text);
  });

  it('shows a volume without float noise', () => {
    expect(formatVolume(145 * 0.1)).toBe('14.5');
  });
});

describe('resource choice', () => {
  const table = allResources();

  it.each([
    ['ICE', 'Azure Ice', 'Blue Ice'],
    ['GAS', 'Amber Cytoserocin', 'Amber Mykoserocin'],
  ] as const)('switching to %s selects %s and compares with %s', (kind, first, second) => {
    const { resource, compared } = resolveChoice(table, choiceForKind(table, kind));
    expect(resource?.name).toBe(first);
    expect(compared?.name).toBe(second);
  });

  it('choosing the compared row as resource moves the comparison to the first other row', () => {
    const start = { kind: 'ORE' as const, resourceId: 'ore-1230', comparedId: 'ore-1228' };
    const next = chooseResource(table, start, 'ore-1228');
    const resolved = resolveChoice(table, next);
    expect(resolved.resource?.name).toBe('Scordite');
    expect(resolved.compared?.id).toBe(resolved.comparable[0].id);
    expect(resolved.comparable.some((row) => row.id === 'ore-1228')).toBe(false);
  });

  it('keeps Batch Compressed ores as rows of their own', () => {
    const ores = resolveChoice(table, choiceForKind(table, 'ORE')).comparable;
    expect(ores.find((row) => row.name === 'Batch Compressed Arkonor')?.volume).toBe(8.8);
  });
});
