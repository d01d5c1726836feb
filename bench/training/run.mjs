#!/usr/bin/env node
// Training-time benchmark: the time every hull of the ship table (423) takes
// each of four connected pilots, every missing prerequisite chain followed,
// as "which pilot first" and SHIPS need it. Bundled by the UI's own Vite and
// run under Node. Prints the median (and 99th percentile) of one whole pass:
// building the four pilots' skill maps, 4 × 423 plans and their texts
// (goal < 50 ms).
//
//   node bench/training/run.mjs [--rounds R]
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { numberOption, percentile, seededRandom, withUiBundle } from '../harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const rounds = numberOption('--rounds', 101);

await withUiBundle(join(here, 'entry.ts'), async (ui) => {
  const ships = ui.allShips();
  const skills = ui.allSkillDetails();
  const next = seededRandom(20261216);

  // Four pilots from a fresh start to a veteran: each holds a share of all
  // skills at random levels, with random skill points inside the level.
  const pilotRows = [0.05, 0.3, 0.6, 0.95].map((share) =>
    skills
      .filter(() => next() < share)
      .map((skill) => {
        const level = 1 + Math.floor(next() * 5);
        return { skill_id: skill.typeId, active_skill_level: level, trained_skill_level: level };
      }),
  );
  const attributes = pilotRows.map(() => ({
    charisma: 17 + Math.floor(next() * 10),
    intelligence: 17 + Math.floor(next() * 10),
    memory: 17 + Math.floor(next() * 10),
    perception: 17 + Math.floor(next() * 10),
    willpower: 17 + Math.floor(next() * 10),
  }));

  let steps = 0;
  let unavailable = 0;
  const pass = () => {
    steps = 0;
    unavailable = 0;
    for (let p = 0; p < pilotRows.length; p += 1) {
      const pilot = ui.pilotTraining(pilotRows[p], attributes[p]);
      for (const ship of ships) {
        const plan = ui.trainingPlan(ship.requirements, pilot);
        steps += plan.steps.length;
        if (plan.totalMinutes === undefined) unavailable += 1;
        else ui.formatTrainingTime(plan.totalMinutes);
      }
    }
  };

  pass();
  const samples = [];
  for (let round = 0; round < rounds; round += 1) {
    const t0 = performance.now();
    pass();
    samples.push(performance.now() - t0);
  }
  samples.sort((a, b) => a - b);
  const fmt = (ms) => `${ms.toFixed(2)} ms`;
  console.log(`training-time benchmark: Node ${process.versions.node}, ${rounds} rounds`);
  console.log(`${pilotRows.length} pilots (${pilotRows.map((rows) => rows.length).join(', ')} trained skills) × ${ships.length} hulls = ${pilotRows.length * ships.length} plans, ${steps} training steps, ${unavailable} without a time`);
  console.log(`one whole pass: ${fmt(percentile(samples, 50))} median (p99 ${fmt(percentile(samples, 99))}) (goal < 50 ms)`);
});
