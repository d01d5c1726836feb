// A pilot's saved EVE fitting as ESI returns it (snake-case fields kept as is).

export interface SavedFittingItem {
  type_id: number;
  /** ESI location flag: "HiSlot0" … "SubSystemSlot3", "DroneBay", "Cargo", … */
  flag: string;
  quantity: number;
}

export interface SavedFitting {
  fitting_id: number;
  name: string;
  description: string;
  ship_type_id: number;
  items: SavedFittingItem[];
}
