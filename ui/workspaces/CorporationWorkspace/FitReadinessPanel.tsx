import { TrainingTime } from '../../shell/TrainingTime';
import { skillLevelsText } from '../../static/eligibility';
import { unresolvedSentence, type FitReadiness } from './savedFitRules';

const DETERMINISTIC = 'Skill readiness is deterministic. This does not simulate fitting legality or performance.';

interface FitReadinessPanelProps {
  readiness?: FitReadiness;
  /** Set when skills or catalogue could not be loaded: shown instead of a checking line that never ends. */
  unavailable?: string;
}

export function FitReadinessPanel({ readiness, unavailable }: FitReadinessPanelProps) {
  if (!readiness) {
    return (
      <div className={unavailable ? 'saved-fit-readiness unavailable' : 'saved-fit-readiness'} aria-busy={!unavailable}>
        {unavailable ? (
          <>
            <p className="eyebrow">READINESS / UNAVAILABLE</p>
            <p>{unavailable}</p>
          </>
        ) : (
          <p>Checking live skills against CCP static hull/module requirements…</p>
        )}
      </div>
    );
  }
  return (
    <div className={`saved-fit-readiness ${readiness.ready ? 'ready' : 'missing'}`}>
      <p className="eyebrow">READINESS / {readiness.status}</p>
      {readiness.ready ? (
        <>
          <strong>READY FOR KNOWN REQUIREMENTS</strong>
          <p>Your live skills meet the hull and every resolved module/rig requirement.</p>
        </>
      ) : (
        <>
          <strong>MISSING SKILLS</strong>
          <p className="saved-fit-missing">{skillLevelsText(readiness.missing)}</p>
          <TrainingTime requirements={readiness.requirements} training={readiness.training} />
        </>
      )}
      {readiness.unresolvedCount > 0 ? <p>{unresolvedSentence(readiness.unresolvedCount)}</p> : null}
      <p className="corp-muted">{DETERMINISTIC}</p>
    </div>
  );
}
