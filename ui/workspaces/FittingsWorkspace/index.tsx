import { ReservedModuleView } from '../../shell/ReservedModuleView';

// Stands in until the workspace itself lands in this directory.
export function FittingsWorkspace() {
  return <ReservedModuleView section="FITTINGS" />;
}
