/** parallel arrays, ascending id */
declare const table: { ids: number[]; names: string[] };
export default table;
