// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadTrainingSnapshot, type TrainingSnapshot } from '../../core/esi/characterSync';
import { addPilot, setActivePilot } from '../../core/session/pilotStore';
import { loadCharacterIdentity, type CharacterIdentity } from '../../core/esi/characterIdentity';
import { CharactersWorkspace } from './CharactersWorkspace';

vi.mock('../../core/esi/characterSync', () => ({ loadTrainingSnapshot: vi.fn() }));
vi.mock('../../core/esi/characterIdentity', () => ({ loadCharacterIdentity: vi.fn() }));

const AURA = { characterId: '90000001', characterName: 'Aura Vesper', scopes: [] };
const training: TrainingSnapshot = {
  skills: { skills: [{ skill_id: 3300, active_skill_level: 5 }, { skill_id: 3436, active_skill_level: 4 }], total_sp: 54_321_000 },
  queue: [
    { skill_id: 3300, finished_level: 5, queue_position: 0, finish_date: '2020-01-01T00:00:00Z' },
    { skill_id: 3436, finished_level: 5, queue_position: 1, finish_date: '2099-01-02T00:00:00Z' },
  ],
  status: 'CACHED DATA',
  fetchedAt: '2026-12-14T10:00:00.000Z',
};
const identity: CharacterIdentity = {
  characterId: '90000001',
  characterName: 'Aura Vesper',
  corporation: { id: 98000001, name: 'Vesper Deep Industries', ticker: 'VDI' },
  alliance: { id: 99000001, name: 'Orvella Test Alliance', ticker: 'OTA' },
  portraitUrl: 'https://images.example/characters/90000001/portrait?size=128',
  status: 'LIVE DATA',
  fetchedAt: '2026-12-14T10:00:00.000Z',
};

