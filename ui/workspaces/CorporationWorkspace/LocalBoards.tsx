import { useState, type FormEvent, type ReactNode } from 'react';
import { spacesOnlyTitleNotice } from '../../shell/blankTitle';
import { copyText } from '../../shell/clipboard';
import { boardEntries, withChangedEntry, withNewEntry, type CorpHub, type HubListName } from './corpHub';
import {
  ACTIVITIES,
  ATTENDANCE,
  createHaulingRequest,
  createOperation,
  createPackage,
  createProject,
  DEFAULT_ACTIVITY,
  haulingRouteText,
  operationMetaText,
  packageMetaText,
  readHaulingRequest,
  readOperation,
  readPackage,
  readProject,
  WORK_STATUSES,
} from './hubEntries';
import { COPY_REFUSED, PACKAGE_COPIED } from './savedFitRules';
import { HUB_NOT_SAVED } from './useCorpHub';

type SaveHub = (change: (hub: CorpHub) => CorpHub) => boolean;

interface BoardProps {
  hub: CorpHub;
  save: SaveHub;
}

const newId = () => crypto.randomUUID();

/** The four local boards side by side; they read only the device's own record. */
export function LocalBoards({ hub, save }: BoardProps) {
  return (
    <div className="corp-boards">
      <OperationBoard hub={hub} save={save} />
      <PackageBoard hub={hub} save={save} />
      <ProjectBoard hub={hub} save={save} />
      <HaulingBoard hub={hub} save={save} />
    </div>
  );
}

interface BoardFrameProps {
  name: string;
  eyebrow: string;
  heading: string;
  footnote: string;
  onSubmit: () => void;
  form: ReactNode;
  rows: ReactNode;
  notice?: string;
}

function BoardFrame({ name, eyebrow, heading, footnote, onSubmit, form, rows, notice }: BoardFrameProps) {
  const submit = (event: FormEvent) => {
    event.preventDefault();
    onSubmit();
  };
  return (
    <section className={`panel corp-board corp-board-${name}`} aria-labelledby={`corp-board-${name}`}>
      <p className="eyebrow">{eyebrow}</p>
      <h2 id={`corp-board-${name}`}>{heading}</h2>
      <form className="corp-board-form" onSubmit={submit}>
        {form}
      </form>
      {notice ? (
        <p className="corp-notice error" role="alert">
          {notice}
        </p>
      ) : null}
      <ul className="corp-board-rows">{rows}</ul>
      <p className="corp-footnote">{footnote}</p>
    </section>
  );
}

function TextField({ label, value, onChange }: { label: string; value: string; onChange: (value: string) => void }) {
  return <input aria-label={label} placeholder={label} value={value} onChange={(event) => onChange(event.target.value)} />;
}

function Picker({
  label,
  value,
  options,
  onChange,
}: {
  label: string;
  value: string;
  options: readonly string[];
  onChange: (value: string) => void;
}) {
  return (
    <select aria-label={label} value={value} onChange={(event) => onChange(event.target.value)}>
      {options.map((option) => (
        <option key={option}>{option}</option>
      ))}
    </select>
  );
}

/**
 * A board's form state: its texts, the last save failure, and `create`, which
 * saves a made entry and then clears the texts (all but `kept`). A refused
 * write keeps every text.
 */
function useBoardForm<F extends Record<string, string>>(initial: F, kept: (keyof F)[]) {
  const [form, setForm] = useState(initial);
  const [notice, setNotice] = useState<string>();
  const set = (field: keyof F) => (value: string) => setForm((current) => ({ ...current, [field]: value }));
  const finish = (saved: boolean) => {
    if (!saved) {
      setNotice(HUB_NOT_SAVED);
      return;
    }
    setNotice(undefined);
    setForm((current) => {
      const cleared = { ...initial };
      for (const field of kept) cleared[field] = current[field];
      return cleared;
    });
  };
  return { form, set, notice, setNotice, finish };
}

