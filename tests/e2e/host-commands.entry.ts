// The UI's host commands with its own transport, for the tests and benchmarks
// that call them in the app's page as the UI does (see page-bundle.mjs).
export { fetchEveEsi, fetchZkillSystemActivity } from '../../ui/core/host/commands';
export { invokeCommand } from '../../ui/core/host/invokeCommand';
