import { memo, useDeferredValue, useMemo } from 'react';
import { LogNotice } from '../../shell/logs/LogNotice';
import {
  ALL_GROUPS,
  ALL_SYSTEMS,
  filterSignatures,
  loggedSystems,
  STALE_ONLY,
  staleCount,
  type SignatureFilter,
} from './explorationRules';
import { SIGNATURE_GROUPS, type SignatureRecord } from './signatureRecord';
import { SignatureList } from './SignatureList';
import { countText } from '../../shell/countText';

interface SignatureLogProps {
  log: readonly SignatureRecord[];
  filter: SignatureFilter;
  now: number;
  editing?: string;
  notice?: string;
  onFilter: (filter: SignatureFilter) => void;
  onEdit: (record: SignatureRecord) => void;
  onDelete: (record: SignatureRecord) => void;
  onDeleteSystem: (systemKey: string, name: string) => void;
}

/** The log card: its count, stale count, filter, the system's DELETE ALL and the rows. */
export const SignatureLog = memo(function SignatureLog(props: SignatureLogProps) {
  const { log, filter, now, editing, notice, onFilter, onEdit, onDelete, onDeleteSystem } = props;
  const systems = useMemo(() => loggedSystems(log), [log]);
  const stale = useMemo(() => staleCount(log, now), [log, now]);
  // The field shows each keystroke at once; the rows follow when the filter has run.
  const listed = useDeferredValue(filter);
  const shown = useMemo(() => filterSignatures(log, listed, now), [log, listed, now]);
  const chosenSystem = systems.find((system) => system.key === filter.system);
  return (
    <section className="logbook-card" aria-labelledby="signature-log-heading">
      <p className="eyebrow">LOCAL SIGNATURE LOG</p>
      <h2 id="signature-log-heading">{countText(log.length, 'signature', 'signatures')}</h2>
      <LogNotice message={notice} tone="error" />
      {log.length > 0 ? (
        <>
          <div className="log-filter three">
            <input
              type="search"
              aria-label="FILTER SIGNATURES"
              placeholder="Filter by ID, site, system or notes"
              value={filter.text}
              onChange={(event) => onFilter({ ...filter, text: event.target.value })}
            />
            <select aria-label="FILTER GROUP" value={filter.group} onChange={(event) => onFilter({ ...filter, group: event.target.value })}>
              {[ALL_GROUPS, ...SIGNATURE_GROUPS, STALE_ONLY].map((group) => (
                <option key={group}>{group}</option>
              ))}
            </select>
            <select aria-label="FILTER SYSTEM" value={filter.system} onChange={(event) => onFilter({ ...filter, system: event.target.value })}>
              <option value={ALL_SYSTEMS}>{ALL_SYSTEMS}</option>
              {systems.map((system) => (
                <option key={system.key} value={system.key}>
                  {system.name} ({system.count.toLocaleString()})
                </option>
              ))}
            </select>
          </div>
          <div className="log-list-tools">
            <span>
              {stale === 0
                ? 'None older than 3 days.'
                : `${stale.toLocaleString()} older than 3 days, marked STALE: the site may have despawned.`}
            </span>
            {chosenSystem ? (
              <button type="button" className="outline-action danger" onClick={() => onDeleteSystem(chosenSystem.key, chosenSystem.name)}>
                DELETE ALL {chosenSystem.count.toLocaleString()} IN {chosenSystem.name.toUpperCase()}
              </button>
            ) : null}
          </div>
        </>
      ) : null}
      {log.length > 0 && shown.length === 0 ? <p className="log-muted">No signatures match this filter.</p> : null}
      <SignatureList signatures={shown} now={now} editing={editing} onEdit={onEdit} onDelete={onDelete} />
    </section>
  );
});
