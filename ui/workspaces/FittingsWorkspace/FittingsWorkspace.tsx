import { AlertTriangle, Search } from 'lucide-react';
import { useDeferredValue, useEffect, useMemo, useRef, useState } from 'react';
import { loadAssetSnapshot, loadTrainingSnapshot } from '../../core/esi/characterSync';
import { useActivePilotOnce } from '../../shell/activePilot';
import { DataBadge } from '../../shell/DataBadge';
import { PageHeader } from '../../shell/PageHeader';
import { trainedSkillsOf } from '../../shell/trainedSkills';
import { usePeriodicLoad } from '../../shell/useRepeatingRead';
import { takeFittingLookupTypeId } from '../../static/fittingLookup';
import { loadModuleCatalog, type ModuleRecord } from '../../static/sdeFittings';
import { ModuleCard } from './ModuleCard';
import { ModuleInspector } from './ModuleInspector';
import { openingSelection, ownedQuantity, searchModules, SHOWN_MODULE_LIMIT } from './fittingRules';
import '../../shell/catalogLibrary.css';
import './fittings.css';

const EYEBROW = 'FITTING REFERENCE / CCP SDE';

type CatalogState = { kind: 'loading' } | { kind: 'failed' } | { kind: 'ready'; rows: readonly ModuleRecord[] };

export function FittingsWorkspace() {
  const pilot = useActivePilotOnce();
  const [catalog, setCatalog] = useState<CatalogState>({ kind: 'loading' });
  const [attempt, setAttempt] = useState(0);
  const [searchText, setSearchText] = useState('');
  const [selectedTypeId, setSelectedTypeId] = useState<number | undefined>(undefined);
  const [openingNotice, setOpeningNotice] = useState<string | undefined>(undefined);
  // The hand-off is taken once per opening, when the catalogue first arrives.
  const handOff = useRef<{ value: number | undefined } | null>(null);

  useEffect(() => {
    let open = true;
    setCatalog({ kind: 'loading' });
    loadModuleCatalog().then(
      (rows) => {
        if (!open) return;
        if (handOff.current === null) {
          handOff.current = { value: takeFittingLookupTypeId() };
          const opening = openingSelection(rows, handOff.current.value);
          setSelectedTypeId(opening.typeId);
          setSearchText(opening.searchText);
          setOpeningNotice(opening.notice);
        }
        setCatalog({ kind: 'ready', rows });
      },
      () => {
        if (open) setCatalog({ kind: 'failed' });
      },
    );
    return () => {
      open = false;
    };
  }, [attempt]);

  const characterId = pilot?.characterId ?? null;
  const training = usePeriodicLoad(characterId, loadTrainingSnapshot, 'clear');
  const assets = usePeriodicLoad(characterId, loadAssetSnapshot, 'clear');
  const trained = useMemo(() => trainedSkillsOf(training.value), [training.value]);

  const rows = catalog.kind === 'ready' ? catalog.rows : undefined;
  // The field echoes each key at once; the list follows as soon as it can.
  const listedText = useDeferredValue(searchText);
  const search = useMemo(() => (rows ? searchModules(rows, listedText) : undefined), [rows, listedText]);
  const selected = useMemo(() => rows?.find((row) => row.typeId === selectedTypeId), [rows, selectedTypeId]);
  const assetTable = assets.value?.table;
  const owned = useMemo(
    () => (selected && assetTable ? ownedQuantity(assetTable, selected.typeId) : undefined),
    [selected, assetTable],
  );

  if (catalog.kind === 'loading') {
    return (
      <div className="dashboard fittings-workspace">
        <PageHeader
          eyebrow={EYEBROW}
          title="FITTINGS"
          description="Loading the official module and rig catalog."
          badge={<DataBadge status="STATIC DATA" />}
        />
      </div>
    );
  }
  if (catalog.kind === 'failed') {
    return (
      <div className="dashboard fittings-workspace">
        <PageHeader eyebrow={EYEBROW} title="FITTINGS" badge={<DataBadge status="UNAVAILABLE" />} />
        <section className="state-panel error" role="alert">
          <AlertTriangle size={30} strokeWidth={1.5} aria-hidden="true" />
          <h2>Catalog unavailable</h2>
          <p>ORVELLA could not load its module and rig catalog. Try again; if it keeps failing, restart ORVELLA.</p>
          <button type="button" className="outline-action" onClick={() => setAttempt((n) => n + 1)}>
            RETRY
          </button>
        </section>
      </div>
    );
  }

  return (
    <div className="dashboard fittings-workspace">
      <PageHeader
        eyebrow={EYEBROW}
        title="FITTINGS"
        description={`Search ${catalog.rows.length.toLocaleString()} published modules and rigs. Descriptions and requirements come from CCP static data; this is a reference, not an invented ship fit.`}
        badge={<DataBadge status="STATIC DATA" />}
      />
      <div className="library-layout">
        <section className="library-list" aria-label="Module and rig lookup">
          <p className="eyebrow">MODULE &amp; RIG LOOKUP</p>
          <h2>{(search?.matchCount ?? 0).toLocaleString()} matching items</h2>
          <label className="library-search">
            <span className="library-search-label">
              <Search size={12} aria-hidden="true" /> SEARCH NAME, GROUP, OR TYPE ID
            </span>
            <input
              type="search"
              value={searchText}
              placeholder="e.g. mining laser, warp disruptor, shield extender"
              onChange={(event) => setSearchText(event.target.value)}
            />
          </label>
          {openingNotice ? (
            <p className="library-opening-notice" role="status">
              {openingNotice}
            </p>
          ) : null}
          <p className="library-search-note">
            {search && search.matchCount > search.shown.length
              ? `Showing the first ${SHOWN_MODULE_LIMIT}; refine the search to narrow the catalog.`
              : 'Every matching fitting item is shown.'}
          </p>
          <ul className="module-grid">
            {search?.shown.map((row) => (
              <ModuleCard key={row.typeId} row={row} selected={row.typeId === selectedTypeId} onSelect={setSelectedTypeId} />
            ))}
          </ul>
        </section>
        {selected ? (
          <ModuleInspector
            row={selected}
            pilot={pilot}
            trained={trained}
            training={training.value}
            owned={owned}
            assetStatus={assets.value?.status}
          />
        ) : null}
      </div>
    </div>
  );
}
