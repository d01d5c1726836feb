import { DataBadge } from '../DataBadge';
import { PageHeader } from '../PageHeader';

interface ReservedModuleViewProps {
  section: string;
}

export function ReservedModuleView({ section }: ReservedModuleViewProps) {
  return (
    <div className="dashboard reserved-module">
      <PageHeader
        eyebrow="MODULE RESERVED"
        title={section}
        description="This workspace is staged for a future project phase."
        badge={<DataBadge />}
      />
      <section className="empty-state">
        <div className="empty-state-monogram" aria-hidden="true">
          {section.slice(0, 2)}
        </div>
        <h2>{section} module is coming online later</h2>
        <p>
          This module is intentionally deferred by the incremental roadmap. No live EVE integrations have been
          enabled.
        </p>
      </section>
    </div>
  );
}
