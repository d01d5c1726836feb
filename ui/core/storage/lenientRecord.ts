// Field readers for records that come back from storage or from other players:
// a wrong type reads as empty instead of reaching a view that expects text.

/** The value when it is a string, otherwise "". */
export function textField(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

/**
 * A plain copy of an object's own fields. Spreading defines each field (unlike
 * Object.assign, which sets them), so a parsed "__proto__" key stays an
 * ordinary field and never becomes the copy's prototype.
 */
export function copyOwnFields(source: Record<string, unknown>): Record<string, unknown> {
  return { ...source };
}
