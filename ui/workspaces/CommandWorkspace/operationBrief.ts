// The sentences COMMAND shows for the selected option and the draft it saves.
import { jumpCount, lowerSecurityCount, routeDestination, routeStart, type StargateRoute } from '../../static/route';
import { findSystemByName } from '../../static/systems';
import type { RouteActivitySnapshot } from '../../core/activity/routeRisk';
import type { OperationCandidate } from './operationCandidates';
import type { OperationDraft, TimeWindow } from '../../shell/operationDraft';
import { countText } from '../../shell/countText';

export const DESTINATION_UNMATCHED = 'Choose a matching system, or clear the destination to decide later.';

/** "<n> jumps from <staging> to <destination>. <k> systems below 0.5 security." (singular for one) */
export function journeySentence(journey: StargateRoute): string {
  const low = lowerSecurityCount(journey.systems);
  return `${countText(jumpCount(journey), 'jump', 'jumps')} from ${routeStart(journey).name} to ${routeDestination(journey).name}. ${countText(low, 'system', 'systems')} below 0.5 security.`;
}

/** Ship and pod losses over the journey's systems; a system absent from the snapshot counts 0. */
export function journeyLossSentence(journey: StargateRoute, activity: RouteActivitySnapshot): string {
  let ships = 0;
  let pods = 0;
  for (const system of journey.systems) {
    const row = activity.kills.get(system.id);
    ships += row?.ship_kills ?? 0;
    pods += row?.pod_kills ?? 0;
  }
  return `${ships} ship losses and ${pods} pod losses in CCP’s route snapshot. Historical context; this does not establish current safety.`;
}

export interface PreparationInputs {
  /** Chosen resource's name, if any (MINE). */
  resourceName?: string;
  /** Typed cargo text (HAUL). */
  cargo: string;
}

export function draftContext(candidate: OperationCandidate, inputs: PreparationInputs): string {
  let activityPart: string;
  if (candidate.activity === 'MINE') {
    activityPart = `Resource target: ${inputs.resourceName ?? 'not selected'} (player choice; presence unverified).`;
  } else if (candidate.activity === 'HAUL') {
    const cargo = inputs.cargo.trim();
    activityPart = `Cargo: ${cargo === '' ? 'not specified' : cargo} (manual).`;
  } else {
    activityPart = 'Search area and live signatures must be verified.';
  }
  return `${candidate.shipName} at ${candidate.location}. ${activityPart} Hull skills: ${candidate.hullReadiness}. Fitted performance and operation readiness remain unverified.`;
}


/**
 * The draft for a candidate, or the sentence to show when the destination text
 * names no system. A blank destination means "decide later".
 */
export function buildOperationDraft(
  characterId: string,
  candidate: OperationCandidate,
  destinationText: string,
  timeWindow: TimeWindow,
  inputs: PreparationInputs,
): { draft: OperationDraft } | { error: string } {
  let destination = '';
  if (destinationText.trim() !== '') {
    const system = findSystemByName(destinationText);
    if (!system) return { error: DESTINATION_UNMATCHED };
    destination = system.name;
  }
  return {
    draft: {
      characterId,
      activity: candidate.activity,
      shipItemId: candidate.shipItemId,
      origin: candidate.stagingSystem ?? '',
      destination,
      timeWindow,
      checklist: [...candidate.checklist],
      context: draftContext(candidate, inputs),
    },
  };
}
