// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { NOTES_KEY } from './noteRecord';
import { NotesWorkspace } from '.';

beforeEach(() => localStorage.clear());
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.useRealTimers();
});

const field = (name: string) => screen.getByRole(name === 'CATEGORY' ? 'combobox' : 'textbox', { name }) as HTMLInputElement;
function fill(category: string, title: string, body: string) {
  fireEvent.change(field('CATEGORY'), { target: { value: category } });
  fireEvent.change(field('TITLE'), { target: { value: title } });
  fireEvent.change(field('NOTE'), { target: { value: body } });
}
const save = () => fireEvent.submit(screen.getByRole('button', { name: 'SAVE NOTE' }));
const stored = () => JSON.parse(localStorage.getItem(NOTES_KEY) ?? 'null');

describe('NotesWorkspace', () => {
  it('saves nothing for a blank title and leaves the form as typed', () => {
    render(<NotesWorkspace />);
    expect(screen.getByText('Your notes will appear here')).toBeTruthy();
    fill('SHIP', '   ', 'body');
    save();
    expect(stored()).toEqual([]);
    expect([field('CATEGORY').value, field('TITLE').value, field('NOTE').value]).toEqual(['SHIP', '   ', 'body']);
    expect(screen.getByRole('alert').textContent).toBe('Enter the note title: spaces alone cannot be saved.');
  });

  it('puts a new note first and resets the form to GENERAL', () => {
    localStorage.setItem(NOTES_KEY, JSON.stringify([{ id: 'old', category: 'SYSTEM', title: 'Hek', body: 'Busy', updatedAt: 'yesterday' }]));
    render(<NotesWorkspace />);
    fill('MINING', ' Veldspar belt ', 'Quiet at 02:00');
    save();
    expect(stored().map((note: { title: string; category: string }) => [note.title, note.category])).toEqual([
      [' Veldspar belt ', 'MINING'],
      ['Hek', 'SYSTEM'],
    ]);
    expect([field('CATEGORY').value, field('TITLE').value, field('NOTE').value]).toEqual(['GENERAL', '', '']);
    expect(screen.getByRole('heading', { name: '2 notes' })).toBeTruthy();
    expect(screen.getByText('UPDATED yesterday')).toBeTruthy();
  });

  it('refuses text that would take a field past its limit, keeping what it held', () => {
    render(<NotesWorkspace />);
    fill('GENERAL', 'Long paste', 'Typed first.');
    const paste = new InputEvent('beforeinput', { data: 'x'.repeat(1 << 20), inputType: 'insertText', bubbles: true, cancelable: true });
    act(() => {
      field('NOTE').dispatchEvent(paste);
    });
    expect(paste.defaultPrevented).toBe(true);
    const typed = new InputEvent('beforeinput', { data: 'y', inputType: 'insertText', bubbles: true, cancelable: true });
    field('NOTE').dispatchEvent(typed);
    expect(typed.defaultPrevented).toBe(false);
    // Text that arrives by other means is refused as the field changes.
    fireEvent.change(field('TITLE'), { target: { value: 'z'.repeat(20_000) } });
    expect(field('TITLE').value).toBe('Long paste');
    expect(screen.getByRole('alert').textContent).toBe(
      `This field holds at most ${(10_000).toLocaleString()} characters: the ${(20_000 - 10).toLocaleString()} characters just entered were not added.`,
    );
    save();
    expect(stored()[0]).toMatchObject({ title: 'Long paste', body: 'Typed first.' });
  });

  it('keeps the typed note and the list when the store refuses the write', () => {
    render(<NotesWorkspace />);
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    fill('FIT', 'Heron fit', 'Relic analyzer');
    save();
    expect(screen.getByRole('alert').textContent).toBe(
      'ORVELLA could not save the note: local storage on this device is full or unavailable. Nothing was saved.',
    );
    expect([field('TITLE').value, field('NOTE').value]).toEqual(['Heron fit', 'Relic analyzer']);
    expect(screen.getByText('Your notes will appear here')).toBeTruthy();
  });

  it('leaves an unreadable store alone until the next save, and filters in memory', () => {
    localStorage.setItem(NOTES_KEY, '{"not":"a list"}');
    render(<NotesWorkspace />);
    expect(localStorage.getItem(NOTES_KEY)).toBe('{"not":"a list"}');
    fill('SYSTEM', 'Jita', 'Camped gate');
    save();
    fill('SHIP', 'Venture', 'Cheap miner');
    save();
    fireEvent.change(screen.getByRole('searchbox', { name: 'FILTER NOTES' }), { target: { value: 'camped' } });
    expect(screen.getAllByRole('listitem').map((item) => item.querySelector('h3')?.textContent)).toEqual(['Jita']);
    fireEvent.change(screen.getByRole('combobox', { name: 'FILTER CATEGORY' }), { target: { value: 'SHIP' } });
    expect(screen.getByText('No notes match this filter.')).toBeTruthy();
    expect(screen.getByRole('heading', { name: '2 notes' })).toBeTruthy();
  });

  it('edits a note in place, deletes one without asking, and UNDO puts it back where it was', () => {
    vi.useFakeTimers();
    localStorage.setItem(NOTES_KEY, JSON.stringify(['Jita', 'Hek markte', 'Amarr'].map((title, index) => (
      { id: `n${index}`, category: 'SYSTEM', title, body: 'text', updatedAt: 'yesterday' }))));
    render(<NotesWorkspace />);
    const titles = () => screen.getAllByRole('listitem').map((item) => item.querySelector('h3')?.textContent);
    fireEvent.click(screen.getByRole('button', { name: 'EDIT Hek markte' }));
    expect(field('TITLE').value).toBe('Hek markte');
    fireEvent.change(field('TITLE'), { target: { value: 'Hek market' } });
    fireEvent.submit(screen.getByRole('button', { name: 'SAVE CHANGES' }));
    expect(titles()).toEqual(['Jita', 'Hek market', 'Amarr']);
    expect(stored()[1]).toMatchObject({ id: 'n1', title: 'Hek market' });
    expect(stored()[1].updatedAt).not.toBe('yesterday');
    expect(screen.getByRole('button', { name: 'SAVE NOTE' })).toBeTruthy();

    fireEvent.click(screen.getByRole('button', { name: 'DELETE Hek market' }));
    expect(titles()).toEqual(['Jita', 'Amarr']);
    expect(stored().map((note: { id: string }) => note.id)).toEqual(['n0', 'n2']);
    expect(screen.getByRole('status').textContent).toBe('Note “Hek market” deleted.UNDO');
    fireEvent.click(screen.getByRole('button', { name: 'UNDO' }));
    expect(titles()).toEqual(['Jita', 'Hek market', 'Amarr']);
    expect(stored().map((note: { id: string }) => note.id)).toEqual(['n0', 'n1', 'n2']);
    expect(screen.queryByRole('button', { name: 'UNDO' })).toBeNull();

    fireEvent.click(screen.getByRole('button', { name: 'DELETE Jita' }));
    act(() => vi.advanceTimersByTime(9_900));
    expect(screen.getByRole('button', { name: 'UNDO' })).toBeTruthy();
    act(() => vi.advanceTimersByTime(200));
    expect(screen.queryByRole('button', { name: 'UNDO' })).toBeNull();
    expect(titles()).toEqual(['Hek market', 'Amarr']);
  });

  it('keeps the typed change when the store refuses it, and shows nothing as saved', () => {
    localStorage.setItem(NOTES_KEY, JSON.stringify([{ id: 'n0', category: 'SYSTEM', title: 'Jita', body: 'text', updatedAt: 'yesterday' }]));
    render(<NotesWorkspace />);
    fireEvent.click(screen.getByRole('button', { name: 'EDIT Jita' }));
    fireEvent.change(field('NOTE'), { target: { value: 'changed text' } });
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    fireEvent.submit(screen.getByRole('button', { name: 'SAVE CHANGES' }));
    expect(screen.getByRole('alert').textContent).toBe(
      'ORVELLA could not save the changed note: local storage on this device is full or unavailable. Nothing was saved.',
    );
    expect(field('NOTE').value).toBe('changed text');
    expect(screen.getByText('text')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'DELETE Jita' }));
    expect(screen.getAllByRole('alert').map((line) => line.textContent)).toContain(
      'ORVELLA could not save the change: local storage on this device is full or unavailable. Nothing was saved.',
    );
    expect(screen.getByRole('heading', { name: '1 note' })).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'UNDO' })).toBeNull();
  });

  it('shows the first lines of a long note with MORE, and all of it after', () => {
    const body = 'x'.repeat(100_000);
    localStorage.setItem(NOTES_KEY, JSON.stringify([{ id: 'n0', category: 'SYSTEM', title: 'Long', body, updatedAt: 'yesterday' }]));
    render(<NotesWorkspace />);
    const text = () => document.querySelector('.note-row .log-body')!;
    expect(text().className).toBe('log-body clamped');
    expect(text().textContent!.length).toBeLessThan(1000);
    fireEvent.click(screen.getByRole('button', { name: 'MORE' }));
    expect(text().textContent).toBe(body);
    expect(screen.getByRole('button', { name: 'LESS' }).getAttribute('aria-expanded')).toBe('true');
  });
});
