// The sections the frame navigates between: one per workspace.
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
