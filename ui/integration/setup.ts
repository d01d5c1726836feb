// Node has no web storage; the UI core reads it from globalThis on each call.
import { installWebStorage } from './harness/memoryStorage';

installWebStorage();
