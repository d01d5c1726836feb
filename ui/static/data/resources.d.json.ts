/** [kind, typeId, name, volume]: GAS, then ICE, then ORE, each sorted by name */
declare const rows: ['ORE' | 'GAS' | 'ICE', number, string, number][];
export default rows;
