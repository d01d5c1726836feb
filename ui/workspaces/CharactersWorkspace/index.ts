export { CharactersWorkspace } from './CharactersWorkspace';
