import { describe, expect, it } from 'vitest';
import { spacesOnlyTitleNotice } from './blankTitle';

describe('spaces-only title', () => {
  it.each([
    ['', undefined],
    ['   ', 'Enter the note title: spaces alone cannot be saved.'],
    ['\t \n', 'Enter the note title: spaces alone cannot be saved.'],
    [' Hek ', undefined],
  ])('%j gives %j', (text, sentence) => {
    expect(spacesOnlyTitleNotice(text, 'note title')).toBe(sentence);
  });
});
