// CONNECT PILOT and MANAGE PILOTS lead straight to the connection panel: SETTINGS opens (or is
// already open) with the panel scrolled into view and its first control focused.

export const CONNECTION_PANEL_FOCUS_EVENT = 'orvella:connection-panel-focus';

let pending = false;

export function requestConnectionPanelFocus(): void {
  pending = true;
  window.dispatchEvent(new Event(CONNECTION_PANEL_FOCUS_EVENT));
}

/** True once after a request, for the panel that answers it. */
export function takeConnectionPanelFocusRequest(): boolean {
  const requested = pending;
  pending = false;
  return requested;
}

const FOCUSABLE = 'input:not([readonly]):not([disabled]), select:not([disabled]), button:not([disabled]), summary';

export function focusFirstControl(panel: HTMLElement): void {
  panel.scrollIntoView?.({ block: 'start' });
  const first = panel.querySelector<HTMLElement>(FOCUSABLE);
  first?.focus({ preventScroll: true });
}
