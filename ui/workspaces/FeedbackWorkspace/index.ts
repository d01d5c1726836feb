export { FeedbackWorkspace } from './FeedbackWorkspace';
