// The whole training queue, each entry with its finish time, and the queue's
// end. Long queues (ESI allows 150 entries) show their first entries until asked.
import { useState } from 'react';
import type { EsiSkillQueueEntry } from '../../core/esi/characterSync';
import { queueLines, type QueueState } from './skillSheet';

const FIRST_SHOWN = 12;
const dateTime = (time: number) => new Date(time).toLocaleString(undefined, { dateStyle: 'medium', timeStyle: 'short' });
const STATE_TEXT: Record<QueueState, string> = {
  FINISHED: 'FINISHED',
  TRAINING: 'TRAINING',
  QUEUED: 'QUEUED',
  PAUSED: 'PAUSED',
};

interface TrainingQueueProps {
  queue: readonly EsiSkillQueueEntry[];
  status: string;
  endsAt: number | undefined;
}

export function TrainingQueue({ queue, status, endsAt }: TrainingQueueProps) {
  const [showAll, setShowAll] = useState(false);
  const lines = queueLines(queue, Date.now());
  const shown = showAll ? lines : lines.slice(0, FIRST_SHOWN);
  return (
    <section className="panel character-queue" aria-labelledby="character-queue-heading">
      <p className="eyebrow">CCP ESI · {status}</p>
      <h2 id="character-queue-heading">Training queue</h2>
      {lines.length === 0 ? (
        <p className="character-muted">The training queue is empty.</p>
      ) : (
        <>
          <ol className="character-queue-list">
            {shown.map((line) => (
              <li key={`${line.position}-${line.skillId}-${line.level}`} className={`queue-${line.state.toLowerCase()}`}>
                <span className="queue-skill">
                  {line.name} {line.level}
                </span>
                <span className="queue-state">{STATE_TEXT[line.state]}</span>
                <span className="queue-finish">{line.finishesAt === undefined ? 'no finish time' : dateTime(line.finishesAt)}</span>
              </li>
            ))}
          </ol>
          {lines.length > shown.length ? (
            <button type="button" className="outline-action" onClick={() => setShowAll(true)}>
              SHOW ALL {lines.length} ENTRIES
            </button>
          ) : null}
          <p className="character-queue-end">
            {endsAt === undefined ? 'The queue is paused: CCP gives no finish time.' : `Queue ends ${dateTime(endsAt)}.`}
          </p>
        </>
      )}
    </section>
  );
}
