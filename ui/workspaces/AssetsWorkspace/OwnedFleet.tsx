import { memo } from 'react';
import { ChevronRight } from 'lucide-react';
import type { OwnedShip } from '../../core/esi/characterSync';
import { TypeImage, typeImageFallbackText } from '../../shell/TypeImage';
import type { LocationGroup } from './locationGroups';

interface OwnedFleetProps {
  status: string;
  groups: LocationGroup<OwnedShip>[];
  expanded: ReadonlySet<string>;
  onToggle: (key: string) => void;
  onViewHull: (typeId: number) => void;
}

const counts = new Intl.NumberFormat();

// Memoised: a large hangar has thousands of fleet groups, and a keystroke in
// the inventory search must not rebuild them.
export const OwnedFleet = memo(function OwnedFleet({ status, groups, expanded, onToggle, onViewHull }: OwnedFleetProps) {
  return (
    <section className="panel assets-section assets-fleet" aria-labelledby="assets-fleet-heading">
      <div className="assets-section-head">
        <div>
          <p className="eyebrow">CCP ESI · {status}</p>
          <h2 id="assets-fleet-heading">Owned fleet</h2>
        </div>
        <span className="assets-tag">CCP SDE HULLS · CCP IMAGES</span>
      </div>
      {groups.length === 0 ? (
        <p className="assets-empty">No asset type matches a published CCP SDE ship hull.</p>
      ) : (
        groups.map((group) => {
          const open = expanded.has(group.key);
          return (
            <div className="assets-group" key={group.key}>
              <button type="button" className="assets-group-toggle" aria-expanded={open} onClick={() => onToggle(group.key)}>
                <ChevronRight size={15} className={open ? 'assets-chevron open' : 'assets-chevron'} aria-hidden="true" />
                <span className="assets-group-text">
                  <span className="assets-group-label">{group.label}</span>
                  <span className="assets-group-detail">{group.detail}</span>
                </span>
                <span className="assets-group-count">
                  {counts.format(group.entries.length)} {group.entries.length === 1 ? 'HULL' : 'HULLS'}
                </span>
              </button>
              {open ? (
                <div className="assets-hull-grid">
                  {group.entries.map((ship, index) => (
                    <article className="assets-hull-card" key={`${String(ship.item_id)}-${index}`}>
                      <TypeImage typeId={ship.type_id} name={ship.name} kind="render" fallback={typeImageFallbackText(ship.name)} />
                      <div className="assets-hull-text">
                        <h3>{ship.name}</h3>
                        <p>
                          TYPE {ship.type_id} · {typeof ship.location_flag === 'string' ? ship.location_flag : ''}
                        </p>
                        <p className="assets-hull-note">STATIC HULL NAME · CCP IMAGE</p>
                        <button type="button" className="outline-action" onClick={() => onViewHull(ship.type_id)}>
                          VIEW HULL
                        </button>
                      </div>
                    </article>
                  ))}
                </div>
              ) : null}
            </div>
          );
        })
      )}
    </section>
  );
});
