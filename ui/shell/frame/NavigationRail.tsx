import type { LucideIcon } from 'lucide-react';
import type { SectionLabel } from '../sections';

export interface RailEntry {
  label: SectionLabel;
  icon: LucideIcon;
}

interface NavigationRailProps {
  entries: readonly RailEntry[];
  current: SectionLabel;
  onSelect: (section: SectionLabel) => void;
  /** Called while the pointer or focus is on its way to a button. */
  onPreload: (section: SectionLabel) => void;
}

export function NavigationRail({ entries, current, onSelect, onPreload }: NavigationRailProps) {
  return (
    <nav className="icon-rail" aria-label="Primary navigation">
      <button type="button" className="rail-brand" aria-label="ORVELLA Command" title="ORVELLA Command" onClick={() => onSelect('COMMAND')}>
        <span className="rail-brand-mark" aria-hidden="true">
          O
        </span>
      </button>
      <div className="rail-items">
        {entries.map(({ label, icon: Icon }) => (
          <button
            key={label}
            type="button"
            className={label === current ? 'rail-item active' : 'rail-item'}
            title={label}
            aria-label={label}
            aria-current={label === current ? 'page' : undefined}
            onClick={() => onSelect(label)}
            // Loaded while the pointer or focus is on its way, the section opens without a loading pause.
            onPointerEnter={() => onPreload(label)}
            onFocus={() => onPreload(label)}
          >
            <Icon size={18} strokeWidth={1.6} aria-hidden="true" />
            <span className="rail-item-label">{label}</span>
          </button>
        ))}
      </div>
    </nav>
  );
}
