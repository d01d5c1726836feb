import type { TrainingSnapshot } from '../../core/esi/characterSync';
import type { PilotConnection } from '../../core/session/pilotStore';
import { TrainingTime } from '../../shell/TrainingTime';
import { TypeImage, typeImageFallbackText } from '../../shell/TypeImage';
import type { NamedSkillLevel } from '../../static/eligibility';
import type { ModuleRecord } from '../../static/sdeFittings';
import { ownershipTexts, requirementRows, verdictBlock } from './fittingRules';

interface ModuleInspectorProps {
  row: ModuleRecord;
  pilot: PilotConnection | null;
  trained: readonly NamedSkillLevel[] | undefined;
  training: TrainingSnapshot | undefined;
  owned: number | undefined;
  assetStatus: string | undefined;
}

export function ModuleInspector({ row, pilot, trained, training, owned, assetStatus }: ModuleInspectorProps) {
  const verdict = verdictBlock(row, pilot, trained);
  const ownership = ownershipTexts(owned, assetStatus);
  return (
    <aside className="module-inspector panel" aria-label="Selected item">
      <div className="module-inspector-head">
        <TypeImage key={row.typeId} typeId={row.typeId} name={row.name} kind="icon" fallback={typeImageFallbackText(row.name)} />
        <div>
          <p className="eyebrow">FITTING ITEM / CCP SDE</p>
          <h2>{row.name}</h2>
          <p className="inspector-subline">
            {row.groupName} · TYPE {row.typeId}
          </p>
        </div>
      </div>
      <p className="module-description">{row.description || 'No official description is available for this item.'}</p>
      <section className="inspector-block">
        <p className="eyebrow">REQUIRED SKILLS</p>
        {row.requirements.length === 0 ? (
          <p className="inspector-note">No explicit skill requirement is published for this item.</p>
        ) : (
          <ul className="requirement-list">
            {requirementRows(row, pilot, trained).map((entry) => (
              <li key={entry.name} className={entry.className}>
                <span>{entry.name}</span>
                <strong>{entry.text}</strong>
              </li>
            ))}
          </ul>
        )}
      </section>
      <section className={`eligibility-result fitting-readiness ${verdict.ready ? 'ready' : 'missing'}`}>
        <strong>{verdict.headline}</strong>
        <p>{verdict.line}</p>
        {verdict.missing ? <TrainingTime requirements={row.requirements} training={training} /> : null}
        <div className="ownership-panel">
          <span className="ownership-label">OWNERSHIP</span>
          <strong className="ownership-value">{ownership.value}</strong>
          <span className="ownership-note">{ownership.note}</span>
        </div>
      </section>
    </aside>
  );
}
