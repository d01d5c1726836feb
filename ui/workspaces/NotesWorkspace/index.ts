export { NotesWorkspace } from './NotesWorkspace';
