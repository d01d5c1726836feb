export { SettingsWorkspace } from './SettingsWorkspace';
export { requestConnectionPanelFocus } from './connectionPanelFocus';
