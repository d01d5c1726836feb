/** [typeId, name], ascending id */
declare const rows: [number, string][];
export default rows;
