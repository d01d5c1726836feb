// Node has no web storage and no IndexedDB; the UI core reads both from
// globalThis on each call.
import 'fake-indexeddb/auto';
import { installWebStorage } from './harness/memoryStorage';

installWebStorage();
