// Placeholder root until the shell lands.
export function AppShell() {
  return <main data-testid="app-shell">ORVELLA</main>;
}
