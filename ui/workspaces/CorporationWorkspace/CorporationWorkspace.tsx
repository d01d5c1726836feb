import { useEffect, useState } from 'react';
import type { PilotConnection } from '../../core/session/pilotStore';
import { useActivePilotOnce } from '../../shell/activePilot';
import { DataBadge } from '../../shell/DataBadge';
import { PageHeader } from '../../shell/PageHeader';
import { loadCharacterIdentity, type CharacterIdentity } from '../../core/esi/characterIdentity';
import { FITTINGS_SCOPE, permissionSentence, ROLES_SCOPE } from './corporationRoles';
import { LocalBoards } from './LocalBoards';
import { OnboardingPack } from './OnboardingPack';
import { RolesPanel } from './RolesPanel';
import { SavedFittingsSection } from './SavedFittingsSection';
import { useCorpHub } from './useCorpHub';
import './corporation.css';

const EYEBROW = 'CORP HUB / LOCAL-FIRST';

interface CorporationWorkspaceProps {
  onOpenFittings: () => void;
}

export function CorporationWorkspace({ onOpenFittings }: CorporationWorkspaceProps) {
  const pilot = useActivePilotOnce();
  if (!pilot) {
    return (
      <div className="dashboard corporation-workspace">
        <PageHeader
          eyebrow={EYEBROW}
          title="CORPORATION"
          description="Connect an EVE character to anchor a local corp workspace to real identity data."
          badge={<DataBadge status="UNAVAILABLE" />}
        />
        <section className="state-panel">
          <h2>No connected character</h2>
          <p>ORVELLA will not invent a corporation, role, calendar, or doctrine membership.</p>
        </section>
      </div>
    );
  }
  return <PilotCorporation pilot={pilot} onOpenFittings={onOpenFittings} />;
}

function headerText(identity: CharacterIdentity | undefined, pilotName: string): string {
  if (!identity) return `Identity unavailable · ${pilotName}`;
  const { name, ticker } = identity.corporation;
  return `${name}${ticker ? ` [${ticker}]` : ''} · ${pilotName}`;
}

function PilotCorporation({ pilot, onOpenFittings }: { pilot: PilotConnection; onOpenFittings: () => void }) {
  const [identity, setIdentity] = useState<CharacterIdentity>();
  const { hub, save } = useCorpHub();
  const scopes = Array.isArray(pilot.scopes) ? pilot.scopes : [];

  useEffect(() => {
    let open = true;
    loadCharacterIdentity(pilot.characterId).then(
      (loaded) => open && setIdentity(loaded),
      () => undefined, // the header says the identity is unavailable
    );
    return () => {
      open = false;
    };
  }, [pilot.characterId]);

  return (
    <div className="dashboard corporation-workspace">
      <PageHeader
        eyebrow={EYEBROW}
        title="CORPORATION"
        description={headerText(identity, pilot.characterName)}
        badge={<DataBadge status={identity?.status ?? 'UNAVAILABLE'} />}
      />
      <section className="panel corp-permissions" aria-label="Permissions">
        <p className="eyebrow">READ-ONLY CCP PERMISSIONS</p>
        <p>{permissionSentence(scopes)}</p>
      </section>
      <div className="corp-live">
        {scopes.includes(FITTINGS_SCOPE) ? <SavedFittingsSection pilot={pilot} onOpenFittings={onOpenFittings} /> : null}
        {scopes.includes(ROLES_SCOPE) ? <RolesPanel pilot={pilot} /> : null}
      </div>
      <LocalBoards hub={hub} save={save} />
      <OnboardingPack hub={hub} save={save} />
      <section className="panel corp-boundary" aria-labelledby="corp-boundary-heading">
        <p className="eyebrow">ADMIN BOUNDARY</p>
        <h2 id="corp-boundary-heading">Not enabled for this pilot connection</h2>
        <p>
          Corporation wallets, hangars, structures, member tracking, mining ledgers, payments, and role administration are
          director-grade data. ORVELLA will require a distinct, explicitly authorized Corp Admin connection before those
          features can exist.
        </p>
      </section>
    </div>
  );
}
