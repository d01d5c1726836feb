// Field readers for records that come back from storage or from other players:
// a wrong type reads as empty instead of reaching a view that expects text.

/** The value when it is a string, otherwise "". */
export function textField(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

/**
 * A plain copy of an object's own fields. Each field is defined, not assigned,
 * so a parsed "__proto__" key stays an ordinary field and never becomes the
 * copy's prototype.
 */
export function copyOwnFields(source: Record<string, unknown>): Record<string, unknown> {
  const copy: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(source)) {
    Object.defineProperty(copy, key, { value, enumerable: true, writable: true, configurable: true });
  }
  return copy;
}
