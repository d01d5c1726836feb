import type { SavedFitting } from '../../static/savedFitting';
import { TypeImage } from '../../shell/TypeImage';
import { FitReadinessPanel } from './FitReadinessPanel';
import { hullLabel, itemLabel, NOT_IN_REFERENCE, offersViewItem, type FitCopy, type FitReadiness, type TypeNameLookup } from './savedFitRules';
import { countText } from '../../shell/countText';

interface FitInspectorProps {
  fitting: SavedFitting;
  typeName: TypeNameLookup;
  copy: FitCopy;
  copyMessage?: string;
  readiness?: FitReadiness;
  readinessUnavailable?: string;
  onCopy: () => void;
  onViewItem: (typeId: number) => void;
  /** the module catalogue's type IDs, once it has loaded */
  catalogIds?: ReadonlySet<number>;
}

export function FitInspector({
  fitting,
  typeName,
  copy,
  copyMessage,
  readiness,
  readinessUnavailable,
  onCopy,
  onViewItem,
  catalogIds,
}: FitInspectorProps) {
  const hull = hullLabel(fitting.ship_type_id, typeName);
  const loadingNames = copy.kind === 'loading';
  return (
    <section className="panel corp-fit-inspector" aria-label="Saved fit inspector">
      <div className="corp-fit-inspector-head">
        <TypeImage typeId={fitting.ship_type_id} name={hull} kind="render" fallback="FIT" />
        <div className="corp-fit-inspector-title">
          <p className="eyebrow">SAVED FIT / CCP ESI</p>
          <h2>{fitting.name}</h2>
          <p className="corp-fit-hull">{hull}</p>
          {fitting.description !== '' ? <p className="corp-muted">{fitting.description}</p> : null}
          <div className="corp-copy-row">
            <button
              type="button"
              className="primary-action"
              onClick={onCopy}
              disabled={loadingNames}
              aria-busy={loadingNames}
            >
              COPY EVE FIT TEXT
            </button>
            <span className="corp-copy-message" role="status">
              {loadingNames ? 'Resolving CCP static names…' : (copyMessage ?? '')}
            </span>
          </div>
        </div>
      </div>
      <FitReadinessPanel readiness={readiness} unavailable={readinessUnavailable} />
      <p className="eyebrow corp-fit-items-eyebrow">MODULES &amp; RIGS / {countText(fitting.items.length, 'ITEM TYPE', 'ITEM TYPES')}</p>
      <ul className="corp-fit-items">
        {fitting.items.map((item, index) => {
          const name = itemLabel(item.type_id, typeName);
          return (
            <li key={`${item.flag}-${item.type_id}-${index}`} className="corp-fit-item">
              <div>
                <strong>{name}</strong>
                <span>
                  {item.flag} · type #{item.type_id}
                </span>
              </div>
              {offersViewItem(item.type_id, catalogIds) ? (
                <button
                  type="button"
                  className="outline-action"
                  aria-label={`VIEW ITEM ${name}`}
                  onClick={() => onViewItem(item.type_id)}
                >
                  VIEW ITEM
                </button>
              ) : (
                <span className="corp-fit-not-listed" title="FITTINGS lists modules and rigs only.">
                  {NOT_IN_REFERENCE}
                </span>
              )}
              <span className="corp-fit-quantity">×{item.quantity}</span>
            </li>
          );
        })}
      </ul>
      <p className="corp-footnote">
        This is CCP&apos;s saved-fitting record. Copy EVE fit text for the clipboard, or select VIEW ITEM for official
        descriptions and requirements. Performance, fitting legality, and combat results are not simulated here.
      </p>
    </section>
  );
}
