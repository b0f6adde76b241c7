// After one visit the page is the phone's own: it loads and plays with no network, and a new build
// replaces the old one whole, never one build's code with another's data.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {after, test} from 'node:test';
import zlib from 'node:zlib';

import {PageServer, freshContext, longOnly, openPage, pageDir, peek, root, startMenuSeen, storedLevel, until, wonLevel} from './support/page.mjs';

// What the build's worker keeps: its name and every file with its SHA-256, as the build wrote them.
function workerOf(dir) {
  const text = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
  return {build: /const build = '([0-9a-f]+)'/.exec(text)[1], files: JSON.parse(/const files = (\{[\s\S]*?\n\});/.exec(text)[1])};
}

// A copy of the built page whose .js, .wasm and .data each carry mark (a statement, a custom section,
// bytes past the packed files), with its worker written again by the build's own step; packed: with
// brotli and gzip copies beside each file, which the server sends where the browser takes them.
function markedBuild(mark, packed = false) {
  const dir = fs.mkdtempSync(`/tmp/frog-web-build-${mark}-`);
  // The plain files only: the build's compressed copies are of the unmarked files.
  for (const name of fs.readdirSync(pageDir))
    if (fs.statSync(path.join(pageDir, name)).isFile() && !/\.(br|gz)$/.test(name)) fs.copyFileSync(path.join(pageDir, name), path.join(dir, name));
  fs.appendFileSync(path.join(dir, 'frogclimb.js'), `\nwindow.frogJsMark = '${mark}';\n`);
  const name = Buffer.from('frogbuild'), payload = Buffer.from(mark);
  fs.appendFileSync(path.join(dir, 'frogclimb.wasm'), Buffer.concat([Buffer.from([0, 1 + name.length + payload.length, name.length]), name, payload]));
  fs.appendFileSync(path.join(dir, 'frogclimb.data'), Buffer.from(`frogbuild${mark}`));
  execFileSync('cmake', [`-DPAGE=${dir}`, `-DTEMPLATE=${path.join(root, 'web', 'sw.js')}`, '-P', path.join(root, 'cmake', 'WebWorker.cmake')], {stdio: 'ignore'});
  if (packed)
    for (const file of fs.readdirSync(dir).map((n) => path.join(dir, n))) {
      fs.writeFileSync(file + '.br', zlib.brotliCompressSync(fs.readFileSync(file)));
      fs.writeFileSync(file + '.gz', zlib.gzipSync(fs.readFileSync(file)));
    }
  return {dir, mark, ...workerOf(dir)};
}

// Notes, as the page loads them, which build's .wasm it compiled and which .data it unpacked.
function noteMarks() {
  const mark = (module) => {
    const s = WebAssembly.Module.customSections(module, 'frogbuild')[0];
    window.frogWasmMark = s ? new TextDecoder().decode(s) : 'none';
  };
  const streaming = WebAssembly.instantiateStreaming, instantiate = WebAssembly.instantiate;
  WebAssembly.instantiateStreaming = async (...a) => { const r = await streaming(...a); mark(r.module); return r; };
  WebAssembly.instantiate = async (...a) => { const r = await instantiate(...a); if (r.module) mark(r.module); return r; };
  const open = XMLHttpRequest.prototype.open;
  XMLHttpRequest.prototype.open = function (method, url, ...rest) {
    if (String(url).endsWith('.data'))
      this.addEventListener('load', () => { const b = new Uint8Array(this.response); window.frogDataMark = new TextDecoder().decode(b.slice(-10)).replace(/^frogbuild/, ''); });
    return open.call(this, method, url, ...rest);
  };
}
const marks = (page) => until((m) => m.js && m.wasm && m.data, () => peek(page, () => ({js: window.frogJsMark, wasm: window.frogWasmMark, data: window.frogDataMark})), 8000);

// The worker is active with every file of build in its cache.
async function workerHolds(page, build, count) {
  return until((n) => n === count, () => peek(page, `async () => {
    await navigator.serviceWorker.ready;
    const names = await caches.keys();
    return names.includes('frogclimb-${build}') ? (await (await caches.open('frogclimb-${build}')).keys()).length : -1;
  }`), 15000);
}
const cacheNames = (page) => peek(page, () => caches.keys());

test('after one visit the game loads, plays a level and keeps it with the server gone', async (t) => {
  const server = await new PageServer().start();
  const context = await freshContext();
  t.after(async () => { await context.close(); await server.stop(); });
  const {build, files} = workerOf(pageDir);
  const first = await openPage(server.base, {context});
  assert.equal(await workerHolds(first.page, build, Object.keys(files).length), Object.keys(files).length, 'the worker keeps every file of the build');
  await first.page.close();

  await server.stop();
  const offline = await openPage(server.base, {context});
  await offline.page.setOfflineMode(true);
  assert.ok(await startMenuSeen(offline.page, offline.t0, 5000, 'offline') !== null, 'the game starts offline');
  if (longOnly) return;
  await offline.page.goto(server.base + '?seed=3&bot=perfect', {waitUntil: 'load'});
  assert.equal(await wonLevel(offline.page, 2), 2, 'the bot wins level 1 offline');
  await offline.page.goto(server.base, {waitUntil: 'load'});
  assert.equal(await until((v) => v !== null, () => storedLevel(offline.page), 4000), 2, 'a reload offline keeps the won level');
  assert.deepEqual([...first.errors, ...offline.errors], []);
});

// The new build comes precompressed, as scripts/web serve may send it.
test('a new build replaces the old one whole at the next visit', {skip: longOnly}, async (t) => {
  const a = markedBuild('A'), b = markedBuild('B', true);
  assert.deepEqual(Object.keys(b.files), Object.keys(a.files), 'the worker lists no compressed copy');
  assert.ok(fs.existsSync(path.join(b.dir, 'frogclimb.wasm.br')));
  assert.notEqual(a.build, b.build);
  const server = await new PageServer(a.dir).start();
  const context = await freshContext();
  t.after(async () => {
    await context.close();
    await server.stop();
    for (const d of [a.dir, b.dir]) fs.rmSync(d, {recursive: true, force: true});
  });
  const visit = () => openPage(server.base, {context, before: [noteMarks]});

  let tab = await visit();
  await workerHolds(tab.page, a.build, Object.keys(a.files).length);
  await tab.page.close();
  // Build B goes up at the same address.
  await server.stop();
  server.dir = b.dir;
  await server.start();

  tab = await visit();
  assert.deepEqual(await marks(tab.page), {js: 'A', wasm: 'A', data: 'A'}, 'the visit that finds the new build still runs the old one whole');
  assert.ok((await until((names) => names.includes('frogclimb-' + b.build), () => cacheNames(tab.page), 15000)).includes('frogclimb-' + b.build),
    'meanwhile the new build\'s worker stores it');
  await tab.page.close();

  tab = await visit();
  assert.deepEqual(await marks(tab.page), {js: 'B', wasm: 'B', data: 'B'}, 'the next visit runs the new build whole');
  assert.ok(await startMenuSeen(tab.page, tab.t0) !== null, 'and plays it');
  assert.deepEqual(await until((names) => names.length === 1, () => cacheNames(tab.page), 5000), ['frogclimb-' + b.build], 'the old build\'s files are gone');
  assert.deepEqual(tab.errors, []);
});
