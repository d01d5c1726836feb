// FEEDBACK's skill-point check through the real data core, the host's ESI
// gateway and the CCP simulator's fixture pilots.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { createCharacterSync } from '../core/esi/characterSync';
import { storedValue } from '../core/esi/responseStoreTestKit';
import { eligibilityText, isEligible, startSkillCheck, type SkillCheck } from '../workspaces/FeedbackWorkspace/skillCheck';
import { signInPilot, startWorld, type World } from './harness/world';

let world: World;

beforeAll(async () => {
  world = await startWorld();
});
afterAll(async () => {
  await world?.stop();
});

async function signInAs(characterId: number): Promise<string> {
  await world.sim.settings({ nextPilot: characterId });
  const { identity } = await signInPilot();
  return identity.characterId;
}

function check(characterId: string): Promise<SkillCheck> {
  const sync = createCharacterSync();
  return new Promise((resolve) => startSkillCheck(characterId, sync.loadTrainingSnapshot, resolve));
}

describe('FEEDBACK skill-point check against the simulator', () => {
  it('unlocks Aura Vesper and keeps Kade Orlan locked with the missing points', async () => {
    const aura = await check(await signInAs(90000001));
    expect(aura).toEqual({ state: 'verified', totalSkillPoints: 3_550_345 });
    expect(isEligible(aura)).toBe(true);
    expect(eligibilityText(aura, 'Aura Vesper').line).toBe('Aura Vesper qualifies with 3,550,345 skill points.');

    const kade = await check(await signInAs(90000002));
    expect(kade).toEqual({ state: 'verified', totalSkillPoints: 799_665 });
    expect(isEligible(kade)).toBe(false);
    expect(eligibilityText(kade, 'Kade Orlan').line).toBe('1,700,335 more skill points are required. The threshold is 2.5 million.');
  });

  it('says verification is unavailable when skills answer 503 and nothing is cached', async () => {
    const mira = await signInAs(90000003);
    expect(await storedValue(`character:${mira}:skills`)).toBeUndefined();
    await world.sim.addFault({ kind: 'server-error', status: 503, path: `/v4/characters/${mira}/skills/` });
    const result = await check(mira);
    expect(result).toEqual({ state: 'failed', message: 'Skill-point verification is unavailable.' });
    expect(eligibilityText(result, 'Mira Tessaro').state).toBe('FEEDBACK LOCKED');
  });
});