function useEntryChange(save: SaveHub, list: HubListName, setNotice: (notice: string | undefined) => void) {
  return (id: string, change: Record<string, unknown>) =>
    setNotice(save((hub) => withChangedEntry(hub, list, id, change)) ? undefined : HUB_NOT_SAVED);
}

function OperationBoard({ hub, save }: BoardProps) {
  const { form, set, notice, setNotice, finish } = useBoardForm(
    { title: '', activity: DEFAULT_ACTIVITY, startsAt: '', doctrine: '', staging: '' },
    ['activity', 'startsAt'],
  );
  const change = useEntryChange(save, 'operations', setNotice);
  const create = () => {
    const entry = createOperation(form, newId());
    if (entry) finish(save((current) => withNewEntry(current, 'operations', { ...entry })));
  };
  return (
    <BoardFrame
      name="operations"
      eyebrow="EVENTS / OPERATIONS"
      heading="Operation board"
      footnote="Local attendance is a player-entered RSVP, not presence tracking."
      onSubmit={create}
      notice={notice ?? spacesOnlyTitleNotice(form.title, 'operation title')}
      form={
        <>
          <TextField label="Operation title" value={form.title} onChange={set('title')} />
          <div className="corp-form-pair">
            <Picker label="Activity" value={form.activity} options={ACTIVITIES} onChange={set('activity')} />
            <input
              type="datetime-local"
              aria-label="Start time"
              value={form.startsAt}
              onChange={(event) => set('startsAt')(event.target.value)}
            />
          </div>
          <TextField label="Doctrine / role (optional)" value={form.doctrine} onChange={set('doctrine')} />
          <TextField label="Staging system (optional)" value={form.staging} onChange={set('staging')} />
          <button type="submit" className="outline-action" disabled={form.title.trim() === ''}>
            CREATE LOCAL OP
          </button>
        </>
      }
      rows={boardEntries(hub.operations, readOperation).map((operation) => (
        <li key={operation.id} className="corp-board-row">
          <div>
            <strong>{operation.title}</strong>
            <span>{operationMetaText(operation)}</span>
          </div>
          <Picker
            label={`Attendance for ${operation.title}`}
            value={operation.attendance}
            options={ATTENDANCE}
            onChange={(attendance) => change(operation.id, { attendance })}
          />
        </li>
      ))}
    />
  );
}

function PackageBoard({ hub, save }: BoardProps) {
  const { form, set, notice, finish } = useBoardForm(
    { name: '', activity: DEFAULT_ACTIVITY, fittingText: '', notes: '' },
    ['activity'],
  );
  const [copied, setCopied] = useState<{ id: string; message: string }>();
  const create = () => {
    const entry = createPackage(form, newId());
    if (entry) finish(save((current) => withNewEntry(current, 'doctrines', { ...entry })));
  };
  const copy = (id: string, text: string) => {
    setCopied(undefined);
    // Straight from the click: the web view grants the clipboard only to a user gesture.
    copyText(text).then(
      () => setCopied({ id, message: PACKAGE_COPIED }),
      () => setCopied({ id, message: COPY_REFUSED }),
    );
  };
  return (
    <BoardFrame
      name="packages"
      eyebrow="DOCTRINES / FITTING PACKAGES"
      heading="Local fit library"
      footnote="Packages are local/manual until a future opt-in sharing service exists. Fit text is not simulated or certified."
      onSubmit={create}
      notice={notice ?? spacesOnlyTitleNotice(form.name, 'doctrine name')}
      form={
        <>
          <div className="corp-form-pair">
            <TextField label="Doctrine name" value={form.name} onChange={set('name')} />
            <Picker label="Activity" value={form.activity} options={ACTIVITIES} onChange={set('activity')} />
          </div>
          <textarea
            rows={3}
            aria-label="Paste an EFT fitting, DNA string, or your local fit reference"
            placeholder="Paste an EFT fitting, DNA string, or your local fit reference"
            value={form.fittingText}
            onChange={(event) => set('fittingText')(event.target.value)}
          />
          <TextField label="Notes / who this is for" value={form.notes} onChange={set('notes')} />
          <button
            type="submit"
            className="outline-action"
            disabled={form.name.trim() === '' || form.fittingText.trim() === ''}
          >
            SAVE LOCAL PACKAGE
          </button>
        </>
      }
      rows={boardEntries(hub.doctrines, readPackage).map((fitPackage) => (
        <li key={fitPackage.id} className="corp-board-row">
          <div>
            <strong>{fitPackage.name}</strong>
            <span>{packageMetaText(fitPackage)}</span>
            {copied?.id === fitPackage.id ? (
              <span className="corp-copy-message" role="status">
                {copied.message}
              </span>
            ) : null}
          </div>
          <button
            type="button"
            className="outline-action"
            aria-label={`COPY FIT ${fitPackage.name}`}
            onClick={() => copy(fitPackage.id, fitPackage.fittingText)}
          >
            COPY FIT
          </button>
        </li>
      ))}
    />
  );
}

