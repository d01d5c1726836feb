// Every trained skill, grouped by skill group. Groups start collapsed with
// their skill counts and points; only open groups draw their skills, so the
// page stays light with hundreds of skills. A filter opens what it finds.
import { useMemo, useState } from 'react';
import { formatCompactNumber } from '../../shell/compactNumber';
import { filterSheet, groupTrainedSkills } from './skillSheet';

const grouped = new Intl.NumberFormat('en-US');

interface SkillSheetProps {
  skills: readonly unknown[];
  status: string;
}

export function SkillSheet({ skills, status }: SkillSheetProps) {
  const groups = useMemo(() => groupTrainedSkills(skills), [skills]);
  const [filter, setFilter] = useState('');
  const [open, setOpen] = useState<ReadonlySet<string>>(new Set());
  const filtering = filter.trim() !== '';
  const shown = useMemo(() => filterSheet(groups, filter), [groups, filter]);
  const skillCount = groups.reduce((sum, group) => sum + group.skills.length, 0);
  const toggle = (name: string, isOpen: boolean) =>
    setOpen((current) => {
      const next = new Set(current);
      if (isOpen) next.add(name);
      else next.delete(name);
      return next;
    });
  return (
    <section className="panel character-sheet" aria-labelledby="character-sheet-heading">
      <div className="character-skills-head">
        <div>
          <p className="eyebrow">CCP ESI · {status} · CCP SDE GROUPS</p>
          <h2 id="character-sheet-heading">Skill sheet</h2>
        </div>
        <span className="character-skills-badge">
          {skillCount} SKILLS IN {groups.length} GROUPS
        </span>
      </div>
      <label className="character-sheet-filter">
        <span>FILTER SKILLS OR GROUPS</span>
        <input type="search" value={filter} placeholder="e.g. Drones, Mining, Gunnery" onChange={(event) => setFilter(event.target.value)} />
      </label>
      {shown.length === 0 ? <p className="character-muted">No trained skill or group matches this filter.</p> : null}
      <div className="character-sheet-groups">
        {shown.map((group) => {
          const isOpen = filtering || open.has(group.name);
          return (
            <details
              key={`${group.name}:${filtering}`}
              open={isOpen}
              onToggle={(event) => {
                if (!filtering) toggle(group.name, event.currentTarget.open);
              }}
            >
              <summary>
                <span className="sheet-group-name">{group.name}</span>
                <span className="sheet-group-figures">
                  {group.skills.length} {group.skills.length === 1 ? 'skill' : 'skills'} · {formatCompactNumber(group.skillPoints)} SP
                </span>
              </summary>
              {isOpen ? (
                <ul className="sheet-skill-list">
                  {group.skills.map((skill) => (
                    <li key={skill.skillId}>
                      <span>{skill.name}</span>
                      <span className="sheet-skill-level">
                        LEVEL {skill.activeLevel}
                        {skill.trainedLevel > skill.activeLevel ? ` (TRAINED ${skill.trainedLevel})` : ''}
                      </span>
                      <span className="sheet-skill-points">{grouped.format(skill.skillPoints)} SP</span>
                    </li>
                  ))}
                </ul>
              ) : null}
            </details>
          );
        })}
      </div>
    </section>
  );
}
