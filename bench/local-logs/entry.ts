// What the benchmark loads: the manual logs' share block, records and report text.
export { buildShareBlock, importShareBlock } from '../../ui/workspaces/ExplorationWorkspace/shareBlock';
export { createSignature, EMPTY_SIGNATURE_FORM, mergeImport } from '../../ui/workspaces/ExplorationWorkspace/explorationRules';
export { createNote, EMPTY_NOTE_FORM } from '../../ui/workspaces/NotesWorkspace/notesRules';
export { createReport, EMPTY_REPORT_FORM } from '../../ui/workspaces/FeedbackWorkspace/feedbackReport';
export { OUTBOX_LIMIT } from '../../ui/workspaces/FeedbackWorkspace/feedbackOutbox';
