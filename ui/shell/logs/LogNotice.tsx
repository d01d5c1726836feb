interface LogNoticeProps {
  message?: string;
  /** Errors are announced at once; confirmations politely. */
  tone?: 'info' | 'error';
}

/** The last message of a log's form or action, kept until the next one. */
export function LogNotice({ message, tone = 'info' }: LogNoticeProps) {
  if (!message) return null;
  return (
    <p className={`log-notice ${tone}`} role={tone === 'error' ? 'alert' : 'status'}>
      {message}
    </p>
  );
}
