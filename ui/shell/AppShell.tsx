import { useCallback, useEffect, useMemo, useState } from 'react';
import { ActivePilotBar } from './ActivePilotBar';
import { NavigationRail } from './NavigationRail';
import { PilotSquad } from './PilotSquad';
import { loadPreferences, savePreferences, type Preferences } from './preferences';
import { SectionView } from './SectionView';
import { requestConnectionPanelFocus } from './settings/connectionPanelFocus';
import type { SectionContext, SectionLabel } from './sectionTable';
import { WelcomeTour } from './tour/WelcomeTour';
import { useBackgroundAssetSync } from './useBackgroundAssetSync';
import { usePilotConnections } from './usePilotConnections';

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
        <NavigationRail current={section} onSelect={setSection} />
        <PilotSquad onManagePilots={openSettings} />
      </aside>
      <main className="content-frame">
        <ActivePilotBar onManagePilots={openSettings} />
        {/* Keyed on the pilot so nothing of the previous pilot survives in a workspace. */}
        <div className="workspace-frame" key={activePilotKey} data-pilot-key={activePilotKey}>
          <SectionView section={section} context={context} />
        </div>
      </main>
      <WelcomeTour />
    </div>
  );
}
