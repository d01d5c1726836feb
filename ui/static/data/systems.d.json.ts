/** [id, name, security, regionId, x, y], ascending id */
declare const rows: [number, string, number, number, number, number][];
export default rows;
