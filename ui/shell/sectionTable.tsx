import type { ComponentType } from 'react';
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
import { CommandDashboard } from './CommandDashboard';
import { SettingsWorkspace } from './settings/SettingsWorkspace';
import type { Preferences } from './preferences';
import { preloadableView, type PreloadableView } from './preloadableView';

export type SectionLabel =
  | 'COMMAND'
  | 'MAP'
  | 'PLAN'
  | 'CHARACTERS'
  | 'SHIPS'
  | 'FITTINGS'
  | 'MY STUFF'
  | 'MARKET'
  | 'ROUTES'
  | 'MINING'
  | 'EXPLORATION'
  | 'COMBAT'
  | 'CORPORATION'
  | 'NOTES'
  | 'FEEDBACK'
  | 'SETTINGS'
  | 'WORMHOLES';

/** What the shell can hand to a section's view. */
export interface SectionContext {
  navigate: (section: SectionLabel) => void;
  preferences: Preferences;
  onPreferencesChange: (next: Preferences) => void;
}

// Views differ in their props; each entry's `props` builds exactly the ones its view takes.
type AnyView = ComponentType<any>;

export interface SectionEntry {
  label: SectionLabel;
  /** Sections without an icon have no rail button. */
  icon?: LucideIcon;
  view: AnyView;
  props?: (context: SectionContext) => Record<string, unknown>;
}

/** A workspace loaded as its own piece on first use (or ahead, see preloadSection); kept once loaded. */
function workspace<Name extends string>(load: () => Promise<Record<Name, AnyView>>, name: Name): PreloadableView {
  return preloadableView(async () => (await load())[name]);
}

export const SECTIONS: readonly SectionEntry[] = [
  { label: 'COMMAND', icon: Activity, view: CommandDashboard, props: ({ navigate }) => ({ onNavigate: navigate }) },
  { label: 'MAP', icon: MapIcon, view: workspace(() => import('../workspaces/MapWorkspace'), 'MapWorkspace') },
  { label: 'PLAN', icon: ClipboardList, view: workspace(() => import('../workspaces/PlanWorkspace'), 'PlanWorkspace') },
  {
    label: 'CHARACTERS',
    icon: Users,
    view: workspace(() => import('../workspaces/CharactersWorkspace'), 'CharactersWorkspace'),
  },
  {
    label: 'SHIPS',
    icon: Boxes,
    view: workspace(() => import('../workspaces/ShipsWorkspace'), 'ShipsWorkspace'),
    props: ({ navigate }) => ({ onOpenSavedFittings: () => navigate('CORPORATION') }),
  },
  {
    label: 'FITTINGS',
    icon: Boxes,
    view: workspace(() => import('../workspaces/FittingsWorkspace'), 'FittingsWorkspace'),
  },
  {
    label: 'MY STUFF',
    icon: ShoppingBag,
    view: workspace(() => import('../workspaces/AssetsWorkspace'), 'AssetsWorkspace'),
    props: ({ navigate }) => ({ onOpenShipLibrary: () => navigate('SHIPS') }),
  },
  {
    label: 'MARKET',
    icon: ShoppingBag,
    view: workspace(() => import('../workspaces/MarketWorkspace'), 'MarketWorkspace'),
  },
  { label: 'ROUTES', icon: MapIcon, view: workspace(() => import('../workspaces/RoutesWorkspace'), 'RoutesWorkspace') },
  { label: 'MINING', icon: Gem, view: workspace(() => import('../workspaces/MiningWorkspace'), 'MiningWorkspace') },
  {
    label: 'EXPLORATION',
    icon: Compass,
    view: workspace(() => import('../workspaces/ExplorationWorkspace'), 'ExplorationWorkspace'),
    props: ({ navigate }) => ({ onOpenWormholes: () => navigate('WORMHOLES') }),
  },
  {
    label: 'COMBAT',
    icon: Crosshair,
    view: workspace(() => import('../workspaces/CombatWorkspace'), 'CombatWorkspace'),
    props: ({ navigate }) => ({ onOpenPlan: () => navigate('PLAN') }),
  },
  {
    label: 'CORPORATION',
    icon: Users,
    view: workspace(() => import('../workspaces/CorporationWorkspace'), 'CorporationWorkspace'),
    props: ({ navigate }) => ({ onOpenFittings: () => navigate('FITTINGS') }),
  },
  { label: 'NOTES', icon: BookOpen, view: workspace(() => import('../workspaces/NotesWorkspace'), 'NotesWorkspace') },
  {
    label: 'FEEDBACK',
    icon: MessageSquareText,
    view: workspace(() => import('../workspaces/FeedbackWorkspace'), 'FeedbackWorkspace'),
  },
  {
    label: 'SETTINGS',
    icon: Settings,
    view: SettingsWorkspace,
    props: ({ preferences, onPreferencesChange }) => ({ preferences, onChange: onPreferencesChange }),
  },
  {
    label: 'WORMHOLES',
    view: workspace(() => import('../workspaces/WormholesWorkspace'), 'WormholesWorkspace'),
  },
];

export function findSection(label: string): SectionEntry | undefined {
  return SECTIONS.find((entry) => entry.label === label);
}

/** Starts loading a section's piece before it is opened; a failure shows when the section opens. */
export function preloadSection(label: SectionLabel): void {
  const view = findSection(label)?.view as Partial<PreloadableView> | undefined;
  view?.preload?.().catch(() => undefined);
}
