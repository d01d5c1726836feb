// The sections in rail order: each one's icon, view and the props the frame
// hands that view.
import {
  Activity,
  BookOpen,
  Boxes,
  ClipboardList,
  Compass,
  Crosshair,
  Gem,
  Map as MapIcon,
  MessageSquareText,
  Settings,
  ShoppingBag,
  Users,
  type LucideIcon,
} from 'lucide-react';
import type { RailEntry } from '../shell/frame/NavigationRail';
import type { Preferences } from '../shell/preferences';
import type { SectionLabel } from '../shell/sections';
import { WORKSPACE_VIEWS, type AnyView } from './workspaceRegistry';

/** What the shell can hand to a section's view. */
export interface SectionContext {
  navigate: (section: SectionLabel) => void;
  preferences: Preferences;
  onPreferencesChange: (next: Preferences) => void;
}

export interface SectionEntry {
  label: SectionLabel;
  /** Sections without an icon have no rail button. */
  icon?: LucideIcon;
  view: AnyView;
  props?: (context: SectionContext) => Record<string, unknown>;
}

function section(label: SectionLabel, icon: LucideIcon | undefined, props?: SectionEntry['props']): SectionEntry {
  return { label, icon, view: WORKSPACE_VIEWS[label], props };
}

export const SECTIONS: readonly SectionEntry[] = [
  section('COMMAND', Activity, ({ navigate }) => ({ onNavigate: navigate })),
  section('MAP', MapIcon),
  section('PLAN', ClipboardList),
  section('CHARACTERS', Users),
  section('SHIPS', Boxes, ({ navigate }) => ({ onOpenSavedFittings: () => navigate('CORPORATION') })),
  section('FITTINGS', Boxes),
  section('MY STUFF', ShoppingBag, ({ navigate }) => ({ onOpenShipLibrary: () => navigate('SHIPS') })),
  section('MARKET', ShoppingBag),
  section('ROUTES', MapIcon),
  section('MINING', Gem),
  section('EXPLORATION', Compass, ({ navigate }) => ({ onOpenWormholes: () => navigate('WORMHOLES') })),
  section('COMBAT', Crosshair, ({ navigate }) => ({ onOpenPlan: () => navigate('PLAN') })),
  section('CORPORATION', Users, ({ navigate }) => ({ onOpenFittings: () => navigate('FITTINGS') })),
  section('NOTES', BookOpen),
  section('FEEDBACK', MessageSquareText),
  section('SETTINGS', Settings, ({ preferences, onPreferencesChange }) => ({ preferences, onChange: onPreferencesChange })),
  section('WORMHOLES', undefined),
];

/** The rail's buttons: every section with an icon, in table order. */
export const RAIL_ENTRIES: readonly RailEntry[] = SECTIONS.flatMap(({ label, icon }) => (icon ? [{ label, icon }] : []));

export function findSection(label: string): SectionEntry | undefined {
  return SECTIONS.find((entry) => entry.label === label);
}
