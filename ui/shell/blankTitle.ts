// The one sentence for a title (or name) that holds only spaces, wherever a
// player enters one: NOTES, CORPORATION's boards, FEEDBACK.

/** "Enter the note title: spaces alone cannot be saved." */
export function blankTitleSentence(field: string): string {
  return `Enter the ${field}: spaces alone cannot be saved.`;
}

/** The sentence while a typed title holds only spaces; nothing while it is empty or has text. */
export function spacesOnlyTitleNotice(text: string, field: string): string | undefined {
  return text !== '' && text.trim() === '' ? blankTitleSentence(field) : undefined;
}
