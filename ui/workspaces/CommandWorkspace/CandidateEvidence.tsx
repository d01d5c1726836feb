import type { MarketPriceContext } from '../../core/esi/marketPrices';
import { tradeHubs } from '../../core/esi/marketPrices';
import { minableResources } from '../../static/resources';
import type { StargateRoute } from '../../static/route';
import type { RouteActivitySnapshot } from '../../core/activity/routeRisk';
import type { TrainingSnapshot } from '../../core/esi/characterSync';
import type { SkillRequirement } from '../../static/ships';
import { OMEGA_NOTE } from '../../static/trainingText';
import { TrainingTime } from '../../shell/TrainingTime';
import { journeyLossSentence, journeySentence } from './operationBrief';
import { ACTIVITY_TITLES, type OperationCandidate } from './operationCandidates';
import type { OtherPilotLine } from './otherPilots';

interface CandidateEvidenceProps {
  candidate: OperationCandidate;
  journey: StargateRoute | undefined;
  destinationTyped: boolean;
  activity: RouteActivitySnapshot | undefined;
  resourceId: string;
  onResourceChange: (id: string) => void;
  hubName: string;
  onHubChange: (name: string) => void;
  price: MarketPriceContext | undefined;
  cargo: string;
  onCargoChange: (text: string) => void;
  saveError: string | null;
  onSave: () => void;
  /** Undefined when no other pilot is connected. */
  otherPilots: readonly OtherPilotLine[] | undefined;
  /** The hull's requirements and the active pilot's training, for the time to train. */
  requirements: readonly SkillRequirement[];
  training: TrainingSnapshot | undefined;
}

const priceFormat = new Intl.NumberFormat(undefined, { maximumFractionDigits: 2 });

export function CandidateEvidence(props: CandidateEvidenceProps) {
  const { candidate, journey, activity, price } = props;
  const travel = journey
    ? journeySentence(journey)
    : props.destinationTyped
      ? 'Route unavailable. Check the destination and verified ship location.'
      : 'Travel not planned. You can prepare and save this operation now, then decide where to go.';
  // Without a trip there is no route to read activity for: that is not a failure.
  const losses =
    journey && activity
      ? journeyLossSentence(journey, activity)
      : !journey && !props.destinationTyped
        ? 'Recent route activity: no trip is planned yet.'
        : 'Recent route activity: UNAVAILABLE.';
  return (
    <section className="command-evidence" aria-label="Selected operation evidence">
      <p className="eyebrow">REVIEW YOUR OPTION</p>
      <h2>
        {ACTIVITY_TITLES[candidate.activity]} · {candidate.shipName}
      </h2>
      <p className="command-warning" role="note">
        Preparation needed. Hull eligibility does not verify equipment or activity suitability.
      </p>
      <h3>Why this option?</h3>
      <ul>
        {candidate.reasons.map((reason) => (
          <li key={reason}>{reason}</li>
        ))}
      </ul>
      {candidate.missingSkills.length > 0 && (
        <>
          <h3>Training needed</h3>
          <ul>
            {candidate.missingSkills.map((line) => (
              <li key={line}>{line}</li>
            ))}
          </ul>
          <TrainingTime requirements={props.requirements} training={props.training} />
        </>
      )}
      {props.otherPilots && (
        <>
          <h3>Other connected pilots</h3>
          <ul className="command-other-pilots">
            {props.otherPilots.map((line) => (
              <li key={line.characterId}>
                {line.name} · {line.verdict}
                {line.storedAt ? ` · stored skills from ${new Date(line.storedAt).toLocaleString()}` : ''}
              </li>
            ))}
          </ul>
          <p className="command-caution">Times {OMEGA_NOTE}, CALCULATED from each pilot's stored skills and attributes.</p>
        </>
      )}
      <h3>Travel and recent activity</h3>
      <p>{travel}</p>
      <p>{losses}</p>
      {candidate.activity === 'MINE' && (
        <div className="command-preparation">
          <label>
            Resource to investigate
            <select value={props.resourceId} onChange={(event) => props.onResourceChange(event.target.value)}>
              <option value="">Choose a resource</option>
              {minableResources().map((resource) => (
                <option key={resource.id} value={resource.id}>
                  {resource.name} · {resource.kind}
                </option>
              ))}
            </select>
          </label>
          <label>
            Market region
            <select value={props.hubName} onChange={(event) => props.onHubChange(event.target.value)}>
              {tradeHubs.map((hub) => (
                <option key={hub.name} value={hub.name}>
                  {hub.name}
                </option>
              ))}
            </select>
          </label>
          <p>
            {price && price.highestBuy !== null
              ? `Highest regional buy: ${priceFormat.format(price.highestBuy)} ISK per unit · ${price.status} / CCP ESI. Updated ${new Date(price.updatedAt).toLocaleString()}.`
              : 'Buy-order context: UNAVAILABLE until a resource has a returned order.'}
          </p>
          <p className="command-caution">
            Resource presence and hull compatibility are unverified. Regional orders may be elsewhere and have range/quantity
            limits; this is not a guaranteed sale or income estimate.
          </p>
        </div>
      )}
      {candidate.activity === 'HAUL' && (
        <label className="command-preparation">
          Cargo / purpose · manual
          <textarea
            value={props.cargo}
            placeholder="What do you need to move, and from which station?"
            onChange={(event) => props.onCargoChange(event.target.value)}
          />
        </label>
      )}
      <h3>What needs doing before departure?</h3>
      <ol>
        {candidate.checklist.map((step) => (
          <li key={step}>{step}</li>
        ))}
      </ol>
      <button type="button" className="primary-action" onClick={props.onSave}>
        BUILD THIS PREPARATION PLAN →
      </button>
      {props.saveError && (
        <p className="form-error" role="alert">
          {props.saveError}
        </p>
      )}
    </section>
  );
}
