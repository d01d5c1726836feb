// What a mining run is worth, from the load parameters and the best regional
// buy price.
import type { ResourceType } from '../../static/resources';
import { wholeUnitsIn } from './exactDecimal';
import { parametersInRange, type LoadParameters } from './loadFields';

export interface MiningEstimate {
  unitsPerHold: number;
  holdValue: number;
  iskPerHour: number;
  timeToFillSeconds: number;
  quantityValue: number;
}

/**
 * The estimate, or undefined without a unit price (no buy orders) or with
 * inputs outside their fields' ranges (see loadFields).
 */
export function estimateMiningRun(
  input: LoadParameters,
  ore: Pick<ResourceType, 'volume'>,
  unitPrice: number | null | undefined,
): MiningEstimate | undefined {
  if (typeof unitPrice !== 'number' || !Number.isFinite(unitPrice)) return undefined;
  if (!parametersInRange(input)) return undefined;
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
