export { WindowedList, type WindowedListProps } from './WindowedList';
export { visibleWindow } from './lineWindow';
export {
  groupPage,
  groupedLineAt,
  groupedLineKey,
  layoutGroupedLines,
  type GroupPage,
  type GroupedLayout,
  type GroupedLine,
  type LineGroup,
} from './groupedLines';
