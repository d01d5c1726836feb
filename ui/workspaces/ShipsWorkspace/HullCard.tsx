import { Star } from 'lucide-react';
import { memo } from 'react';
import { TypeImage, typeImageFallbackText } from '../../shell/TypeImage';
import type { ShipHull } from '../../static/ships';
import { hullFactLine, type ReadinessTag } from './shipRules';

interface HullCardProps {
  hull: ShipHull;
  tag: ReadinessTag;
  selected: boolean;
  comparing: boolean;
  onSelect: (typeId: number) => void;
  onToggleCompare: (typeId: number) => void;
}

// Memoised: a keystroke re-renders only the cards whose props changed.
export const HullCard = memo(function HullCard({ hull, tag, selected, comparing, onSelect, onToggleCompare }: HullCardProps) {
  return (
    <li className="hull-card-cell">
      <button
        type="button"
        className={selected ? 'hull-card active' : 'hull-card'}
        aria-pressed={selected}
        onClick={() => onSelect(hull.typeId)}
      >
        <TypeImage
          typeId={hull.typeId}
          name={hull.name}
          kind="render"
          size={512}
          fallback={typeImageFallbackText(hull.name)}
        />
        <span className={`ship-readiness ${tag.className}`}>{tag.text}</span>
        <strong className="hull-card-name">{hull.name}</strong>
        <span className="hull-card-group">{hull.groupName}</span>
        <span className="hull-card-facts">{hullFactLine(hull)}</span>
        <span className="value-tags">
          <span className="value-tag">PERFORMANCE UNAVAILABLE</span>
          <span className="value-tag">FIT REQUIRED</span>
        </span>
      </button>
      <button
        type="button"
        className={comparing ? 'compare-toggle comparing' : 'compare-toggle'}
        aria-pressed={comparing}
        aria-label={`${comparing ? 'COMPARING' : 'COMPARE'} ${hull.name}`}
        onClick={() => onToggleCompare(hull.typeId)}
      >
        {comparing ? <Star size={12} fill="currentColor" aria-hidden="true" /> : null}
        {comparing ? 'COMPARING' : 'COMPARE'}
      </button>
    </li>
  );
});
