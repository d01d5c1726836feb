// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { NOTES_KEY } from './noteRecord';
import { NotesWorkspace } from '.';

beforeEach(() => localStorage.clear());
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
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
});
