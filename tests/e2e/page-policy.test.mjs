// The page's content-security policy in the real app: the UI still renders and
// reaches EVE SSO, while a page script cannot reach any other origin and a
// framed document cannot run a script of its own to call the host.
// needs: ccp-sim
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { appForFile } from './app-harness.mjs';

const driver = appForFile({ keepTour: true });

// What a page script's fetch() of `url` came to: "ok <status>" or "refused".
const fetchFromPage = (url) =>
  driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     fetch(arguments[0]).then((r) => done('ok ' + r.status), () => done('refused'));`,
    url,
  );

test('the policy of the page names the app and the configured addresses only', async () => {
  const policy = await driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     fetch('/index.html').then((r) => done(r.headers.get('Content-Security-Policy')), () => done(null));`,
  );
  assert.match(policy ?? '', /script-src 'self' orvella:\/\/app;/);
  assert.match(policy ?? '', /connect-src 'self' orvella:\/\/app http:\/\/127\.0\.0\.1:18411 http:\/\/127\.0\.0\.1:18410 http:\/\/127\.0\.0\.1:18413;/);
  assert.match(policy ?? '', /frame-src 'none'/);
});

test('a page script reaches EVE SSO but no other origin', async () => {
  assert.match(await fetchFromPage('http://127.0.0.1:18411/.well-known/oauth-authorization-server'), /^ok /);
  assert.equal(await fetchFromPage('http://127.0.0.1:18412/api/solarSystemID/30000142/pastSeconds/86400/'), 'refused');
  assert.equal(await fetchFromPage('https://example.com/'), 'refused');
});

test('a framed document cannot run a script to call the host', async () => {
  const reached = await driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     const heard = [];
     // A script that ran in a frame posts to this window while the frame is
     // parsed, before its load event; a message this window posts to itself
     // once both frames have loaded arrives after any of those.
     const END = 'orvella-probe-end';
     window.addEventListener('message', (event) => {
       if (event.data === END) done(heard);
       else heard.push(String(event.data));
     });
     let loaded = 0;
     const finish = () => window.postMessage(END, '*');
     setTimeout(finish, 10000);  // frames that never load ran nothing either
     for (const sandbox of ['allow-scripts', null]) {
       const frame = document.createElement('iframe');
       if (sandbox) frame.setAttribute('sandbox', sandbox);
       frame.srcdoc = '<script>' +
         'const h = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.orvella;' +
         'parent.postMessage("ran", "*");' +
         'if (h) h.postMessage({cmd: "load_eve_refresh_token", args: {characterId: "90000001"}})' +
         '.then((v) => parent.postMessage("answered " + v, "*"), (e) => parent.postMessage("refused " + e, "*"));' +
         '<\\/script>';
       frame.addEventListener('load', () => { loaded += 1; if (loaded === 2) finish(); });
       document.body.appendChild(frame);
     }`,
  );
  assert.deepEqual(reached, [], 'no script ran inside the frames');
});
