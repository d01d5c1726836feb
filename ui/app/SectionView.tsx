import { Suspense } from 'react';
import { ReservedModuleView } from '../shell/frame/ReservedModuleView';
import type { SectionLabel } from '../shell/sections';
import { findSection, type SectionContext } from './sectionTable';
import { WorkspaceLoadBoundary } from '../shell/frame/WorkspaceLoadBoundary';

interface SectionViewProps {
  section: SectionLabel;
  context: SectionContext;
}

/** The current section's view; the reserved view stands in while its piece loads. */
export function SectionView({ section, context }: SectionViewProps) {
  const entry = findSection(section);
  if (!entry) return <ReservedModuleView section={section} />;
  const View = entry.view;
  const props = entry.props ? entry.props(context) : {};
  return (
    <WorkspaceLoadBoundary key={section} section={section}>
      <Suspense fallback={<ReservedModuleView section={section} />}>
        <View {...props} />
      </Suspense>
    </WorkspaceLoadBoundary>
  );
}
