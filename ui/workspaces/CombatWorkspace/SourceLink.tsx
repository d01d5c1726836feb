import { useState } from 'react';
import { openExternalUrl } from '../../core/host/invokeCommand';

/** A cited page opened in the system browser; the view itself never navigates. */
export function SourceLink({ url }: { url: string }) {
  const [failed, setFailed] = useState(false);
  return (
    <>
      <a
        href={url}
        className="source-link"
        onClick={(event) => {
          event.preventDefault();
          setFailed(false);
          openExternalUrl(url).catch(() => setFailed(true));
        }}
      >
        view source
      </a>
      {failed ? (
        <span className="source-link-error" role="alert">
          {' '}
          ORVELLA could not open the page. Visit {url} in your browser.
        </span>
      ) : null}
    </>
  );
}