beforeEach(() => {
  localStorage.clear();
  vi.mocked(loadTrainingSnapshot).mockReset().mockResolvedValue(training);
  vi.mocked(loadCharacterIdentity).mockReset().mockResolvedValue(identity);
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

async function openCharacters() {
  render(<CharactersWorkspace />);
  await act(async () => undefined);
}

const hero = () => within(screen.getByRole('region', { name: 'Character identity' }));

describe('CharactersWorkspace', () => {
  it('shows the full sheet by group with a filter, the whole queue and the attributes with their speeds', async () => {
    addPilot(AURA);
    vi.mocked(loadTrainingSnapshot).mockResolvedValue({
      ...training,
      skills: {
        ...training.skills,
        skills: [
          ...training.skills.skills,
          { skill_id: 3386, active_skill_level: 4, trained_skill_level: 5, skillpoints_in_skill: 256000 },
          { skill_id: 32918, active_skill_level: 2, skillpoints_in_skill: 2829 },
        ],
      },
      attributes: {
        attributes: { charisma: 17, intelligence: 19, memory: 20, perception: 27, willpower: 21 },
        status: 'CACHED DATA',
        fetchedAt: '2026-12-14T10:00:00.000Z',
      },
    });
    await openCharacters();
    const sheet = within(screen.getByRole('region', { name: 'Skill sheet' }));
    expect(sheet.getByText('4 SKILLS IN 4 GROUPS')).toBeTruthy();
    const groups = () => [...document.querySelectorAll('.character-sheet details')] as HTMLDetailsElement[];
    expect(groups().map((g) => [g.querySelector('summary')?.textContent, g.open])).toEqual([
      ['Drones1 skill · 0 SP', false],
      ['Gunnery1 skill · 0 SP', false],
      ['Resource Processing1 skill · 256K SP', false],
      ['Spaceship Command1 skill · 2.8K SP', false],
    ]);
    expect(document.querySelectorAll('.sheet-skill-list')).toHaveLength(0); // collapsed groups draw no rows
    fireEvent.change(sheet.getByLabelText('FILTER SKILLS OR GROUPS'), { target: { value: 'min' } });
    expect(groups().map((g) => g.open)).toEqual([true, true]);
    expect([...document.querySelectorAll('.sheet-skill-list li')].map((li) => li.textContent)).toEqual([
      'MiningLEVEL 4 (TRAINED 5)256,000 SP',
      'Mining FrigateLEVEL 22,829 SP',
    ]);

    const queue = within(screen.getByRole('region', { name: 'Training queue' }));
    expect([...document.querySelectorAll('.character-queue-list li .queue-state')].map((el) => el.textContent)).toEqual([
      'FINISHED',
      'TRAINING',
    ]);
    expect(queue.getByText(/^Queue ends /)).toBeTruthy();

    const attributes = within(screen.getByRole('region', { name: 'Attributes' }));
    expect(attributes.getByText('PERCEPTION').nextSibling?.textContent).toBe('27');
    // Drones trains on memory + perception: (20 + 27 ÷ 2) × 60 points an hour.
    expect(attributes.getByRole('row', { name: /Memory \+ Perception/ }).textContent).toBe('Memory + Perception2,010Drones');
  });

  it('shows the connect note without a pilot and loads nothing', async () => {
    await openCharacters();
    expect(screen.getByText('Connect an EVE character before ORVELLA can display authorized records.')).toBeTruthy();
    expect(screen.getByText('No character connected')).toBeTruthy();
    expect(loadTrainingSnapshot).not.toHaveBeenCalled();
  });

  it('loads training then identity and shows the record', async () => {
    addPilot(AURA);
    setActivePilot(AURA.characterId);
    const order: string[] = [];
    vi.mocked(loadTrainingSnapshot).mockImplementation(async () => (order.push('training'), training));
    vi.mocked(loadCharacterIdentity).mockImplementation(async () => (order.push('identity'), identity));
    await openCharacters();
    expect(order).toEqual(['training', 'identity']);
    expect(hero().getByText('Vesper Deep Industries [VDI] · Orvella Test Alliance [OTA]')).toBeTruthy();
    expect(hero().getByAltText('Aura Vesper portrait')).toBeTruthy();
    expect(screen.getByText('54.3M')).toBeTruthy();
    expect(screen.getByText('SKILLS IN QUEUE').nextSibling?.textContent).toBe('2');
    expect(screen.getByText('QUEUE ENDS')).toBeTruthy();
    // The finished Gunnery entry stays in ESI's queue until login; Drones is training.
    const card = within(screen.getByRole('region', { name: 'Currently training' }));
    expect(card.getByRole('heading').textContent).toBe('Drones');
    expect(card.getByText(/^Training to level 5 · finishes /)).toBeTruthy();
    expect(screen.getByText('TOP 2 BY LEVEL')).toBeTruthy();
    expect(screen.getByText('CCP ESI · CACHED DATA · CCP SDE NAMES')).toBeTruthy();
    expect(screen.getAllByText('LIVE DATA').length).toBeGreaterThan(0);
  });

  it('shows a training failure as it is, keeps the identity apart, and clears it on the next tick', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] });
    addPilot(AURA);
    setActivePilot(AURA.characterId);
    vi.mocked(loadTrainingSnapshot).mockRejectedValueOnce('Add the public CCP Client ID in Settings before loading live EVE data.');
    vi.mocked(loadCharacterIdentity).mockRejectedValueOnce(new Error('CCP character identity is unavailable and no saved identity response exists.'));
    await openCharacters();
    expect(screen.getByRole('alert').textContent).toContain('Add the public CCP Client ID in Settings before loading live EVE data.');
    expect(hero().getByText('AV')).toBeTruthy();
    expect(hero().getByText(/^Identity details are unavailable\./)).toBeTruthy();
    expect(screen.getByText('UNAVAILABLE')).toBeTruthy();

    await act(async () => {
      vi.advanceTimersByTime(300_000);
    });
    await act(async () => undefined);
    expect(screen.queryByRole('alert')).toBeNull();
    expect(screen.getByText('54.3M')).toBeTruthy();
    expect(hero().getByText('Vesper Deep Industries [VDI] · Orvella Test Alliance [OTA]')).toBeTruthy();
    expect(loadTrainingSnapshot).toHaveBeenCalledTimes(2);
  });

  it('keeps the stored record after a good load when the refresh fails, and says so with the date of the data', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] });
    addPilot(AURA);
    setActivePilot(AURA.characterId);
    vi.mocked(loadTrainingSnapshot).mockResolvedValueOnce({ ...training, status: 'LIVE DATA' });
    await openCharacters();
    expect(screen.queryByText(/^Refresh failed/)).toBeNull();
    vi.mocked(loadTrainingSnapshot).mockResolvedValueOnce({ ...training, refreshFailure: 'ESI returned 503.' });
    await act(async () => {
      vi.advanceTimersByTime(300_000);
    });
    await act(async () => undefined);
    const shown = new Date(training.fetchedAt).toLocaleString();
    expect(screen.getByText(`Refresh failed: ESI returned 503. Showing data from ${shown}.`)).toBeTruthy();
    expect(screen.getByText('LAST UPDATED').nextSibling?.textContent).toBe(
      new Date(training.fetchedAt).toLocaleString(undefined, { dateStyle: 'short', timeStyle: 'short' }),
    );
    expect(screen.getByText('54.3M')).toBeTruthy();
  });

  it('skips a refresh while the last read still runs', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] });
    addPilot(AURA);
    setActivePilot(AURA.characterId);
    let finish: (snapshot: TrainingSnapshot) => void = () => {};
    vi.mocked(loadTrainingSnapshot).mockReturnValueOnce(new Promise((resolve) => (finish = resolve)));
    await openCharacters();
    await act(async () => {
      vi.advanceTimersByTime(300_000);
    });
    expect(loadTrainingSnapshot).toHaveBeenCalledTimes(1);
    await act(async () => finish(training));
    await act(async () => {
      vi.advanceTimersByTime(300_000);
    });
    expect(loadTrainingSnapshot).toHaveBeenCalledTimes(2);
    expect(screen.getByText('54.3M')).toBeTruthy();
  });

  it('shows the loading line before the first training result and no QUEUE ENDS for an empty queue', async () => {
    addPilot(AURA);
    setActivePilot(AURA.characterId);
    let finish: (snapshot: TrainingSnapshot) => void = () => {};
    vi.mocked(loadTrainingSnapshot).mockReturnValue(new Promise((resolve) => (finish = resolve)));
    await openCharacters();
    expect(screen.getByText('Loading approved skills and training queue from CCP…')).toBeTruthy();
    await act(async () => finish({ ...training, queue: [] }));
    expect(screen.getByText('SKILLS IN QUEUE').nextSibling?.textContent).toBe('0');
    expect(screen.queryByText('QUEUE ENDS')).toBeNull();
    expect(screen.queryByRole('region', { name: 'Currently training' })).toBeNull();
  });
});
