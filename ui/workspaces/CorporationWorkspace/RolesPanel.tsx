import type { PilotConnection } from '../../core/session/pilotStore';
import { usePeriodicLoad } from '../../shell/useRepeatingRead';
import { loadCorporationRoles, roleDisplayName } from './corporationRoles';

const dateTime = (iso: string) => {
  const time = Date.parse(iso);
  return Number.isFinite(time) ? new Date(time).toLocaleString() : iso;
};
const loadRoles = (characterId: string) => loadCorporationRoles(characterId);

/** The pilot's own general corporation roles, re-read every 300 s; a failure keeps what was shown. */
export function RolesPanel({ pilot }: { pilot: PilotConnection }) {
  const { value: roles } = usePeriodicLoad(pilot.characterId, loadRoles, 'keep');
  return (
    <section className="panel corp-roles" aria-labelledby="corp-roles-heading">
      <p className="eyebrow">CCP ESI / {roles?.status ?? 'UNAVAILABLE'}</p>
      <h2 id="corp-roles-heading">My corporation access</h2>
      {roles ? (
        <>
          <p className="corp-muted">
            Roles reported for {pilot.characterName}. This identifies the pilot&apos;s permissions; it does not unlock or load
            corporation data.
          </p>
          {roles.roles.length === 0 ? (
            <p>CCP returned no general corporation roles for this character.</p>
          ) : (
            <ul className="corp-role-list">
              {roles.roles.map((role, index) => (
                <li key={`${role}-${index}`}>
                  <span>{roleDisplayName(role)}</span>
                  <span className="corp-role-tag">GENERAL</span>
                </li>
              ))}
            </ul>
          )}
          <p className="corp-footnote">
            Source: CCP ESI · refreshed {dateTime(roles.fetchedAt)} · director-grade data requires separate explicit scopes
            and is not requested here.
          </p>
        </>
      ) : (
        <p className="corp-muted">CCP role data is currently unavailable. ORVELLA will not assume this pilot&apos;s corporation access.</p>
      )}
    </section>
  );
}
