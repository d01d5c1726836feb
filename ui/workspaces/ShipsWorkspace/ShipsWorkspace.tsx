import { Search } from 'lucide-react';
import { useCallback, useDeferredValue, useEffect, useMemo, useState } from 'react';
import { loadTrainingSnapshot } from '../../core/esi/characterSync';
import { loadSavedFittings, type SavedFitting } from '../../core/esi/savedFittings';
import { useActivePilotOnce } from '../../shell/activePilot';
import { DataBadge } from '../../shell/DataBadge';
import { readOtherPilotsStoredSkills } from '../../shell/otherPilotsStoredSkills';
import { PageHeader } from '../../shell/PageHeader';
import { trainedSkillsOf } from '../../shell/trainedSkills';
import { usePeriodicLoad } from '../../shell/useRepeatingRead';
import { useTakeOnce } from './useTakeOnce';
import { storeSavedFittingLookupId } from '../../static/savedFittingLookup';
import { takeShipLookupTypeId } from '../../static/shipLookup';
import { allShips } from '../../static/ships';
import { HullCard } from './HullCard';
import { HullInspector } from './HullInspector';
import {
  comparedHulls,
  controlStripText,
  DEFAULT_HULL_TYPE_ID,
  hullVerdict,
  initialHullTypeId,
  openingSearchText,
  pilotMayReadFittings,
  readinessTag,
  savedFitsState,
  searchHulls,
  selectedHullOf,
  SHOWN_HULL_LIMIT,
  toggleCompare,
} from './shipRules';
import '../../shell/catalogLibrary.css';
import './ships.css';

interface ShipsWorkspaceProps {
  onOpenSavedFittings: () => void;
}

const loadFittings = (characterId: string) => loadSavedFittings(characterId);

export function ShipsWorkspace({ onOpenSavedFittings }: ShipsWorkspaceProps) {
  const ships = allShips();
  const pilot = useActivePilotOnce();
  const handOff = useTakeOnce(takeShipLookupTypeId);
  const [chosenTypeId, setChosenTypeId] = useState<number | null>(null);
  const [searchText, setSearchText] = useState('');
  const [compareList, setCompareList] = useState<number[]>([DEFAULT_HULL_TYPE_ID]);
  // A handed-over hull is searched by name, as FITTINGS does, so the grid shows it too.
  useEffect(() => {
    if (handOff.taken) setSearchText(openingSearchText(handOff.value));
  }, [handOff.taken, handOff.value]);

  const training = usePeriodicLoad(pilot?.characterId ?? null, loadTrainingSnapshot, 'clear');
  const fittings = usePeriodicLoad(pilotMayReadFittings(pilot) ? pilot!.characterId : null, loadFittings, 'clear');
  const readOthers = useCallback(() => readOtherPilotsStoredSkills(pilot?.characterId ?? null), [pilot]);
  const others = usePeriodicLoad(pilot?.characterId ?? 'local', readOthers, 'clear');

  const trained = useMemo(() => trainedSkillsOf(training.value), [training.value]);
  const selectedTypeId = chosenTypeId ?? initialHullTypeId(handOff.value);
  const selected = selectedHullOf(ships, selectedTypeId);
  // The field echoes each key at once; the list follows as soon as it can.
  const listedText = useDeferredValue(searchText);
  const search = useMemo(() => searchHulls(ships, listedText), [ships, listedText]);
  const toggle = useCallback((typeId: number) => setCompareList((list) => toggleCompare(list, typeId)), []);
  // Only the first read counts as loading; a later failure is a failure.
  const skillsLoading = pilot !== null && !training.settled;
  const fittingsLoading = pilotMayReadFittings(pilot) && !fittings.settled;
  const cards = useMemo(
    () => search.shown.map((hull) => ({ hull, tag: readinessTag(hull, hullVerdict(hull, trained), skillsLoading) })),
    [search.shown, trained, skillsLoading],
  );
  const compared = comparedHulls(compareList);

  const openFit = (fit: SavedFitting) => {
    storeSavedFittingLookupId(fit.fitting_id);
    onOpenSavedFittings();
  };

  if (!selected) return null;
  const verdict = hullVerdict(selected, trained);
  return (
    <div className="dashboard ships-workspace">
      <PageHeader
        eyebrow="HULL LIBRARY / CCP SDE"
        title="SHIPS"
        description={`All ${ships.length} published CCP hulls are available for readiness checks and later fitting work. Hull requirements are official static data; fitted performance is intentionally unavailable.`}
        badge={<DataBadge status={trained ? training.value?.status : 'STATIC DATA'} />}
      />
      <div className="control-strip">
        <span className={trained ? 'control-strip-state ready' : 'control-strip-state'}>
          {controlStripText(pilot, trained, training.value?.status, skillsLoading, training.failure)}
        </span>
        <span className="control-strip-hint">COMPARE UP TO TWO HULLS</span>
      </div>
      <div className="library-layout">
        <section className="library-list" aria-label="Official hull inventory">
          <p className="eyebrow">OFFICIAL HULL INVENTORY</p>
          <h2>{search.matchCount.toLocaleString()} matching hulls</h2>
          <label className="library-search">
            <span className="library-search-label">
              <Search size={12} aria-hidden="true" /> SEARCH HULL, CLASS, OR TYPE ID
            </span>
            <input
              type="search"
              value={searchText}
              placeholder="e.g. Mackinaw, Frigate, 22548"
              onChange={(event) => setSearchText(event.target.value)}
            />
          </label>
          <p className="library-search-note">
            {search.matchCount > search.shown.length
              ? `Showing the first ${SHOWN_HULL_LIMIT}; refine the search to narrow the catalog.`
              : 'Every matching published hull is shown.'}
          </p>
          <ul className="hull-grid">
            {cards.map(({ hull, tag }) => (
              <HullCard
                key={hull.typeId}
                hull={hull}
                tag={tag}
                selected={hull.typeId === selected.typeId}
                comparing={compareList.includes(hull.typeId)}
                onSelect={setChosenTypeId}
                onToggleCompare={toggle}
              />
            ))}
          </ul>
        </section>
        <HullInspector
          hull={selected}
          pilot={pilot}
          trained={trained}
          training={training.value}
          verdict={verdict}
          skillsLoading={skillsLoading}
          savedFits={savedFitsState(pilot, fittings.value, selected.typeId, fittingsLoading)}
          compared={compared}
          otherPilots={others.value ?? []}
          onOpenFit={openFit}
        />
      </div>
    </div>
  );
}
