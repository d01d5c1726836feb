export { MarketWorkspace } from './MarketWorkspace';
