// What the benchmark loads: the UI's own start-up tables and route search.
export { findRoute } from '../../ui/static/route';
export { allSystems, findSystemByName } from '../../ui/static/systems';
export { allStargateLinks } from '../../ui/static/stargates';
export { allShips } from '../../ui/static/ships';
export { resourceTypes } from '../../ui/static/resources';
export { skillName } from '../../ui/static/skills';
