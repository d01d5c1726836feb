// The ESI error-limit pause as the frame shows it: when ESI requests may leave
// again, and the sentence with the time left. The pause itself is kept where
// every ESI read passes (core/host/esiErrorLimit).
export { errorLimitNotice, esiPausedUntil, onEsiPause } from '../host/esiErrorLimit';
