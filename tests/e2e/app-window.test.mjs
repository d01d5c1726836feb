// The real app under WebDriver: the embedded page, the command bridge, the
// navigation rules and the link-click rule.
import assert from 'node:assert/strict';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { By, Key } from 'selenium-webdriver';

import {
  appForFile, appPids, callHost, gpuRenderNodePresent, holdsFor, openedUrlsFile, outputDir, processStartEpochMs, setWindowSize, waitUntil, windowPicture,
} from './app-harness.mjs';

describe('ORVELLA window under WebDriver', () => {
  const driver = appForFile({ keepTour: true });

  test('renders the embedded UI on the app origin', async (t) => {
    assert.equal(await driver.getTitle(), 'ORVELLA');
    assert.equal(await driver.getCurrentUrl(), 'orvella://app/index.html');
    const page = await driver.executeScript(
      'return { origin: location.origin, secure: isSecureContext, hasRoot: !!document.getElementById("root") }');
    assert.deepEqual(page, { origin: 'orvella://app', secure: true, hasRoot: true });
    // Without a GPU the page is marked so its styles leave out what the CPU would repaint on every scroll.
    assert.equal(await driver.executeScript('return document.documentElement.dataset.drawing ?? null'),
      gpuRenderNodePresent() ? null : 'plain');
    // The UI renders into #root from the embedded main script.
    await waitUntil(() => driver.executeScript('return document.getElementById("root").childElementCount > 0'),
      'the UI to render into #root');

    await waitUntil(() => driver.executeScript('return document.readyState === "complete"'), 'the page to finish loading');
    const timing = await driver.executeScript(
      'const n = performance.getEntriesByType("navigation")[0]; return { origin: performance.timeOrigin, loadEnd: n.loadEventEnd };');
    const [pid] = appPids();
    if (pid) {
      t.diagnostic(`process start to first page load finished: ${Math.round(timing.origin + timing.loadEnd - processStartEpochMs(pid))} ms`);
    }
  });

  test('serves embedded files with their types and falls back to the index page', async () => {
    const probe = await driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       const scriptUrl = document.querySelector('script[type=module]').src;
       const read = async (url) => { const r = await fetch(url); return { status: r.status, type: r.headers.get('content-type'), text: await r.text() }; };
       Promise.all([read('/index.html'), read(scriptUrl), read('/assets/not-there-123.js'), read('/routes/jita')])
         .then(([index, script, missing, route]) => done({
           index: [index.status, index.type],
           script: [script.status, script.type, script.text.length > 1000],
           missing: [missing.status, missing.text.includes('id="root"')],
           route: [route.status, route.text.includes('<title>ORVELLA</title>')],
         }), (e) => done({ error: String(e) }));`);
    assert.deepEqual(probe, {
      index: [200, 'text/html; charset=utf-8'],
      script: [200, 'text/javascript', true],
      missing: [200, true],
      route: [200, true],
    });
  });

  test('host commands round-trip from the page with values and bare sentences', async () => {
    const cases = [
      [{ cmd: 'fetch_eve_esi', args: { path: '/../../etc/passwd' } },
        { ok: false, error: 'ORVELLA rejected an unexpected ESI request path.' }],
      [{ cmd: 'take_sso_callback', args: {} }, { ok: true, value: null }],
      [{ cmd: 'take_sso_callback' }, { ok: true, value: null }],
    ];
    for (const [message, expected] of cases) {
      assert.deepEqual(await callHost(driver, message), expected, JSON.stringify(message));
    }

    const wrongType = await callHost(driver, { cmd: 'fetch_eve_esi', args: { path: 42 } });
    assert.equal(wrongType.ok, false);
    assert.match(wrongType.error, /^invalid args `path` for command `fetch_eve_esi`: /);

    const missing = await callHost(driver, { cmd: 'refresh_eve_access', args: {} });
    assert.deepEqual(missing, {
      ok: false,
      error: 'invalid args `characterId` for command `refresh_eve_access`: command refresh_eve_access missing required key characterId',
    });

    for (const refused of [{ cmd: 'FETCH_EVE_ESI', args: {} }, { cmd: 'no_such_command', args: {} }]) {
      const outcome = await callHost(driver, refused);
      assert.equal(outcome.ok, false, refused.cmd);
      assert.equal(typeof outcome.error, 'string');
    }
    for (const malformed of ['fetch_eve_esi', { args: {} }, { cmd: 7 }, { cmd: 'take_sso_callback', args: [1] }]) {
      assert.deepEqual(await callHost(driver, malformed),
        { ok: false, error: 'ORVELLA could not read the host command it was sent.' }, JSON.stringify(malformed));
    }
  });

  test('the page cannot leave the app origin or open windows', async () => {
    const handles = await driver.getAllWindowHandles();
    await driver.executeScript(`
      window.__stayed = true;
      const frame = document.createElement('iframe');
      frame.id = 'probe-frame';
      frame.src = 'data:text/html,<p>foreign</p>';
      document.body.appendChild(frame);
      window.__popup = window.open('https://example.invalid/', '_blank');
      location.href = 'https://example.invalid/elsewhere';`);
    // A refused navigation leaves no trace to wait for: the page must stay put meanwhile.
    await holdsFor(async () => (await driver.getCurrentUrl()) === 'orvella://app/index.html', 'the page on the app origin', 1000);
    assert.equal(await driver.executeScript('return window.__stayed === true && window.__popup === null'), true);
    // A refused frame stays on about:blank, which is readable from the page.
    assert.equal(await driver.executeScript(
      'return document.getElementById("probe-frame").contentWindow.location.href'), 'about:blank');
    assert.deepEqual(await driver.getAllWindowHandles(), handles);
    await driver.executeScript('document.getElementById("probe-frame").remove()');
  });

  test('external links opened in a new tab go to the system browser, Alt-clicks do not', async () => {
    writeFileSync(openedUrlsFile, '');
    await driver.executeScript(`
      for (const [id, href] of [['blank-link', 'https://zkillboard.example/system/30000142/'],
                                ['alt-link', 'https://esi.example/alt']]) {
        const a = document.createElement('a');
        a.id = id; a.href = href; a.target = '_blank'; a.textContent = id;
        a.style.cssText = 'position:fixed;left:20px;top:' + (id === 'blank-link' ? 20 : 60) + 'px;z-index:99999;background:#fff;padding:6px';
        document.body.appendChild(a);
      }`);
    await driver.findElement(By.id('blank-link')).click();
    await waitUntil(() => existsSync(openedUrlsFile) && readFileSync(openedUrlsFile, 'utf8').trim() !== '',
      'the opener to receive the link');
    const alt = await driver.findElement(By.id('alt-link'));
    await driver.actions().keyDown(Key.ALT).click(alt).keyUp(Key.ALT).perform();
    await holdsFor(() => readFileSync(openedUrlsFile, 'utf8') === 'https://zkillboard.example/system/30000142/\n',
      'no second URL for the system browser', 800);
    assert.equal(await driver.getCurrentUrl(), 'orvella://app/index.html');
    await driver.executeScript('document.getElementById("blank-link").remove(); document.getElementById("alt-link").remove();');

    const outside = await callHost(driver, { cmd: 'plugin:opener|open_url', args: { url: 'file:///etc/passwd' } });
    assert.equal(outside.ok, false);
    assert.equal(readFileSync(openedUrlsFile, 'utf8'), 'https://zkillboard.example/system/30000142/\n');
  });

  test('window keeps its minimum size and can be captured', async () => {
    const initial = await driver.manage().window().getRect();
    assert.deepEqual([initial.width, initial.height], [1440, 900]);
    await setWindowSize(driver, { width: 800, height: 600 });
    const shrunk = await driver.manage().window().getRect();
    assert.ok(shrunk.width >= 1060 && shrunk.height >= 700, `window shrank to ${shrunk.width}x${shrunk.height}`);
    await setWindowSize(driver, { width: 1440, height: 900 });
    const png = await windowPicture(driver);
    assert.equal(png.subarray(1, 4).toString(), 'PNG');
    writeFileSync(join(outputDir, 'app-window.png'), png);
  });
});
