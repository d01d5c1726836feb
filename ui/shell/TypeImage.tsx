import { useState } from 'react';
import { IMAGE_BASE_URL } from '../core/buildSettings';

export type TypeImageKind = 'icon' | 'render';

const DEFAULT_SIZE: Record<TypeImageKind, number> = { icon: 64, render: 128 };

interface TypeImageProps {
  typeId: number;
  name: string;
  kind?: TypeImageKind;
  size?: number;
  /** Short text shown in the box that replaces a picture that failed (usually two capitals). */
  fallback: string;
  className?: string;
}

/** The image server's picture of a type, lazy; once it fails the box stays for the view's life. */
export function TypeImage({ typeId, name, kind = 'icon', size, fallback, className }: TypeImageProps) {
  const [failed, setFailed] = useState(false);
  const classes = ['eve-type-image', kind, className].filter(Boolean).join(' ');
  // Type IDs can come from ESI or storage: only a positive integer may become part of an address.
  if (failed || !Number.isSafeInteger(typeId) || typeId <= 0) {
    return (
      <span className={`${classes} fallback`} role="img" aria-label={`${name} image unavailable`}>
        {fallback}
      </span>
    );
  }
  return (
    <img
      className={classes}
      src={`${IMAGE_BASE_URL}/types/${typeId}/${kind}?size=${size ?? DEFAULT_SIZE[kind]}`}
      alt={`${name} ${kind}`}
      loading="lazy"
      decoding="async"
      onError={() => setFailed(true)}
    />
  );
}

/** Two capitals from a name, for the fallback box. */
export function typeImageFallbackText(name: string): string {
  const letters = name.replace(/[^A-Za-z0-9]/g, '');
  return letters.slice(0, 2).toUpperCase() || '?';
}
