import { useCallback, useEffect, useLayoutEffect, useMemo, useState } from 'react';
import { ActivePilotBar } from '../shell/frame/ActivePilotBar';
import { EsiPauseNotice } from '../shell/frame/EsiPauseNotice';
import { NavigationRail } from '../shell/frame/NavigationRail';
import { PilotSquad } from '../shell/frame/PilotSquad';
import { loadPreferences, savePreferences, type Preferences } from '../shell/preferences';
import { SectionView } from './SectionView';
import type { SectionLabel } from '../shell/sections';
import { requestConnectionPanelFocus } from '../workspaces/SettingsWorkspace';
import { RAIL_ENTRIES, type SectionContext } from './sectionTable';
import { preloadWorkspace } from './workspaceRegistry';
import { WelcomeTour } from '../shell/tour/WelcomeTour';
import { useBackgroundAssetSync } from '../shell/frame/useBackgroundAssetSync';
import { usePilotConnections } from '../shell/frame/usePilotConnections';

export const LOCAL_PILOT_KEY = 'local';

export function AppShell() {
  const [section, setSection] = useState<SectionLabel>('COMMAND');
  const [preferences, setPreferences] = useState<Preferences>(loadPreferences);
  const { activePilot } = usePilotConnections();
  const activePilotKey = activePilot?.characterId ?? LOCAL_PILOT_KEY;

  useEffect(() => {
    document.title = 'ORVELLA';
  }, []);

  // Written once at start (repairing an unreadable record) and after every change.
  useEffect(() => {
    savePreferences(preferences);
  }, [preferences]);

  useBackgroundAssetSync(activePilot?.characterId ?? null);

  // Another section opens at its top, not at the scroll position of the page before it.
  useLayoutEffect(() => {
    window.scrollTo(0, 0);
  }, [section]);

  // CONNECT PILOT and MANAGE PILOTS lead to the connection panel itself, not the top of SETTINGS.
  const openSettings = useCallback(() => {
    requestConnectionPanelFocus();
    setSection('SETTINGS');
  }, []);
  const context = useMemo<SectionContext>(
    () => ({ navigate: setSection, preferences, onPreferencesChange: setPreferences }),
    [preferences],
  );

  return (
    <div className={preferences.compactMode ? 'app-shell compact' : 'app-shell'}>
      <aside className="ops-sidebar">
        <NavigationRail entries={RAIL_ENTRIES} current={section} onSelect={setSection} onPreload={preloadWorkspace} />
        <PilotSquad onManagePilots={openSettings} />
      </aside>
      <main className="content-frame">
        <ActivePilotBar onManagePilots={openSettings} />
        <EsiPauseNotice />
        {/* Keyed on the pilot so nothing of the previous pilot survives in a workspace. */}
        <div className="workspace-frame" key={activePilotKey} data-pilot-key={activePilotKey}>
          <SectionView section={section} context={context} />
        </div>
      </main>
      <WelcomeTour />
    </div>
  );
}
