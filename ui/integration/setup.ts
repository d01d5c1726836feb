// Node has no web storage and no IndexedDB; the UI core reads both from
// globalThis on each call.
import 'fake-indexeddb/auto';
import { beforeEach } from 'vitest';
import { clearEsiErrorLimit } from '../core/host/esiErrorLimit';
import { installWebStorage } from './harness/memoryStorage';

installWebStorage();
// Each case starts with ESI's error limit unspent; a case that spends it waits out its own pause.
beforeEach(() => clearEsiErrorLimit());
