import { TriangleAlert } from 'lucide-react';
import { refreshFailedLine, type RefreshedRead } from './refreshFailed';

/** Says that a refresh failed and how old the shown data is; nothing when every read was current. */
export function RefreshFailedNote({ reads }: { reads: readonly (RefreshedRead | undefined)[] }) {
  const line = refreshFailedLine(reads);
  if (line === null) return null;
  return (
    <p className="refresh-failed" role="status">
      <TriangleAlert size={15} strokeWidth={1.8} aria-hidden="true" />
      <span>{line}</span>
    </p>
  );
}
