import type { ProvenanceLabel } from '../core/provenance';

export type { ProvenanceLabel };

/** "LIVE DATA" → "live-data": lower case, first blank only. */
export function provenanceClassName(status: string): string {
  return status.toLowerCase().replace(' ', '-');
}

interface DataBadgeProps {
  // Loaders may hand over words outside the known set; they are drawn amber.
  status?: ProvenanceLabel | string;
}

export function DataBadge({ status = 'UNAVAILABLE' }: DataBadgeProps) {
  return (
    <span className={`data-badge ${provenanceClassName(status)}`}>
      <span className="data-badge-dot" aria-hidden="true" />
      {status}
    </span>
  );
}
