import { lazy, type ComponentType, type LazyExoticComponent } from 'react';

// Views differ in their props.
type AnyView = ComponentType<any>;

export type PreloadableView = LazyExoticComponent<AnyView> & {
  /** Starts loading the view's piece (once); a failed load is tried again on the next call. */
  preload(): Promise<void>;
  /** Whether the piece is loaded, so the view draws without suspending. */
  isLoaded(): boolean;
};

/**
 * A view loaded as its own piece on first use, as React's lazy does, that can
 * also be loaded ahead (when the pointer reaches its button). Loaded before its
 * first drawing, it draws at once: no fallback is shown, so React's pause before
 * revealing suspended content (300 ms) never applies to it.
 */
export function preloadableView(load: () => Promise<AnyView>): PreloadableView {
  let loaded: AnyView | undefined;
  let pending: Promise<void> | undefined;
  const preload = () => {
    pending ??= load().then(
      (view) => {
        loaded = view;
      },
      (error: unknown) => {
        pending = undefined;
        throw error;
      },
    );
    return pending;
  };
  const view = lazy(() => {
    // React's lazy takes a thenable that answers at once as already loaded.
    if (loaded) {
      const module = { default: loaded };
      return { then: (resolve: (value: typeof module) => void) => resolve(module) } as unknown as Promise<typeof module>;
    }
    return preload().then(() => ({ default: loaded! }));
  });
  return Object.assign(view, { preload, isLoaded: () => loaded !== undefined });
}
