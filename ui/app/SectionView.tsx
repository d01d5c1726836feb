import { Suspense, useEffect, useState } from 'react';
import { ReservedModuleView } from '../shell/frame/ReservedModuleView';
import type { SectionLabel } from '../shell/sections';
import type { PreloadableView } from './preloadableView';
import { findSection, type SectionContext } from './sectionTable';
import type { AnyView } from './workspaceRegistry';
import { WorkspaceLoadBoundary } from '../shell/frame/WorkspaceLoadBoundary';

interface SectionViewProps {
  section: SectionLabel;
  context: SectionContext;
}

/** The current section's view; the reserved view stands in while its piece loads. */
export function SectionView({ section, context }: SectionViewProps) {
  const entry = findSection(section);
  if (!entry) return <ReservedModuleView section={section} />;
  const props = entry.props ? entry.props(context) : {};
  return (
    <WorkspaceLoadBoundary key={section} section={section}>
      <LoadedView section={section} view={entry.view} props={props} />
    </WorkspaceLoadBoundary>
  );
}

interface LoadedViewProps {
  section: SectionLabel;
  view: AnyView;
  props: object;
}

/**
 * Draws a workspace once its piece is loaded. Waiting here rather than letting
 * the view suspend keeps React's pause before revealing suspended content
 * (300 ms) off every first opening. A failed load is left to the view itself,
 * which tries once more and then shows the load boundary's sentence.
 */
function LoadedView({ section, view: View, props }: LoadedViewProps) {
  const piece = View as Partial<PreloadableView>;
  const [ready, setReady] = useState(() => !piece.preload || piece.isLoaded?.() === true);
  useEffect(() => {
    if (ready || !piece.preload) return;
    let current = true;
    const settle = () => {
      if (current) setReady(true);
    };
    piece.preload().then(settle, settle);
    return () => {
      current = false;
    };
  }, [ready, piece]);
  if (!ready) return <ReservedModuleView section={section} />;
  return (
    <Suspense fallback={<ReservedModuleView section={section} />}>
      <View {...props} />
    </Suspense>
  );
}
