// The words every data result carries in its `status` (or `provenance`) field.
export type ProvenanceLabel =
  | 'LIVE DATA'
  | 'CACHED DATA'
  | 'STATIC DATA'
  | 'COMMUNITY DATA'
  | 'MANUAL DATA'
  | 'UNAVAILABLE';

/** The two labels a live read can end with. */
export type LiveReadLabel = 'LIVE DATA' | 'CACHED DATA';
