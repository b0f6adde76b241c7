// The page is an app a phone can install: Chromium finds nothing missing, and its icons load.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, test} from 'node:test';

import {PNG, PageServer, browser, openPage, pageDir} from './support/page.mjs';

const server = await new PageServer().start();
after(() => server.stop());

test('Chromium finds the page installable, with the manifest a phone needs', async (t) => {
  // Not in a context of its own: a private window installs nothing.
  const {page, errors} = await openPage(server.base, {context: (await browser()).defaultBrowserContext()});
  t.after(() => page.close());
  const cdp = await page.createCDPSession();
  const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  const {data, errors: manifestErrors} = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifestErrors, []);
  const manifest = JSON.parse(data);
  assert.deepEqual(manifest.display_override, ['fullscreen', 'standalone']);
  assert.equal(manifest.orientation, 'portrait');
  const meta = await page.evaluate(() => Object.fromEntries([...document.querySelectorAll('meta[name]')].map((m) => [m.name, m.content])));
  assert.equal(manifest.theme_color, meta['theme-color'], 'the bar has the manifest\'s colour before it is installed too');
  assert.equal(meta['apple-mobile-web-app-capable'], 'yes');
  assert.deepEqual(errors, []);
});

// Each icon the page names loads as a picture of its stated size; the maskable one and the one for
// iPhones fill their whole square (a phone cuts their shape), the others keep their round corners.
test('every icon loads at its size', async (t) => {
  const {page, context} = await openPage(server.base);
  t.after(() => context.close());
  const manifest = JSON.parse(fs.readFileSync(path.join(pageDir, 'manifest.webmanifest'), 'utf8'));
  const apple = await page.evaluate(() => document.querySelector('link[rel=apple-touch-icon]')?.getAttribute('href'));
  const icons = [...manifest.icons, {src: apple, sizes: '180x180', type: 'image/png', purpose: 'apple'}];
  assert.ok(icons.some((i) => i.purpose === 'maskable' && i.sizes === '512x512'));
  for (const size of ['192x192', '512x512']) assert.ok(icons.some((i) => i.purpose === 'any' && i.sizes === size), size);
  for (const icon of icons) {
    const loaded = await page.evaluate(async (src) => {
      const img = new Image();
      img.src = src;
      await img.decode();
      return `${img.naturalWidth}x${img.naturalHeight}`;
    }, icon.src);
    if (icon.sizes !== 'any') assert.equal(loaded, icon.sizes, icon.src);
    if (icon.type !== 'image/png') continue;
    const png = PNG.sync.read(fs.readFileSync(path.join(pageDir, icon.src)));
    const corner = png.data[3];  // the alpha of the top left pixel
    assert.equal(corner, icon.purpose === 'any' ? 0 : 255, `${icon.src}: corner alpha`);
  }
});
