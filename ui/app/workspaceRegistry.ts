// Every workspace's view by section. COMMAND (where the app opens) and SETTINGS
// (where CONNECT PILOT leads) are part of the first load; every other workspace
// is its own piece, loaded on first use or ahead (see preloadSection).
import type { ComponentType } from 'react';
import type { SectionLabel } from '../shell/sections';
import { CommandWorkspace } from '../workspaces/CommandWorkspace';
import { SettingsWorkspace } from '../workspaces/SettingsWorkspace';
import { preloadableView, type PreloadableView } from './preloadableView';

// Views differ in their props; the section table builds exactly the ones each view takes.
export type AnyView = ComponentType<any>;

/** A workspace loaded as its own piece on first use; kept once loaded. */
function lazyWorkspace<Name extends string>(load: () => Promise<Record<Name, AnyView>>, name: Name): PreloadableView {
  return preloadableView(async () => (await load())[name]);
}

export const WORKSPACE_VIEWS: Readonly<Record<SectionLabel, AnyView>> = {
  COMMAND: CommandWorkspace,
  MAP: lazyWorkspace(() => import('../workspaces/MapWorkspace'), 'MapWorkspace'),
  PLAN: lazyWorkspace(() => import('../workspaces/PlanWorkspace'), 'PlanWorkspace'),
  CHARACTERS: lazyWorkspace(() => import('../workspaces/CharactersWorkspace'), 'CharactersWorkspace'),
  SHIPS: lazyWorkspace(() => import('../workspaces/ShipsWorkspace'), 'ShipsWorkspace'),
  FITTINGS: lazyWorkspace(() => import('../workspaces/FittingsWorkspace'), 'FittingsWorkspace'),
  'MY STUFF': lazyWorkspace(() => import('../workspaces/AssetsWorkspace'), 'AssetsWorkspace'),
  MARKET: lazyWorkspace(() => import('../workspaces/MarketWorkspace'), 'MarketWorkspace'),
  ROUTES: lazyWorkspace(() => import('../workspaces/RoutesWorkspace'), 'RoutesWorkspace'),
  MINING: lazyWorkspace(() => import('../workspaces/MiningWorkspace'), 'MiningWorkspace'),
  EXPLORATION: lazyWorkspace(() => import('../workspaces/ExplorationWorkspace'), 'ExplorationWorkspace'),
  COMBAT: lazyWorkspace(() => import('../workspaces/CombatWorkspace'), 'CombatWorkspace'),
  CORPORATION: lazyWorkspace(() => import('../workspaces/CorporationWorkspace'), 'CorporationWorkspace'),
  NOTES: lazyWorkspace(() => import('../workspaces/NotesWorkspace'), 'NotesWorkspace'),
  FEEDBACK: lazyWorkspace(() => import('../workspaces/FeedbackWorkspace'), 'FeedbackWorkspace'),
  SETTINGS: SettingsWorkspace,
  WORMHOLES: lazyWorkspace(() => import('../workspaces/WormholesWorkspace'), 'WormholesWorkspace'),
};

/** Starts loading a workspace's piece before it is opened; a failure shows when the section opens. */
export function preloadWorkspace(label: SectionLabel): void {
  const view = WORKSPACE_VIEWS[label] as Partial<PreloadableView> | undefined;
  view?.preload?.().catch(() => undefined);
}
