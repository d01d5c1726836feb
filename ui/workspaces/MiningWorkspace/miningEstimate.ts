// What a mining run is worth, from the load parameters and the best regional
// buy price. Inputs that would make the figures meaningless (a cycle time of
// 0, negative amounts) give one sentence naming the field instead of figures.
import type { ResourceType } from '../../static/resources';
import { wholeUnitsIn } from './exactDecimal';

export interface LoadParameters {
  holdCapacity: number;
  /** units of the resource per cycle */
  yieldPerCycle: number;
  cycleSeconds: number;
  quantity: number;
}

export interface MiningEstimate {
  unitsPerHold: number;
  holdValue: number;
  iskPerHour: number;
  timeToFillSeconds: number;
  quantityValue: number;
}

/** The sentence naming the first field to fix, or undefined when all inputs can be used. */
export function loadParameterProblem(input: LoadParameters): string | undefined {
  const usable = (value: number) => Number.isFinite(value) && value >= 0;
  if (!usable(input.holdCapacity)) return 'Enter a hold size of 0 m³ or more.';
  if (!usable(input.yieldPerCycle)) return 'Enter a yield of 0 units per cycle or more.';
  if (!Number.isFinite(input.cycleSeconds) || input.cycleSeconds <= 0) return 'Enter a cycle time above 0 seconds.';
  if (!usable(input.quantity)) return 'Enter a quantity of 0 units or more.';
  return undefined;
}

/**
 * The estimate, or undefined without a unit price (no buy orders) or with
 * inputs that cannot be used (see loadParameterProblem).
 */
export function estimateMiningRun(
  input: LoadParameters,
  ore: Pick<ResourceType, 'volume'>,
  unitPrice: number | null | undefined,
): MiningEstimate | undefined {
  if (typeof unitPrice !== 'number' || !Number.isFinite(unitPrice)) return undefined;
  if (loadParameterProblem(input) !== undefined) return undefined;
  const cyclesPerHour = 3600 / input.cycleSeconds;
  const unitsPerHold = wholeUnitsIn(input.holdCapacity, ore.volume);
  return {
    unitsPerHold,
    holdValue: unitsPerHold * unitPrice,
    iskPerHour: input.yieldPerCycle * cyclesPerHour * unitPrice,
    timeToFillSeconds: input.yieldPerCycle > 0 ? (unitsPerHold / input.yieldPerCycle) * input.cycleSeconds : 0,
    quantityValue: input.quantity * unitPrice,
  };
}
