// COMMAND's live inputs: assets, skills and route activity refreshed together
// every 300 seconds, the stations the assets lie in, and one price context.
import { useCallback, useState } from 'react';
import { loadAssetSnapshot, loadTrainingSnapshot, type AssetSnapshot, type TrainingSnapshot } from '../../core/esi/characterSync';
import { marketPriceSource, type MarketPriceContext } from '../../core/esi/marketPrices';
import { resolveStationNames, type StationInfo } from '../../core/esi/stationNames';
import { loadRouteActivity, type RouteActivitySnapshot } from '../../core/activity/routeRisk';
import { useLatestRead } from '../../shell/useLatestRead';
import { useRepeatingRead } from '../../shell/useRepeatingRead';

export interface CommandData {
  loading: boolean;
  assets?: AssetSnapshot;
  training?: TrainingSnapshot;
  activity?: RouteActivitySnapshot;
  stations: ReadonlyMap<number, StationInfo>;
}

const NO_STATIONS: ReadonlyMap<number, StationInfo> = new Map();

export function useCommandData(characterId: string): CommandData {
  const [loading, setLoading] = useState(true);
  const [assets, setAssets] = useState<AssetSnapshot>();
  const [training, setTraining] = useState<TrainingSnapshot>();
  const [activity, setActivity] = useState<RouteActivitySnapshot>();
  const [stations, setStations] = useState<{ names: ReadonlyMap<number, StationInfo> }>();

  // A failed read keeps the previous value: a brief outage must not turn a
  // known snapshot into "UNAVAILABLE".
  useRepeatingRead(
    () => Promise.allSettled([loadAssetSnapshot(characterId), loadTrainingSnapshot(characterId), loadRouteActivity()]),
    ([nextAssets, nextTraining, nextActivity]) => {
      if (nextAssets.status === 'fulfilled') setAssets(nextAssets.value);
      if (nextTraining.status === 'fulfilled') setTraining(nextTraining.value);
      if (nextActivity.status === 'fulfilled') setActivity(nextActivity.value);
      setLoading(false);
    },
    () => setLoading(false),
  );

  useLatestRead(
    assets,
    useCallback(async (snapshot: AssetSnapshot) => {
      const ids: number[] = [];
      const { table } = snapshot;
      for (let row = 0; row < table.count; row += 1) {
        const id = table.locationId(row);
        if (id !== null && table.locationType(row) === 'station') ids.push(id);
      }
      return { names: await resolveStationNames(ids) };
    }, []),
    setStations,
    () => undefined,
  );

  return {
    loading,
    assets,
    training,
    activity,
    // Names of the previous snapshot stand in until the new ones are resolved.
    stations: stations?.names ?? NO_STATIONS,
  };
}

export interface PriceRequest {
  typeId: number;
  regionId: number;
}

/** The price context of the current request only; an answer for an earlier one is never shown. */
export function usePriceContext(request: PriceRequest | undefined): MarketPriceContext | undefined {
  const key = request ? `${request.typeId}:${request.regionId}` : undefined;
  const [answer, setAnswer] = useState<{ key: string; context: MarketPriceContext }>();
  useLatestRead(
    key,
    useCallback(async (current: string) => {
      const [typeId, regionId] = current.split(':').map(Number);
      return { key: current, context: await marketPriceSource.getPriceContext(typeId, regionId) };
    }, []),
    setAnswer,
    () => undefined,
  );
  return answer && answer.key === key ? answer.context : undefined;
}
