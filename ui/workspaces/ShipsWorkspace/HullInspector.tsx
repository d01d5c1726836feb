import type { TrainingSnapshot } from '../../core/esi/characterSync';
import type { PilotConnection } from '../../core/session/pilotStore';
import type { SavedFitting } from '../../core/esi/savedFittings';
import { DataBadge } from '../../shell/DataBadge';
import type { StoredPilotSkills } from '../../shell/otherPilotsStoredSkills';
import { TrainingTime } from '../../shell/TrainingTime';
import { TypeImage, typeImageFallbackText } from '../../shell/TypeImage';
import { namedSkill, type EligibilityResult, type NamedSkillLevel } from '../../static/eligibility';
import { pilotsByTrainingTime } from '../../static/pilotTrainingOrder';
import type { ShipHull } from '../../static/ships';
import { OMEGA_NOTE } from '../../static/trainingText';
import { comparisonRows, fitSummary, hullFactLine, readinessTag, verdictLine, type SavedFitsState } from './shipRules';

interface HullInspectorProps {
  hull: ShipHull;
  pilot: PilotConnection | null;
  trained: readonly NamedSkillLevel[] | undefined;
  training: TrainingSnapshot | undefined;
  verdict: EligibilityResult | undefined;
  skillsLoading: boolean;
  savedFits: SavedFitsState;
  compared: readonly ShipHull[];
  otherPilots: readonly StoredPilotSkills[];
  onOpenFit: (fit: SavedFitting) => void;
}

function formatStoredTime(iso: string | undefined): string | undefined {
  if (!iso) return undefined;
  const time = Date.parse(iso);
  if (!Number.isFinite(time)) return undefined;
  return new Date(time).toLocaleString(undefined, { dateStyle: 'medium', timeStyle: 'short' });
}

export function HullInspector(props: HullInspectorProps) {
  const { hull, pilot, trained, training, verdict, skillsLoading, savedFits, compared, otherPilots, onOpenFit } = props;
  const fetchedAt = new Map(otherPilots.map((other) => [other.pilot.characterId, other.fetchedAt]));
  const otherLines = pilotsByTrainingTime(
    hull.requirements,
    otherPilots.map((other) => ({ characterId: other.pilot.characterId, name: other.pilot.characterName, training: other.training })),
  );
  const headline = readinessTag(hull, verdict, skillsLoading);
  const verdictTone = { 'ship-ready': 'ready', 'ship-missing': 'missing', 'ship-checking': 'checking' }[headline.className];
  return (
    <aside className="hull-inspector panel" aria-label="Selected hull">
      <div className="hull-inspector-head">
        {/* Keyed: a picture that failed for one hull must not hide the next one's. */}
        <TypeImage key={hull.typeId} typeId={hull.typeId} name={hull.name} kind="render" size={512} fallback={typeImageFallbackText(hull.name)} />
        <div>
          <p className="eyebrow">CAN {(pilot?.characterName || 'A CONNECTED CHARACTER').toUpperCase()} FLY THIS?</p>
          <h2>{hull.name}</h2>
          <p className="inspector-subline">{hull.groupName} · official hull record</p>
          <p className="inspector-facts">{hullFactLine(hull)}</p>
          <span className="value-tags">
            <span className="value-tag">PERFORMANCE UNAVAILABLE</span>
            <span className="value-tag">FIT REQUIRED</span>
            <span className="value-tag">REQUIREMENTS: STATIC DATA</span>
          </span>
        </div>
      </div>

      <section className="inspector-block">
        <p className="eyebrow">REQUIREMENTS / CCP SDE</p>
        {hull.requirements.length === 0 ? (
          <p className="inspector-note">No explicit skill requirement is published for this hull.</p>
        ) : (
          <ul className="requirement-list">
            {hull.requirements.map((requirement) => (
              <li key={requirement.skillTypeId}>
                <span>{namedSkill(requirement.skillTypeId)}</span>
                <strong>LEVEL {requirement.level}</strong>
              </li>
            ))}
          </ul>
        )}
      </section>

      <section className={`eligibility-result ${verdictTone}`}>
        <strong>{headline.text}</strong>
        <p>{verdictLine(hull, verdict, pilot, trained, skillsLoading)}</p>
        {verdict && !verdict.ready ? <TrainingTime requirements={hull.requirements} training={training} /> : null}
      </section>

      <section className="inspector-block saved-fits">
        <p className="eyebrow">YOUR SAVED FITS / CCP ESI</p>
        {savedFits.kind === 'fits' ? (
          <ul className="saved-fit-list">
            {savedFits.fits.map((fit) => (
              <li key={fit.fitting_id}>
                <button type="button" className="saved-fit" onClick={() => onOpenFit(fit)}>
                  <strong>{fit.name}</strong>
                  <span>{fitSummary(fit, savedFits.status)}</span>
                </button>
              </li>
            ))}
          </ul>
        ) : (
          <p className="inspector-note">{savedFits.text}</p>
        )}
      </section>

      {otherLines.length > 0 ? (
        <section className="inspector-block other-pilots" aria-label="Other connected pilots">
          <p className="eyebrow">OTHER PILOTS · FASTEST FIRST</p>
          <ul>
            {otherLines.map((line) => {
              const time = formatStoredTime(fetchedAt.get(line.characterId));
              return (
                <li key={line.characterId} title={line.reason}>
                  <span className="other-pilot-name">{line.name}</span>
                  <span className={`ship-readiness ${line.ready ? 'ship-ready' : 'ship-missing'}`}>{line.verdict}</span>
                  {time ? (
                    <span className="other-pilot-source">
                      <DataBadge status="CACHED DATA" />
                      <span>{time}</span>
                    </span>
                  ) : null}
                </li>
              );
            })}
          </ul>
          <p className="inspector-note">
            Times {OMEGA_NOTE}, CALCULATED from each pilot's stored skills and attributes.
          </p>
        </section>
      ) : null}

      {compared.length === 2 ? (
        <section className="inspector-block hull-comparison">
          <p className="eyebrow">SIDE-BY-SIDE · CCP STATIC DATA</p>
          <h3>Hull comparison</h3>
          <table>
            <thead>
              <tr>
                <th scope="col">
                  <span className="visually-hidden">Field</span>
                </th>
                {compared.map((other) => (
                  <th scope="col" key={other.typeId}>
                    {other.name}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {comparisonRows(compared).map((row) => (
                <tr key={row.label}>
                  <th scope="row">{row.label}</th>
                  {row.values.map((value, index) => (
                    <td key={index}>{value}</td>
                  ))}
                </tr>
              ))}
            </tbody>
          </table>
        </section>
      ) : null}
    </aside>
  );
}
