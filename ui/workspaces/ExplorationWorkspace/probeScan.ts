// The probe scanner's own copy (select the rows in the game, Ctrl+C): one
// signature a line, tab-separated: ID, group, type, name, signal strength,
// distance. Unscanned signatures come with an empty type and name and are kept.
// Read leniently: any client language's group words and decimal commas, and
// lines that are not scanner rows are counted and skipped.
import type { SignatureGroup } from './signatureRecord';

/** One scanner row as the game copied it, read. */
export interface ProbeScanRow {
  signatureId: string;
  group: SignatureGroup;
  /** The scanner's type and name columns as copied ("" when not scanned yet). */
  type: string;
  name: string;
  /** Signal strength in percent, when the row carries one. */
  strength?: number;
  /** Distance from the ship in AU, when the row carries one in a known unit. */
  distanceAu?: number;
}

export type SkipReason = 'anomaly' | 'notSignature' | 'notScannerLine' | 'repeated';

export interface ProbeScan {
  rows: ProbeScanRow[];
  skipped: Record<SkipReason, number>;
}

// The SDE's names of group 502 (Cosmic Signature) and group 885 (Cosmic
// Anomaly) in the client's eight languages.
const SIGNATURE_WORDS = ['cosmic signature', 'kosmische signatur', 'señal cósmica', 'signature cosmique', '宇宙のシグネチャ', '코즈믹 시그니처', 'скрытый сигнал', '空间信号'];
const ANOMALY_WORDS = ['cosmic anomaly', 'kosmische anomalie', 'anomalía cósmica', 'anomalie cosmique', '宇宙の特異点', '코즈믹 어노말리', 'космическая аномалия', '异常空间'];

// The scanner's site types (English client); other words leave the group UNKNOWN.
const TYPE_GROUPS: Record<string, SignatureGroup> = {
  'combat site': 'COMBAT',
  'data site': 'DATA',
  'relic site': 'RELIC',
  'gas site': 'GAS',
  wormhole: 'WORMHOLE',
};

const SIGNATURE_ID = /^[A-Za-z]{3}-\d{3}$/;
const AU_IN_KM = 149_597_870.7;
// AU as the clients abbreviate it: English, German (AE), French (UA), Russian (а.е. without its dots).
const AU_UNITS = ['au', 'ae', 'ua', '\u0430\u0435'];

/** True when the text is meant as a share block rather than scanner rows. */
export function looksLikeShareBlock(text: string): boolean {
  return /^\s*[{[]/.test(text);
}

export function parseProbeScan(text: string): ProbeScan {
  const rows: ProbeScanRow[] = [];
  const skipped: Record<SkipReason, number> = { anomaly: 0, notSignature: 0, notScannerLine: 0, repeated: 0 };
  const seen = new Set<string>();
  for (const line of text.split(/\r?\n/)) {
    if (line.trim() === '') continue;
    const columns = line.split('\t').map((column) => column.trim());
    const [id = '', groupWord = '', type = '', name = '', strength = '', distance = ''] = columns;
    if (columns.length < 2 || !SIGNATURE_ID.test(id)) {
      skipped.notScannerLine += 1;
      continue;
    }
    const group = groupWord.toLocaleLowerCase();
    if (ANOMALY_WORDS.includes(group)) {
      skipped.anomaly += 1;
      continue;
    }
    if (!SIGNATURE_WORDS.includes(group)) {
      skipped.notSignature += 1;
      continue;
    }
    const signatureId = id.toUpperCase();
    if (seen.has(signatureId)) {
      skipped.repeated += 1;
      continue;
    }
    seen.add(signatureId);
    rows.push({
      signatureId,
      group: TYPE_GROUPS[type.toLocaleLowerCase()] ?? 'UNKNOWN',
      type,
      name,
      strength: readStrength(strength),
      distanceAu: readDistanceAu(distance),
    });
  }
  return { rows, skipped };
}

/** "100.0%", "72,5 %" → 100, 72.5; anything else (or outside 0-100) → undefined. */
export function readStrength(text: string): number | undefined {
  const match = /^([\d.,]+)\s*%$/u.exec(withoutSpaces(text));
  if (!match) return undefined;
  const value = readDecimal(match[1], false);
  return value !== undefined && value <= 100 ? value : undefined;
}

/** "4.32 AU", "4,32 AE", "1,234 km", "1 234 км", "850 m" → AU; an unknown unit → undefined. */
export function readDistanceAu(text: string): number | undefined {
  const match = /^([\d.,]+)\s*(\p{L}[\p{L}.]*)$/u.exec(withoutSpaces(text));
  if (!match) return undefined;
  const unit = match[2].toLocaleLowerCase().replaceAll('.', '');
  const metres = unit === 'km' || unit === 'км' ? 1000 : unit === 'm' || unit === 'м' ? 1 : undefined;
  const value = readDecimal(match[1], metres !== undefined);
  if (value === undefined) return undefined;
  if (metres !== undefined) return (value * metres) / (AU_IN_KM * 1000);
  return AU_UNITS.includes(unit) ? value : undefined;
}

// Digit-group blanks (the French client writes "1 234 km" with narrow spaces) go.
const withoutSpaces = (text: string) => text.replace(/[\s\u00a0\u202f]+(?=\d)/gu, '').trim();

/**
 * A number written with either decimal mark. With both marks the last one is
 * the decimal mark; with one mark followed by exactly three digits in a
 * whole-unit reading (metres, kilometres) it groups thousands.
 */
function readDecimal(text: string, wholeUnits: boolean): number | undefined {
  const marks = text.match(/[.,]/g) ?? [];
  let normal = text;
  if (marks.length > 0) {
    const last = Math.max(text.lastIndexOf('.'), text.lastIndexOf(','));
    const grouping = new Set(marks).size === 1 && (marks.length > 1 || (wholeUnits && /^\d{1,3}[.,]\d{3}$/.test(text)));
    normal = grouping ? text.replace(/[.,]/g, '') : `${text.slice(0, last).replace(/[.,]/g, '')}.${text.slice(last + 1)}`;
  }
  if (!/^\d+(\.\d+)?$/.test(normal)) return undefined;
  return Number(normal);
}
