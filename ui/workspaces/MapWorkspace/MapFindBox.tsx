import { useRef, useState, type KeyboardEvent } from 'react';
import { SystemSuggestionList } from '../../shell/SystemSuggestionList';
import { searchSystems, type SolarSystem } from '../../static/systems';

interface MapFindBoxProps {
  findText: string;
  onFindChange: (text: string) => void;
  onChooseFound: (system: SolarSystem) => void;
}

/**
 * FIND SYSTEM over the map's top edge. Its suggestions cover part of the map,
 * so they show while the player is finding (typing, or moving through them)
 * and close once a system is chosen, on Escape or when focus leaves the box.
 */
export function MapFindBox({ findText, onFindChange, onChooseFound }: MapFindBoxProps) {
  const [open, setOpen] = useState(false);
  const box = useRef<HTMLDivElement>(null);
  const input = useRef<HTMLInputElement>(null);
  const choose = (system: SolarSystem) => {
    setOpen(false);
    onChooseFound(system);
    input.current?.focus();
  };
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'Escape' && open) {
      setOpen(false);
      input.current?.focus();
    } else if (event.key === 'ArrowDown' && !open && event.target === input.current) {
      setOpen(true);
    }
  };
  return (
    <div
      ref={box}
      className="map-field map-find"
      onKeyDown={onKeyDown}
      onBlur={(event) => {
        if (!box.current?.contains(event.relatedTarget as Node | null)) setOpen(false);
      }}
    >
      <label htmlFor="map-find">FIND SYSTEM</label>
      <input
        ref={input}
        id="map-find"
        value={findText}
        placeholder="Search New Eden"
        autoComplete="off"
        spellCheck={false}
        onChange={(event) => {
          setOpen(true);
          onFindChange(event.target.value);
        }}
      />
      {open ? (
        <SystemSuggestionList
          systems={searchSystems(findText)}
          securityWord=" sec"
          label="FIND SYSTEM suggestions"
          onChoose={choose}
        />
      ) : null}
    </div>
  );
}
