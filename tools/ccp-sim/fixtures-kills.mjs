// Killmails: zKillboard lists them per system ({killmail_id, zkb} only), ESI
// gives each one in full at /v1/killmails/{killmail_id}/{killmail_hash}/.
// Like CCP's, a killmail never changes: its time is fixed when the simulator
// starts, so after a day a loss leaves zKillboard's 24-hour window.
import crypto from 'node:crypto';

// Per system, in the order zKillboard lists them; ages in hours before the
// start. Killmail IDs grow with time, as CCP's do.
export const ZKILL_LOSSES = {
  // Jita: the newest entry is an NPC loss, so the newest player loss is the second.
  30000142: [
    { id: 129000005, hoursAgo: 0.3, npc: true, totalValue: 0, solo: false },
    { id: 129000004, hoursAgo: 0.5, npc: false, totalValue: 1843000000.5, solo: true },
    { id: 129000003, hoursAgo: 3.7, npc: false, totalValue: 10250000, solo: false },
    { id: 129000002, hoursAgo: 9.1, npc: false, totalValue: 625500.25, solo: true },
    { id: 129000001, hoursAgo: 20.4, npc: true, totalValue: 2100000, solo: false },
  ],
  30002768: [
    { id: 129000103, hoursAgo: 0.1, npc: false, totalValue: 3900000000, solo: false },
    { id: 129000102, hoursAgo: 2.0, npc: false, totalValue: 45000000, solo: false },
    { id: 129000101, hoursAgo: 6.6, npc: false, totalValue: 1200000, solo: true },
  ],
  30002659: [
    { id: 129000201, hoursAgo: 14.0, npc: false, totalValue: 88000000, solo: true },
  ],
  // Amarr's list is not newest first: the newest loss (highest ID) is the second entry.
  30002187: [
    { id: 129000402, hoursAgo: 5.0, npc: false, totalValue: 42000000, solo: true },
    { id: 129000403, hoursAgo: 0.8, npc: false, totalValue: 310000000, solo: false },
    { id: 129000401, hoursAgo: 11.5, npc: false, totalValue: 1500000, solo: true },
  ],
  // Every loss in Niarja is an NPC kill.
  30003504: [
    { id: 129000302, hoursAgo: 1.0, npc: true, totalValue: 5000000, solo: false },
    { id: 129000301, hoursAgo: 4.0, npc: true, totalValue: 7500000, solo: false },
  ],
};

const HOUR = 3600_000;
const VICTIM_HULLS = [32880, 605, 24692, 17480, 626, 648];
const ATTACKER_HULLS = [16229, 626, 1944];
const NPC_FACTION = 500010;

/** The 40-hex-digit hash CCP pairs with a killmail ID. */
export function killmailHash(id) {
  return crypto.createHash('sha1').update(`killmail:${id}`).digest('hex');
}

function isoSeconds(ms) {
  return new Date(Math.floor(ms / 1000) * 1000).toISOString().replace('.000Z', 'Z');
}

function esiKillmail(loss, systemId, time) {
  const n = loss.id % 1000;
  const victim = {
    character_id: 2112000000 + n,
    corporation_id: 98100000 + (n % 7),
    damage_taken: 1200 + n * 37,
    items: [{ flag: 27, item_type_id: 482, quantity_destroyed: 1, singleton: 0 }],
    position: { x: 1.5e12 + n, y: -3.2e10, z: 7.7e11 },
    ship_type_id: VICTIM_HULLS[n % VICTIM_HULLS.length],
  };
  const attackers = loss.npc
    ? [{ damage_done: victim.damage_taken, faction_id: NPC_FACTION, final_blow: true, security_status: 0, ship_type_id: 11129 }]
    : Array.from({ length: loss.solo ? 1 : 3 }, (_, i) => ({
      character_id: 2113000000 + n * 10 + i,
      corporation_id: 98200000 + i,
      damage_done: Math.floor(victim.damage_taken / (loss.solo ? 1 : 3)),
      final_blow: i === 0,
      security_status: -2.5 + i,
      ship_type_id: ATTACKER_HULLS[i % ATTACKER_HULLS.length],
      weapon_type_id: 3057,
    }));
  return { attackers, killmail_id: loss.id, killmail_time: time, solar_system_id: systemId, victim };
}

/** Every fixture killmail, by ID: {systemId, at (ms), hash, loss, esi (ESI's body)}. */
export function createKillmails(now) {
  const killmails = new Map();
  for (const [system, losses] of Object.entries(ZKILL_LOSSES)) {
    for (const loss of losses) {
      const at = Math.floor((now - loss.hoursAgo * HOUR) / 1000) * 1000;
      killmails.set(loss.id, {
        systemId: Number(system), at, hash: killmailHash(loss.id), loss, esi: esiKillmail(loss, Number(system), isoSeconds(at)),
      });
    }
  }
  return killmails;
}

/** zKillboard's list entry for a killmail: its ID and the zkb block, nothing else. */
export function zkillEntry(killmail, esiBaseUrl) {
  const { loss, hash } = killmail;
  const destroyed = Math.round(loss.totalValue * 0.7 * 100) / 100;
  return {
    killmail_id: loss.id,
    zkb: {
      locationID: 40000000 + (loss.id % 1000),
      hash,
      fittedValue: Math.round(loss.totalValue * 0.4 * 100) / 100,
      droppedValue: Math.round((loss.totalValue - destroyed) * 100) / 100,
      destroyedValue: destroyed,
      totalValue: loss.totalValue,
      points: loss.npc ? 1 : 10,
      npc: loss.npc,
      solo: loss.solo,
      awox: false,
      labels: [loss.npc ? 'npc' : 'pvp', loss.solo ? 'solo' : 'fleet'],
      href: `${esiBaseUrl}/v1/killmails/${loss.id}/${hash}/`,
    },
  };
}
