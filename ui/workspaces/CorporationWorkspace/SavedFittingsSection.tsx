import { useEffect, useMemo, useRef, useState } from 'react';
import { loadTrainingSnapshot } from '../../core/esi/characterSync';
import { loadSavedFittings, type SavedFittingsSnapshot } from '../../core/esi/savedFittings';
import type { PilotConnection } from '../../core/session/pilotStore';
import { copyText } from '../../shell/clipboard';
import { trainedSkillsOf } from '../../shell/trainedSkills';
import { usePeriodicLoad } from '../../shell/useRepeatingRead';
import { useRepeatingRead } from '../../shell/useRepeatingRead';
import { storeFittingLookupTypeId } from '../../static/fittingLookup';
import { takeSavedFittingLookupId } from '../../static/savedFittingLookup';
import { loadModuleCatalog } from '../../static/sdeFittings';
import { loadTypeNames, type TypeNameTable } from '../../static/types';
import { FitInspector } from './FitInspector';
import {
  catalogTypeIds,
  COPY_DONE,
  COPY_REFUSED,
  fitCopy,
  fitReadiness,
  fitRowMeta,
  handedOffFitting,
  readinessUnavailableSentence,
  SHOWN_FIT_LIMIT,
  type TypeNameLookup,
} from './savedFitRules';

interface SavedFittingsSectionProps {
  pilot: PilotConnection;
  onOpenFittings: () => void;
}

const dateTime = (iso: string) => {
  const time = Date.parse(iso);
  return Number.isFinite(time) ? new Date(time).toLocaleString() : iso;
};
const noName: TypeNameLookup = () => undefined;
const loadCatalog = () => loadModuleCatalog();

/** The pilot's saved EVE fittings, re-read every 300 s, and the inspector of the selected one. */
export function SavedFittingsSection({ pilot, onOpenFittings }: SavedFittingsSectionProps) {
  const [snapshot, setSnapshot] = useState<SavedFittingsSnapshot>();
  const [selectedId, setSelectedId] = useState<number>();
  const [copyMessage, setCopyMessage] = useState<{ fittingId: number; text: string }>();
  const handOffTaken = useRef(false);

  useRepeatingRead(
    () => loadSavedFittings(pilot.characterId),
    (loaded) => {
      setSnapshot(loaded);
      // Taken at this opening's first good read, even when earlier reads failed.
      if (handOffTaken.current) return;
      handOffTaken.current = true;
      const handedOff = handedOffFitting(loaded.fittings, takeSavedFittingLookupId());
      if (handedOff !== undefined) setSelectedId(handedOff);
    },
    // A failure keeps what was shown; with nothing shown the unavailable sentence stays.
    () => undefined,
  );

  const selected = snapshot?.fittings.find((fitting) => fitting.fitting_id === selectedId);
  const inspecting = selected !== undefined;

  // Names, skills and catalogue load once a fit is inspected, not before.
  const [names, setNames] = useState<{ table?: TypeNameTable; failed: boolean }>({ failed: false });
  useEffect(() => {
    if (!inspecting || names.table) return undefined;
    let current = true;
    loadTypeNames().then(
      (table) => current && setNames({ table, failed: false }),
      () => current && setNames({ failed: true }),
    );
    return () => {
      current = false;
    };
  }, [inspecting, names.table]);
  const training = usePeriodicLoad(inspecting ? pilot.characterId : null, loadTrainingSnapshot, 'keep');
  const catalog = usePeriodicLoad(inspecting ? 'catalog' : null, loadCatalog, 'keep');

  const catalogIds = useMemo(() => catalogTypeIds(catalog.value), [catalog.value]);
  const typeName = names.table?.typeName ?? noName;
  const copy = useMemo(() => (selected ? fitCopy(selected, names) : undefined), [selected, names]);
  const trained = useMemo(() => trainedSkillsOf(training.value), [training.value]);
  const readiness = useMemo(
    () =>
      selected && trained && catalog.value && training.value
        ? fitReadiness(selected, catalog.value, trained, training.value)
        : undefined,
    [selected, trained, catalog.value, training.value],
  );
  const unavailable = readinessUnavailableSentence(
    training.settled && trained === undefined,
    catalog.settled && catalog.value === undefined,
  );

  const select = (fittingId: number) => {
    setSelectedId(fittingId);
    setCopyMessage(undefined);
  };
  const copyFit = () => {
    if (!selected || !copy || copy.kind === 'loading') return;
    const fittingId = selected.fitting_id;
    if (copy.kind === 'unresolved') {
      setCopyMessage({ fittingId, text: copy.message });
      return;
    }
    setCopyMessage(undefined);
    // Straight from the click: the web view refuses the clipboard once the click's moment has passed.
    copyText(copy.text).then(
      () => setCopyMessage({ fittingId, text: COPY_DONE }),
      () => setCopyMessage({ fittingId, text: COPY_REFUSED }),
    );
  };
  const viewItem = (typeId: number) => {
    storeFittingLookupTypeId(typeId);
    onOpenFittings();
  };

  return (
    <>
      <section className="panel corp-saved-fits" aria-labelledby="corp-saved-fits-heading">
        <p className="eyebrow">CCP ESI / {snapshot?.status ?? 'UNAVAILABLE'}</p>
        <h2 id="corp-saved-fits-heading">Saved EVE fittings</h2>
        {!snapshot ? (
          <p className="corp-muted">
            CCP saved-fitting data is currently unavailable. Local packages below remain manual references and are not
            substituted for saved fits.
          </p>
        ) : snapshot.fittings.length === 0 ? (
          <p className="corp-muted">No saved fittings were returned by CCP.</p>
        ) : (
          <ul className="corp-fit-list">
            {snapshot.fittings.slice(0, SHOWN_FIT_LIMIT).map((fitting) => (
              <li
                key={fitting.fitting_id}
                className={fitting.fitting_id === selectedId ? 'corp-fit-row selected' : 'corp-fit-row'}
              >
                <div>
                  <strong>{fitting.name}</strong>
                  <span>{fitRowMeta(fitting, typeName)}</span>
                </div>
                <button
                  type="button"
                  className="outline-action"
                  aria-label={`VIEW FIT ${fitting.name}`}
                  aria-pressed={fitting.fitting_id === selectedId}
                  onClick={() => select(fitting.fitting_id)}
                >
                  VIEW FIT
                </button>
              </li>
            ))}
          </ul>
        )}
        {snapshot ? (
          <p className="corp-footnote">
            Source: CCP ESI · refreshed {dateTime(snapshot.fetchedAt)} · ORVELLA does not simulate or certify fitting
            performance.
          </p>
        ) : null}
      </section>
      {selected && copy ? (
        <FitInspector
          fitting={selected}
          typeName={typeName}
          copy={copy}
          copyMessage={copyMessage?.fittingId === selected.fitting_id ? copyMessage.text : undefined}
          readiness={readiness}
          readinessUnavailable={readiness ? undefined : unavailable}
          onCopy={copyFit}
          onViewItem={viewItem}
          catalogIds={catalogIds}
        />
      ) : null}
    </>
  );
}
