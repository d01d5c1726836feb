import { ClipboardList, UserPlus } from 'lucide-react';
import { useEffect, useMemo, useState, type ReactNode } from 'react';
import { loadAssetSnapshot, loadTrainingSnapshot } from '../../core/esi/characterSync';
import { useActivePilotOnce } from '../../shell/activePilot';
import { DataBadge } from '../../shell/DataBadge';
import { OutsideLink } from '../../shell/OutsideLink';
import { PageHeader } from '../../shell/PageHeader';
import { trainedSkillsOf } from '../../shell/trainedSkills';
import { TrainingTime } from '../../shell/TrainingTime';
import { usePeriodicLoad } from '../../shell/useRepeatingRead';
import { getShipByTypeId } from '../../static/ships';
import {
  DED_SITE_RULES,
  DEFAULT_SITE_ID,
  GATE_BASICS,
  gateText,
  hullReadiness,
  ownedShipPrompt,
  ownershipText,
  readinessText,
  siteChoiceLabel,
  siteRuleById,
} from './combatRules';
import '../../shell/catalogLibrary.css';
import './combat.css';

interface CombatWorkspaceProps {
  onOpenPlan: () => void;
}

export function CombatWorkspace({ onOpenPlan }: CombatWorkspaceProps) {
  const pilot = useActivePilotOnce();
  if (!pilot) {
    return (
      <div className="dashboard combat-workspace">
        <PageHeader
          eyebrow="COMBAT READINESS"
          title="COMBAT"
          description="Connect an EVE character before ORVELLA can verify owned combat hulls and skills."
          badge={<DataBadge status="UNAVAILABLE" />}
        />
        <section className="state-panel">
          <UserPlus size={30} strokeWidth={1.5} aria-hidden="true" />
          <h2>No character connected</h2>
          <p>Combat readiness uses authorized assets and live character skills. ORVELLA will not substitute profile data.</p>
        </section>
      </div>
    );
  }
  return <CombatReadiness characterId={pilot.characterId} pilotName={pilot.characterName} onOpenPlan={onOpenPlan} />;
}

interface CombatReadinessProps {
  characterId: string;
  pilotName: string;
  onOpenPlan: () => void;
}

