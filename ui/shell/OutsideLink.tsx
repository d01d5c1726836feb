import { useState, type ReactNode } from 'react';
import { openOutsideLink, outsideLinkFailure } from '../core/outsideLinks';
import './OutsideLink.css';

interface OutsideLinkProps {
  href: string;
  className?: string;
  children: ReactNode;
}

/** A link to an outside page, opened in the system browser; the view itself never navigates. */
export function OutsideLink({ href, className, children }: OutsideLinkProps) {
  const [failed, setFailed] = useState(false);
  return (
    <>
      <a
        href={href}
        className={className}
        target="_blank"
        rel="noopener noreferrer"
        onClick={(event) => {
          event.preventDefault();
          setFailed(false);
          openOutsideLink(href).catch(() => setFailed(true));
        }}
      >
        {children}
      </a>
      {failed ? (
        <span className="outside-link-error" role="alert">
          {' '}
          {outsideLinkFailure(href)}
        </span>
      ) : null}
    </>
  );
}
