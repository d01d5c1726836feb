import { useState } from 'react';
import { loadTrainingSnapshot, type TrainingSnapshot } from '../../core/esi/characterSync';
import type { PilotConnection } from '../../core/session/pilotStore';
import { useActivePilotOnce } from '../../shell/activePilot';
import { DataBadge } from '../../shell/DataBadge';
import { PageHeader } from '../../shell/PageHeader';
import { pilotInitials, PilotPortrait } from '../../shell/PilotPortrait';
import { RefreshFailedNote } from '../../shell/RefreshFailedNote';
import { useKeyedRepeatingRead } from '../../shell/useRepeatingRead';
import { namedSkill } from '../../static/eligibility';
import { loadCharacterIdentity, type CharacterIdentity } from '../../core/esi/characterIdentity';
import {
  affiliationText,
  currentlyTraining,
  headerStatus,
  queueEndsAt,
  readableQueue,
  refreshErrorMessage,
  topSkills,
  totalSkillPointsText,
  trainingEyebrow,
} from './characterRecord';
import { AttributesPanel } from './AttributesPanel';
import { SkillSheet } from './SkillSheet';
import { TrainingQueue } from './TrainingQueue';
import './characters.css';

const EYEBROW = 'CAPSULEER RECORDS';

const dateTime = (time: number) => new Date(time).toLocaleString();
// Short enough for a summary figure.
const shortDateTime = (time: number) => new Date(time).toLocaleString(undefined, { dateStyle: 'short', timeStyle: 'short' });
const shortDateTimeOf = (iso: string) => {
  const time = Date.parse(iso);
  return Number.isFinite(time) ? shortDateTime(time) : iso;
};

export function CharactersWorkspace() {
  const pilot = useActivePilotOnce();
  if (!pilot) {
    return (
      <div className="dashboard characters-workspace">
        <PageHeader
          eyebrow={EYEBROW}
          title="CHARACTERS"
          description="Connect an EVE character before ORVELLA can display authorized records."
          badge={<DataBadge status="UNAVAILABLE" />}
        />
        <section className="state-panel">
          <h2>No character connected</h2>
          <p>Character identity, skills, queue, and assets stay unavailable until CCP authorization is complete.</p>
        </section>
      </div>
    );
  }
  return <PilotRecord pilot={pilot} />;
}

function PilotRecord({ pilot }: { pilot: PilotConnection }) {
  const [training, setTraining] = useState<TrainingSnapshot | undefined>(undefined);
  const [identity, setIdentity] = useState<CharacterIdentity | undefined>(undefined);
  const [error, setError] = useState<string | null>(null);

  // Training first, then identity; a newer run's answers win over an older one's.
  useKeyedRepeatingRead(
    pilot.characterId,
    async (characterId, isCurrent) => {
      setError(null);
      try {
        const snapshot = await loadTrainingSnapshot(characterId);
        if (isCurrent()) setTraining(snapshot);
      } catch (failure) {
        if (isCurrent()) setError(refreshErrorMessage(failure));
      }
      if (!isCurrent()) return undefined;
      try {
        return await loadCharacterIdentity(characterId);
      } catch {
        return undefined;
      }
    },
    setIdentity,
    () => setIdentity(undefined),
  );

  const name = identity?.characterName ?? pilot.characterName;

  return (
    <div className="dashboard characters-workspace">
      <PageHeader
        eyebrow={EYEBROW}
        title="CHARACTERS"
        description="Active secure CCP-connected character. Additional authorized characters can be managed in Settings."
        badge={<DataBadge status={headerStatus(training, identity)} />}
      />
      <section className="panel live-character-hero" aria-label="Character identity">
        <div className="character-portrait">
          {identity ? (
            <PilotPortrait characterId={identity.characterId} characterName={identity.characterName} />
          ) : (
            <span className="pilot-portrait fallback" role="img" aria-label={`${name} initials`}>
              {pilotInitials(name)}
            </span>
          )}
        </div>
        <div className="character-identity-text">
          <p className="eyebrow">CCP CONNECTED CHARACTER</p>
          <h2>{name}</h2>
          {identity ? (
            <p className="character-affiliation">{affiliationText(identity)}</p>
          ) : (
            <p>Identity details are unavailable. Training information refreshes automatically every five minutes while this page is open.</p>
          )}
        </div>
      </section>
      {error !== null ? (
        <section className="state-panel error" role="alert">
          <span className="state-mark" aria-hidden="true">
            !
          </span>
          <h2>Live EVE data unavailable</h2>
          <p>{error}</p>
        </section>
      ) : training ? (
        <TrainingPanels training={training} />
      ) : (
        <section className="state-panel" aria-busy="true">
          <p>Loading approved skills and training queue from CCP…</p>
        </section>
      )}
    </div>
  );
}

function TrainingPanels({ training }: { training: TrainingSnapshot }) {
  const queue = readableQueue(training);
  const inTraining = currentlyTraining(queue, Date.now());
  const endsAt = queueEndsAt(queue);
  const skills = topSkills(training);
  return (
    <>
      <RefreshFailedNote reads={[training]} />
      <div className="character-summary">
        <Figure label="TOTAL SKILL POINTS" value={totalSkillPointsText(training)} />
        <Figure label="SKILLS IN QUEUE" value={String(queue.length)} />
        <Figure label="LAST UPDATED" value={shortDateTimeOf(training.fetchedAt)} />
        {endsAt !== undefined ? <Figure label="QUEUE ENDS" value={shortDateTime(endsAt)} /> : null}
      </div>
      {inTraining ? (
        <section className="panel character-training" aria-label="Currently training">
          <p className="eyebrow">{trainingEyebrow(training)}</p>
          <h2>{namedSkill(inTraining.skill_id)}</h2>
          <p>
            Training to level {inTraining.finished_level}
            {typeof inTraining.finish_date === 'string' && Number.isFinite(Date.parse(inTraining.finish_date))
              ? ` · finishes ${dateTime(Date.parse(inTraining.finish_date))}`
              : ''}
          </p>
        </section>
      ) : null}
      <section className="panel character-skills" aria-labelledby="character-skills-heading">
        <div className="character-skills-head">
          <div>
            <p className="eyebrow">CCP ESI · {training.status} · CCP SDE NAMES</p>
            <h2 id="character-skills-heading">Trained skills</h2>
          </div>
          <span className="character-skills-badge">TOP {skills.length} BY LEVEL</span>
        </div>
        <ol className="character-skill-list">
          {skills.map((skill, index) => (
            <li key={`${skill.name}-${index}`} className="character-skill">
              <span className="character-skill-name">{skill.name}</span>
              <span className="character-skill-level">LEVEL {skill.level}</span>
              <span className="character-skill-bar" aria-hidden="true">
                <span style={{ width: `${Math.max(0, Math.min(5, skill.level)) * 20}%` }} />
              </span>
            </li>
          ))}
        </ol>
      </section>
      <div className="character-sheet-row">
        <TrainingQueue queue={queue} status={training.status} endsAt={endsAt} />
        <AttributesPanel attributes={training.attributes} queue={queue} />
      </div>
      <SkillSheet skills={Array.isArray(training.skills?.skills) ? training.skills.skills : []} status={training.status} />
    </>
  );
}

function Figure({ label, value }: { label: string; value: string }) {
  return (
    <div className="panel character-figure">
      <span>{label}</span>
      <strong>{value}</strong>
    </div>
  );
}
