import { memo } from 'react';
import { TypeImage, typeImageFallbackText } from '../../shell/TypeImage';
import type { ModuleRecord } from '../../static/sdeFittings';
import { moduleFactLine } from './fittingRules';

interface ModuleCardProps {
  row: ModuleRecord;
  selected: boolean;
  onSelect: (typeId: number) => void;
}

// Memoised: a keystroke re-renders only the cards whose props changed.
export const ModuleCard = memo(function ModuleCard({ row, selected, onSelect }: ModuleCardProps) {
  return (
    <li>
      <button
        type="button"
        className={selected ? 'module-card active' : 'module-card'}
        aria-pressed={selected}
        onClick={() => onSelect(row.typeId)}
      >
        <span className="module-card-head">
          <TypeImage typeId={row.typeId} name={row.name} kind="icon" fallback={typeImageFallbackText(row.name)} />
          <span className="data-badge static-data">STATIC DATA</span>
        </span>
        <strong className="module-card-name">{row.name}</strong>
        <span className="module-card-group">{row.groupName}</span>
        <span className="module-card-facts">{moduleFactLine(row)}</span>
      </button>
    </li>
  );
});