function CombatReadiness({ characterId, pilotName, onOpenPlan }: CombatReadinessProps) {
  const assets = usePeriodicLoad(characterId, loadAssetSnapshot, 'keep');
  const training = usePeriodicLoad(characterId, loadTrainingSnapshot, 'keep');
  const [selectedTypeId, setSelectedTypeId] = useState<number | null>(null);
  const [siteId, setSiteId] = useState(DEFAULT_SITE_ID);

  const ownedShips = useMemo(() => (Array.isArray(assets.value?.ownedShips) ? assets.value.ownedShips : undefined), [assets.value]);
  // The first owned hull is chosen once, when assets first arrive.
  useEffect(() => {
    if (selectedTypeId === null && ownedShips && ownedShips.length > 0) setSelectedTypeId(ownedShips[0].type_id);
  }, [ownedShips, selectedTypeId]);

  const selectedShip = useMemo(
    () => (selectedTypeId === null ? undefined : ownedShips?.find((ship) => ship.type_id === selectedTypeId)),
    [ownedShips, selectedTypeId],
  );
  const hull = selectedShip ? getShipByTypeId(selectedShip.type_id) : undefined;
  const trained = useMemo(() => trainedSkillsOf(training.value), [training.value]);
  const site = siteRuleById(siteId);
  const readiness = hullReadiness(hull, trained);
  // Only the first read of each counts as loading; a later failure keeps the earlier value.
  const shipsLoading = !assets.settled;
  const loading = { skills: !training.settled, ships: shipsLoading && !hull };
  const badge = assets.value?.status ?? training.value?.status ?? 'UNAVAILABLE';

  const checks: [string, string, ReactNode?][] = [
    ['OWNERSHIP', ownershipText(Boolean(hull), assets.value?.status, shipsLoading)],
    [
      'HULL READINESS',
      readinessText(readiness, loading),
      hull && readiness && !readiness.ready ? <TrainingTime requirements={hull.requirements} training={training.value} /> : null,
    ],
    [`${site.name.toUpperCase()} GATE`, gateText(hull, site, shipsLoading)],
    ['FITTED PERFORMANCE', 'UNAVAILABLE · ORVELLA does not yet provide an authoritative fitting simulator.'],
  ];

  return (
    <div className="dashboard combat-workspace">
      <PageHeader
        eyebrow="COMBAT READINESS / REAL-DATA FOUNDATION"
        title="COMBAT"
        description="Check an owned hull against live skills and a limited, attributed DED gate catalog. Unknown site mechanics stay unavailable."
        badge={<DataBadge status={badge} />}
      />
      <div className="combat-layout">
        <section className="combat-panel panel combat-builder">
          <p className="eyebrow">COMBAT LOADOUT CHECK</p>
          <h2>Choose hull and site</h2>
          <label className="combat-field">
            <span>PILOT</span>
            <input type="text" value={pilotName} readOnly />
          </label>
          <label className="combat-field">
            <span>OWNED SHIP</span>
            <select
              value={hull ? String(hull.typeId) : ''}
              onChange={(event) => setSelectedTypeId(event.target.value === '' ? null : Number(event.target.value))}
            >
              <option value="">{ownedShipPrompt(Boolean(assets.value), shipsLoading)}</option>
              {(ownedShips ?? []).map((ship, index) => (
                <option key={`${ship.item_id}-${index}`} value={String(ship.type_id)}>
                  {ship.name}
                </option>
              ))}
            </select>
          </label>
          <label className="combat-field">
            <span>CURATED SITE RULE</span>
            <select value={site.id} onChange={(event) => setSiteId(event.target.value)}>
              {DED_SITE_RULES.map((rule) => (
                <option key={rule.id} value={rule.id}>
                  {siteChoiceLabel(rule)}
                </option>
              ))}
            </select>
          </label>
          <button type="button" className="primary-action" disabled={!hull} onClick={onOpenPlan}>
            <ClipboardList size={14} aria-hidden="true" />
            BUILD MANUAL OPERATION
          </button>
          <p className="inspector-note">
            Assets and skills refresh automatically. Gate results are only for the cited DED 1/10–5/10 basic-hull rules;
            ORVELLA does not infer fit performance or unlisted site restrictions.
          </p>
        </section>

        <section className="combat-panel panel combat-result" aria-label="Combat hull status">
          <p className="eyebrow">COMBAT HULL STATUS</p>
          <h2>{hull ? hull.name : loading.ships ? 'LOADING SHIPS' : 'SHIP UNAVAILABLE'}</h2>
          <p className="inspector-subline">
            {hull ? `${hull.groupName} · CCP SDE hull record` : loading.ships ? 'Reading your owned ships from CCP…' : 'Select an authorized owned ship.'}
          </p>
          <dl className="combat-checks">
            {checks.map(([label, text, more]) => (
              <div key={label} className={`combat-check ${text.split(' ')[0].toLowerCase()}`}>
                <dt>{label}</dt>
                <dd>{text}</dd>
                {more}
              </div>
            ))}
          </dl>
        </section>

        <section className="combat-panel panel combat-site-rule">
          <p className="eyebrow">SITE RULE / COMMUNITY DATA</p>
          <h2>{site.rating} published limit</h2>
          <p className="inspector-subline">
            {site.category} · maximum basic hull class: {site.maximumHullClass}
          </p>
          <p className="combat-source">
            {site.sourceName} · last verified {site.lastVerified} · <OutsideLink href={site.sourceUrl} className="source-link">view source</OutsideLink>
          </p>
        </section>

        <section className="combat-panel panel combat-gate-basics">
          <p className="eyebrow">ACCELERATION GATE BASICS / CURATED</p>
          <h2>Before entering a site</h2>
          <ol>
            {GATE_BASICS.points.map((point) => (
              <li key={point}>{point}</li>
            ))}
          </ol>
          <p className="combat-source">
            {GATE_BASICS.source} · last verified {GATE_BASICS.lastVerified} · <OutsideLink href={GATE_BASICS.sourceUrl} className="source-link">
              view source
            </OutsideLink>
          </p>
        </section>
      </div>
    </div>
  );
}
