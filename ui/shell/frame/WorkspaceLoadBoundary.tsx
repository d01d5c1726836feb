import { Component, type ReactNode } from 'react';
import { TriangleAlert } from 'lucide-react';

interface WorkspaceLoadBoundaryProps {
  section: string;
  children: ReactNode;
}

interface WorkspaceLoadBoundaryState {
  failed: boolean;
}

/** Keeps the frame alive when a workspace piece cannot be loaded or breaks while drawing. */
export class WorkspaceLoadBoundary extends Component<WorkspaceLoadBoundaryProps, WorkspaceLoadBoundaryState> {
  state: WorkspaceLoadBoundaryState = { failed: false };

  static getDerivedStateFromError(): WorkspaceLoadBoundaryState {
    return { failed: true };
  }

  render() {
    if (!this.state.failed) return this.props.children;
    return (
      <div className="dashboard">
        <section className="state-panel error" role="alert">
          <TriangleAlert size={28} strokeWidth={1.6} aria-hidden="true" />
          <h2>{this.props.section} could not be opened</h2>
          <p>ORVELLA could not load this workspace. Restart ORVELLA and try again.</p>
        </section>
      </div>
    );
  }
}
