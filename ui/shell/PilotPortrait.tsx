import { useState } from 'react';
import { IMAGE_BASE_URL } from '../core/buildSettings';

interface PilotPortraitProps {
  characterId: string;
  characterName: string;
}

export function pilotInitials(name: string): string {
  const words = name.trim().split(/\s+/).filter(Boolean);
  const initials = words
    .slice(0, 2)
    .map((word) => word[0])
    .join('');
  return initials.toUpperCase() || '?';
}

export function PilotPortrait({ characterId, characterName }: PilotPortraitProps) {
  const [failed, setFailed] = useState(false);
  // The ID comes from storage; only plain digits may become part of an image address.
  const usable = /^\d+$/.test(characterId);
  if (failed || !usable) {
    return (
      <span className="pilot-portrait fallback" role="img" aria-label={`${characterName} portrait unavailable`}>
        {pilotInitials(characterName)}
      </span>
    );
  }
  return (
    <img
      className="pilot-portrait"
      src={`${IMAGE_BASE_URL}/characters/${characterId}/portrait?size=128`}
      alt={`${characterName} portrait`}
      loading="lazy"
      onError={() => setFailed(true)}
    />
  );
}
