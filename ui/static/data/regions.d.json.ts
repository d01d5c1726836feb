/** [[regionId, name], …] for every region of systems.json, ascending id */
declare const rows: [number, string][];
export default rows;