function ProjectBoard({ hub, save }: BoardProps) {
  const { form, set, notice, setNotice, finish } = useBoardForm({ title: '', goal: '' }, []);
  const change = useEntryChange(save, 'projects', setNotice);
  const create = () => {
    const entry = createProject(form, newId());
    if (entry) finish(save((current) => withNewEntry(current, 'projects', { ...entry })));
  };
  return (
    <BoardFrame
      name="projects"
      eyebrow="PROJECTS / SUPPLY"
      heading="Project board"
      footnote="No corp wallet, hangar, contribution, or payment is inferred. Those require a separate director-grade authorization."
      onSubmit={create}
      notice={notice ?? spacesOnlyTitleNotice(form.title, 'project title')}
      form={
        <>
          <TextField label="Project title" value={form.title} onChange={set('title')} />
          <TextField label="Goal or required items" value={form.goal} onChange={set('goal')} />
          <button type="submit" className="outline-action" disabled={form.title.trim() === ''}>
            CREATE LOCAL PROJECT
          </button>
        </>
      }
      rows={boardEntries(hub.projects, readProject).map((project) => (
        <li key={project.id} className="corp-board-row">
          <div>
            <strong>{project.title}</strong>
            <span>{project.goal || 'No goal details'}</span>
          </div>
          <Picker
            label={`Status for ${project.title}`}
            value={project.status}
            options={WORK_STATUSES}
            onChange={(status) => change(project.id, { status })}
          />
        </li>
      ))}
    />
  );
}

function HaulingBoard({ hub, save }: BoardProps) {
  const { form, set, notice, setNotice, finish } = useBoardForm(
    { title: '', origin: '', destination: '', cargo: '' },
    [],
  );
  const change = useEntryChange(save, 'logistics', setNotice);
  const create = () => {
    const entry = createHaulingRequest(form, newId());
    if (entry) finish(save((current) => withNewEntry(current, 'logistics', { ...entry })));
  };
  return (
    <BoardFrame
      name="hauling"
      eyebrow="LOGISTICS"
      heading="Hauling requests"
      footnote="A request is a manual coordination card. It never moves cargo or controls the EVE client."
      onSubmit={create}
      notice={notice ?? spacesOnlyTitleNotice(form.title, 'request title')}
      form={
        <>
          <TextField label="Request title" value={form.title} onChange={set('title')} />
          <div className="corp-form-pair">
            <TextField label="Origin" value={form.origin} onChange={set('origin')} />
            <TextField label="Destination" value={form.destination} onChange={set('destination')} />
          </div>
          <TextField label="Cargo / reward note" value={form.cargo} onChange={set('cargo')} />
          <button type="submit" className="outline-action" disabled={form.title.trim() === ''}>
            CREATE LOCAL REQUEST
          </button>
        </>
      }
      rows={boardEntries(hub.logistics, readHaulingRequest).map((request) => (
        <li key={request.id} className="corp-board-row">
          <div>
            <strong>{request.title}</strong>
            <span>{haulingRouteText(request)}</span>
          </div>
          <Picker
            label={`Status for ${request.title}`}
            value={request.status}
            options={WORK_STATUSES}
            onChange={(status) => change(request.id, { status })}
          />
        </li>
      ))}
    />
  );
}
