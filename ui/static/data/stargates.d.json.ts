/** flat [from, to, from, to, …] in the SDE export's order */
declare const pairs: number[];
export default pairs;
