// The pilot's five attributes and the skill points per hour they give.
import type { AttributesSnapshot } from '../../core/esi/characterAttributes';
import type { EsiSkillQueueEntry } from '../../core/esi/characterSync';
import { PILOT_ATTRIBUTES } from '../../static/skillDetails';
import { OMEGA_NOTE } from '../../static/trainingText';
import { attributeRates } from './skillSheet';

const grouped = new Intl.NumberFormat('en-US');
const title = (name: string) => name.charAt(0).toUpperCase() + name.slice(1);

interface AttributesPanelProps {
  attributes: AttributesSnapshot | undefined;
  queue: readonly EsiSkillQueueEntry[];
}

export function AttributesPanel({ attributes, queue }: AttributesPanelProps) {
  return (
    <section className="panel character-attributes" aria-labelledby="character-attributes-heading">
      <p className="eyebrow">CCP ESI · {attributes?.status ?? 'UNAVAILABLE'}</p>
      <h2 id="character-attributes-heading">Attributes</h2>
      {attributes ? (
        <>
          <dl className="character-attribute-list">
            {PILOT_ATTRIBUTES.map((name) => (
              <div key={name}>
                <dt>{name.toUpperCase()}</dt>
                <dd>{attributes.attributes[name]}</dd>
              </div>
            ))}
          </dl>
          <table className="character-rates">
            <caption>Skill points per hour {OMEGA_NOTE} · CALCULATED</caption>
            <thead>
              <tr>
                <th scope="col">Primary + secondary</th>
                <th scope="col">SP / hour</th>
                <th scope="col">Queued skills</th>
              </tr>
            </thead>
            <tbody>
              {attributeRates(attributes.attributes, queue).map((rate) => (
                <tr key={`${rate.primary}/${rate.secondary}`}>
                  <th scope="row">
                    {title(rate.primary)} + {title(rate.secondary)}
                  </th>
                  <td>{grouped.format(rate.pointsPerHour)}</td>
                  <td>{rate.skills.length > 0 ? rate.skills.join(', ') : '—'}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </>
      ) : (
        <p className="character-muted">
          CCP has not returned this pilot&apos;s attributes, and none are stored; training speeds are unavailable.
        </p>
      )}
    </section>
  );
}
