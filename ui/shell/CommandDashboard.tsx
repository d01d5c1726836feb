import { UserPlus } from 'lucide-react';
import { getActivePilot } from '../core/session/pilotStore';
import { PageHeader } from './PageHeader';
import { ReservedModuleView } from './ReservedModuleView';
import type { SectionLabel } from './sectionTable';

interface CommandDashboardProps {
  onNavigate: (section: SectionLabel) => void;
}

function readActivePilotSafely() {
  try {
    return getActivePilot() ?? null;
  } catch {
    return null;
  }
}

export function CommandDashboard({ onNavigate }: CommandDashboardProps) {
  // Read once: the shell rebuilds this view whenever the active pilot changes.
  const pilot = readActivePilotSafely();
  if (pilot) return <ReservedModuleView section="COMMAND" />;
  return (
    <div className="dashboard command-dashboard">
      <PageHeader title="COMMAND" />
      <section className="state-panel">
        <UserPlus size={30} strokeWidth={1.5} aria-hidden="true" />
        <h2>No connected character</h2>
        <p>Connect an EVE character in Settings to find options using your ships, skills and locations.</p>
        <button type="button" className="outline-action" onClick={() => onNavigate('SETTINGS')}>
          OPEN SETTINGS
        </button>
      </section>
    </div>
  );
}
