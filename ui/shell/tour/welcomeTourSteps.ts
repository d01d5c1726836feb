import { Database, Map as MapIcon, ShieldCheck, Users, type LucideIcon } from 'lucide-react';
import { TOUR_ACCOUNT_BODY } from '../../core/session/credentialWording';

export interface WelcomeTourStep {
  eyebrow: string;
  title: string;
  icon: LucideIcon;
  body: string;
  note: string;
}

export const WELCOME_TOUR_STEPS: readonly WelcomeTourStep[] = [
  {
    eyebrow: 'WELCOME TO ORVELLA',
    title: 'A player-built operations companion for New Eden',
    icon: ShieldCheck,
    body:
      'ORVELLA grew from firsthand experience navigating EVE’s depth and the many tools required to plan even a ' +
      'single session. It was created to help pilots understand their options, connect trustworthy information, ' +
      'and spend more time acting on a clear plan in New Eden.',
    note: 'This is an independent companion app. It is not affiliated with or endorsed by CCP Games.',
  },
  {
    eyebrow: 'YOUR ACCOUNT STAYS YOURS',
    title: 'Connect through official EVE SSO',
    icon: ShieldCheck,
    body: TOUR_ACCOUNT_BODY,
    note: 'ORVELLA reads permitted game data. It never controls the EVE client, your ship, or your character.',
  },
  {
    eyebrow: 'YOUR PILOT SQUAD',
    title: 'Switch characters without digging through Settings',
    icon: Users,
    body:
      'Connect each pilot once, then select the active pilot from the left side of the app. Character skills, ' +
      'assets, ships, fittings, and readiness views change with that selection.',
    note: 'Each pilot authorizes their own CCP scopes. No character data is silently borrowed from another pilot.',
  },
  {
    eyebrow: 'REAL DATA, EXPLAINED',
    title: 'Know where every answer came from',
    icon: Database,
    body:
      'Look for LIVE, CACHED, STATIC, CALCULATED, COMMUNITY, MANUAL, or UNAVAILABLE labels. ORVELLA would rather ' +
      'show “unavailable” than invent an answer about your character or New Eden.',
    note: 'Start with COMMAND when you want help choosing an activity. Use MAP when location and travel matter.',
  },
  {
    eyebrow: 'EXPLORE NEW EDEN',
    title: 'Choose an activity, then build an operation',
    icon: MapIcon,
    body:
      'Pick mining, PvE, PvP, exploration, hauling, or trade. ORVELLA connects what it legitimately knows about ' +
      'your pilot, owned ships, route, market, and risk context into a plan you carry out yourself.',
    note: 'Recommendations explain why. They are guidance—not automation and never a guarantee of safety or profit.',
  },
];
