import type { ReactNode } from 'react';

interface PageHeaderProps {
  eyebrow?: string;
  title: string;
  description?: string;
  /** Usually a DataBadge; sits at the right end of the row. */
  badge?: ReactNode;
}

export function PageHeader({ eyebrow, title, description, badge }: PageHeaderProps) {
  return (
    <header className="page-header">
      <div className="page-header-text">
        {eyebrow ? <p className="eyebrow">{eyebrow}</p> : null}
        <h1>{title}</h1>
        {description ? <p className="page-description">{description}</p> : null}
      </div>
      {badge}
    </header>
  );
}
