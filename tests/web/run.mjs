// Plays the web build in headless Chromium and runs its bot under node (scripts/web test).
//
//   FROG_WEB_PAGE   the built page folder (index.html, frogclimb.js, .wasm, .data)
//   FROG_NATIVE     the native executable whose reports the node runs must match
//   FROG_WEB_SHORT  1: only what CI needs (the node reports, the first frame, sound after the tap, a jump
//                   and its vibration, a hidden tab): it leaves out the frame-rate check and the stored level
//   FROG_WEB_SHOTS  where the screenshots go (default: the page folder's ../shots)
//   FROG_WEB_NPM    the npm folder that holds puppeteer-core and pngjs
//
// Prints one line per check, the frame time and start-up figures, and exits non-zero on a failure.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import {createRequire} from 'node:module';
import path from 'node:path';

// puppeteer-core and pngjs live in scripts/web's npm folder, outside the source tree.
const require = createRequire(path.join(process.env.FROG_WEB_NPM, 'package.json'));
const {PNG} = require('pngjs');
const puppeteer = require('puppeteer-core');

const pageDir = process.env.FROG_WEB_PAGE;
const native = process.env.FROG_NATIVE;
const short = process.env.FROG_WEB_SHORT === '1';
const shots = process.env.FROG_WEB_SHOTS || path.join(pageDir, '..', 'shots');
fs.mkdirSync(shots, {recursive: true});
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');
// The game scene with the pieces it includes written in place (names are relative to the scenes folder).
const scenesDir = path.join(root, 'assets', 'scenes');
const readScene = (name) => JSON.parse(fs.readFileSync(path.join(scenesDir, name), 'utf8'));
const inlinePieces = (node) => {
  if (Array.isArray(node))
    return node.flatMap((item) => {
      if (item && typeof item === 'object' && !Array.isArray(item) && Object.keys(item).length === 1 && 'include' in item) {
        const piece = inlinePieces(readScene(item.include));
        return Array.isArray(piece) ? piece : [piece];
      }
      return [inlinePieces(item)];
    });
  if (node && typeof node === 'object') return Object.fromEntries(Object.entries(node).map(([k, v]) => [k, inlinePieces(v)]));
  return node;
};
const scene = inlinePieces(readScene('game.json'));

let failures = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  if (!ok) failures++;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s.length ? s[Math.floor(s.length / 2)] : NaN; };
const fixed = (x) => (Number.isFinite(x) ? x.toFixed(2) : 'none');
const quantile = (xs, q) => { const s = [...xs].sort((a, b) => a - b); return s.length ? s[Math.min(s.length - 1, Math.floor(q * s.length))] : NaN; };

// ---- the same seed gives the same game natively and in WebAssembly
function report(cmd, args, cwd) {
  const out = execFileSync(cmd, args, {cwd, encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore']});
  const r = JSON.parse(out);
  for (const k of ['wall_seconds', 'memory', 'scene_load_ms']) delete r[k];
  return r;
}
const store = fs.mkdtempSync('/tmp/frog-web-test-');
for (const [bot, seed] of [['perfect', '3'], ['random', '11']]) {
  const args = ['--headless', '--bot', bot, '--levels', '2', '--max-attempts', '6', '--seed', seed];
  fs.rmSync(path.join(store, 'n'), {recursive: true, force: true});
  let mine, web;
  try {
    mine = report(native, [...args, '--store', path.join(store, 'n')], store);
    web = report(process.execPath, ['frogclimb.js', ...args, '--store', '/store'], pageDir);
  } catch (e) {
    check(false, `the ${bot} bot runs natively and under node`, e.message.split('\n')[0]);
    continue;
  }
  const same = JSON.stringify(mine) === JSON.stringify(web);
  const differ = Object.keys(mine).filter((k) => JSON.stringify(mine[k]) !== JSON.stringify(web[k]));
  check(same, `node and native reports agree for the ${bot} bot, seed ${seed}`, same ? `${mine.jumps} jumps, ${mine.landings} landings` : 'differ in ' + differ.join(', '));
}
fs.rmSync(store, {recursive: true, force: true});

// ---- the page, served on 127.0.0.1
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.svg': 'image/svg+xml'};
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
  const file = path.join(pageDir, path.normalize(name));
  if (!file.startsWith(pageDir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) { res.writeHead(404); res.end(); return; }
  res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store'});
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/`;

const launchStart = performance.now();
const browser = await puppeteer.launch({
  executablePath: process.env.FROG_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  // A phone's rule: sound starts only after a tap. WebGL through SwiftShader, as on a machine without a GPU.
  args: ['--no-sandbox', '--autoplay-policy=user-gesture-required', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
const launchMs = performance.now() - launchStart;
const phone = {width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
const userAgent = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36';

// Every animation frame's start and the time its callbacks took, before the page's own code runs.
function timeFrames() {
  const starts = [], works = [];
  const raf = window.requestAnimationFrame.bind(window);
  const seen = {firstFrameEnd: null};
  window.requestAnimationFrame = (cb) => raf((t) => {
    const a = performance.now();
    cb(t);
    const b = performance.now();
    works.push(b - a);
    starts.push(a);
    // The first frame after the stored settings were read is the one that loads the game scene and draws it.
    if (seen.firstFrameEnd === null && window.frogModule && window.frogModule.frogStorageReady) seen.firstFrameEnd = b;
  });
  window.frogFrames = {starts, works, seen};
}

// What the page sends to the speaker: every node that feeds an AudioContext's output feeds an analyser
// too, so the test hears whether samples that are not silence come out.
function listenToSound() {
  const analysers = new Map();
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    const out = connect.call(this, target, ...rest);
    if (target instanceof AudioDestinationNode) {
      if (!analysers.has(this.context)) {
        const a = this.context.createAnalyser();
        a.fftSize = 2048;
        analysers.set(this.context, a);
      }
      connect.call(this, analysers.get(this.context));
    }
    return out;
  };
  window.frogLoudness = () => {
    let peak = 0;
    for (const a of analysers.values()) {
      const buf = new Float32Array(a.fftSize);
      a.getFloatTimeDomainData(buf);
      for (const v of buf) peak = Math.max(peak, Math.abs(v));
    }
    return peak;
  };
}

// A phone's rule for sound: a page's audio starts only from the player's own tap or key. Headless Chromium
// lets every page play, so the test holds the page to that rule: a context starts suspended, and
// resume() starts it only while the page has the transient activation that such an input gives.
function holdSoundUntilTap() {
  const Real = window.AudioContext;
  const resume = Real.prototype.resume;
  window.AudioContext = class extends Real {
    constructor(...args) {
      super(...args);
      if (!navigator.userActivation.hasBeenActive) this.suspend();
    }
  };
  Real.prototype.resume = function () {
    if (navigator.userActivation.hasBeenActive) return resume.call(this);
    console.warn('The AudioContext was not allowed to start. It must be resumed (or created) after a user gesture on the page.');
    return new Promise(() => {});
  };
}

// A phone's vibrator that notes each call; and a page that can be hidden as when another tab comes to the
// front (the state the page reads and the event it gets).
function stubPhone() {
  window.frogVibrations = [];
  Object.defineProperty(Navigator.prototype, 'vibrate', {configurable: true, value: (p) => { window.frogVibrations.push(p); return true; }});
  let hidden = null;
  const real = (name) => Object.getOwnPropertyDescriptor(Document.prototype, name).get;
  const hiddenGet = real('hidden'), stateGet = real('visibilityState');
  Object.defineProperty(Document.prototype, 'hidden', {configurable: true, get() { return hidden ?? hiddenGet.call(this); }});
  Object.defineProperty(Document.prototype, 'visibilityState', {configurable: true, get() { return hidden === null ? stateGet.call(this) : hidden ? 'hidden' : 'visible'; }});
  window.frogSetHidden = (h) => { hidden = h; document.dispatchEvent(new Event('visibilitychange')); };
}

async function openPage(query = '', screen = phone) {
  const page = await browser.newPage();
  await page.emulate({viewport: screen, userAgent});
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(e.message));
  await page.evaluateOnNewDocument(timeFrames);
  await page.evaluateOnNewDocument(holdSoundUntilTap);
  await page.evaluateOnNewDocument(listenToSound);
  await page.evaluateOnNewDocument(stubPhone);
  const t0 = performance.now();
  await page.goto(base + query, {waitUntil: 'load'});
  return {page, errors, t0};
}

// Reads from the page without the user activation that page.evaluate gives (which would let sound
// start without a tap).
const sessions = new WeakMap();
async function peek(page, fn) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  const r = await sessions.get(page).send('Runtime.evaluate', {expression: `(${fn})()`, returnByValue: true, awaitPromise: true});
  if (r.exceptionDetails) throw new Error(r.exceptionDetails.exception?.description ?? r.exceptionDetails.text);
  return r.result.value;
}

async function pixels(page, name) {
  const png = PNG.sync.read(await page.screenshot({path: path.join(shots, name + '.png')}));
  return png;
}
function at(png, x, y) { const i = (Math.round(y) * png.width + Math.round(x)) * 4; return [png.data[i], png.data[i + 1], png.data[i + 2]]; }

// The 9:16 picture inside the phone's screen, in screenshot pixels, and a point of the 1080 x 1920 UI canvas in it.
const W = phone.width * phone.deviceScaleFactor, H = phone.height * phone.deviceScaleFactor;
const picW = Math.min(W, H * 9 / 16), picH = picW * 16 / 9, picX = (W - picW) / 2, picY = (H - picH) / 2;
const fromCanvas = (x, y) => [picX + (0.5 + x / 1080) * picW, picY + (0.5 - y / 1920) * picH];
function uiPosition(name) {
  const walk = (o, x, y) => {
    const px = x + (o.position?.[0] ?? 0), py = y + (o.position?.[1] ?? 0);
    if (o.name === name) return [px, py];
    for (const c of o.children ?? []) { const r = walk(c, px, py); if (r) return r; }
    return null;
  };
  for (const o of scene.objects) { const r = o.name === 'Canvas' && walk(o, 0, 0); if (r) return r; }
  throw new Error(`no ${name} in the game scene`);
}
const play = fromCanvas(...uiPosition('PlayButton'));

// The start menu: the play control's white arrow inside its green disc.
function showsStartMenu(png) {
  const [cx, cy] = play, r = 0.15 * picW;
  const green = ([r0, g, b]) => g > r0 + 40 && g > b + 40;
  const white = ([r0, g, b]) => r0 > 225 && g > 225 && b > 225;
  return white(at(png, cx + 0.02 * picW, cy)) && green(at(png, cx - r * 0.85, cy)) && green(at(png, cx + r * 0.85, cy)) &&
    green(at(png, cx, cy - r * 0.85));
}
// Pixels of the frog's belly (its own colour) inside a box of the screenshot.
function bellyPixels(png, [x0, y0, x1, y1]) {
  let n = 0;
  for (let y = Math.max(0, y0); y < Math.min(png.height, y1); y++)
    for (let x = Math.max(0, x0); x < Math.min(png.width, x1); x++) {
      const [r, g, b] = at(png, x, y);
      if (Math.abs(r - 227) < 6 && Math.abs(g - 247) < 6 && Math.abs(b - 164) < 6) n++;
    }
  return n;
}
function frogBox(png) {
  // The frog sits low in the picture at the start: the box around its belly's pixels there.
  let x0 = 1e9, y0 = 1e9, x1 = -1, y1 = -1;
  for (let y = Math.round(picY + picH * 0.55); y < picY + picH * 0.95; y++)
    for (let x = Math.round(picX); x < picX + picW; x++) {
      const [r, g, b] = at(png, x, y);
      if (Math.abs(r - 227) < 6 && Math.abs(g - 247) < 6 && Math.abs(b - 164) < 6) { x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x); y1 = Math.max(y1, y); }
    }
  return x1 < 0 ? null : [x0 - 10, y0 - 10, x1 + 10, y1 + 10];
}
async function frames(page) { return page.evaluate(() => ({starts: [...window.frogFrames.starts], works: [...window.frogFrames.works]})); }
// The page's sound: the state of each WebAudio context its OpenAL made, how many AL sources are playing,
// and the loudest sample that reached the speaker lately.
async function sound(page) {
  return peek(page, () => {
    const contexts = typeof AL !== 'undefined' && AL.contexts ? Object.values(AL.contexts).filter(Boolean) : [];
    const playing = contexts.reduce((n, c) => n + Object.values(c.sources).filter((s) => s.state === 0x1012).length, 0);
    return {states: contexts.map((c) => c.audioCtx.state), playing, peak: window.frogLoudness()};
  });
}
const running = (s) => s.states.length > 0 && s.states.every((x) => x === 'running');
const heard = (s) => running(s) && s.playing > 0 && s.peak > 1e-3;
const describe = (s) => `${s.states.join(',') || 'no context'}, ${s.playing} playing, peak ${s.peak.toFixed(3)}`;
// Polls until the test holds or the time is up; gives the last value.
async function until(test, get, ms) {
  let v = await get();
  for (const end = performance.now() + ms; !test(v) && performance.now() < end;) { await sleep(50); v = await get(); }
  return v;
}
async function storedLevel(page) {
  return page.evaluate(() => {
    try { return JSON.parse(frogModule.FS.readFile('/libsdl/tavlo/frogclimb/settings.json', {encoding: 'utf8'})).LevelKey ?? 0; } catch (e) { return null; }
  });
}

// ---- first frame, a tap on play, a tap in the sweep, the frog jumps
{
  const {page, errors, t0} = await openPage('?seed=3');
  let menuMs = null, png = null;
  for (let i = 0; i < 100 && menuMs === null; i++) {
    png = await pixels(page, 'start');
    if (showsStartMenu(png)) menuMs = performance.now() - t0; else await sleep(50);
  }
  const runtime = await peek(page, () => performance.getEntriesByType('navigation')[0].toJSON());
  const firstFrame = await peek(page, () => window.frogFrames.seen.firstFrameEnd);
  check(menuMs !== null, 'the first frames show the start menu', menuMs !== null ? `after ${menuMs.toFixed(0)} ms` : 'not within 5 s');
  // The browser holds the sound back until the player's first tap.
  await sleep(300);
  const soundBefore = await sound(page);
  check(soundBefore.states.length > 0 && !soundBefore.states.includes('running') && soundBefore.peak === 0, 'no sound before the first tap', describe(soundBefore));
  await page.touchscreen.tap(play[0] / phone.deviceScaleFactor, play[1] / phone.deviceScaleFactor);
  const soundAfter = await until(heard, () => sound(page), 2000);
  check(heard(soundAfter), 'sound plays after the first tap', describe(soundAfter));
  await sleep(500);
  png = await pixels(page, 'sweep');
  check(!showsStartMenu(png), 'the play control took the tap');
  const box = frogBox(png);
  const before = box ? bellyPixels(png, box) : 0;
  check(box !== null && before > 20, 'the frog sits on its platform', `${before} belly pixels`);
  const buzzesBefore = await page.evaluate(() => window.frogVibrations.length);
  await page.touchscreen.tap(phone.width / 2, phone.height * 0.35);
  await sleep(450);
  png = await pixels(page, 'jump');
  const after = box ? bellyPixels(png, box) : before;
  check(after < before * 0.3, 'a tap in the sweep makes the frog leave its platform', `${before} -> ${after} belly pixels where it sat`);
  // The jump and the landing are haptic moments, and vibrations are on unless the player turns them off.
  // The jump's light tap lasts 40 ms.
  const buzzes = await until((v) => v.slice(buzzesBefore).includes(40), () => page.evaluate(() => window.frogVibrations), 3000);
  check(buzzes.slice(buzzesBefore).includes(40), 'the jump vibrates the phone through navigator.vibrate', `calls ${JSON.stringify(buzzes)}`);

  // Frame pacing while playing: the browser's frame interval and the game's work in each.
  await sleep(short ? 1500 : 4000);
  const f = await frames(page);
  const starts = f.starts.slice(-240), works = f.works.slice(-240);
  const intervals = starts.slice(1).map((s, i) => s - starts[i]);
  const fps = 1000 / median(intervals);
  console.log(`figure frame interval median ${fixed(median(intervals))} ms (p95 ${fixed(quantile(intervals, 0.95))} ms, ${fixed(fps)} fps), game work median ${fixed(median(works))} ms (p95 ${fixed(quantile(works, 0.95))} ms) over ${intervals.length} frames`);
  console.log(`figure start-up: browser launch ${launchMs.toFixed(0)} ms, page load ${runtime.loadEventEnd.toFixed(0)} ms, first game frame drawn ${firstFrame?.toFixed(0)} ms, start menu seen in a screenshot ${menuMs?.toFixed(0)} ms after navigation`);

  // Another tab in front: the game stands still and falls silent, and goes on when it is back.
  const changed = (a, b) => { let n = 0; for (let i = 0; i < a.data.length; i += 4) if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] || a.data[i + 2] !== b.data[i + 2]) n++; return n; };
  await page.evaluate(() => window.frogSetHidden(true));
  await sleep(300);
  const hiddenA = await pixels(page, 'hidden'), quiet = await sound(page);
  await sleep(600);
  const hiddenB = await pixels(page, 'hidden-later');
  const still = changed(hiddenA, hiddenB);
  check(still === 0 && quiet.states.length > 0 && !quiet.states.includes('running'), 'a hidden page stands still and is silent', `${still} pixels changed in 0.6 s; ${describe(quiet)}`);
  await page.evaluate(() => window.frogSetHidden(false));
  const back = await until(heard, () => sound(page), 2000);
  const shownA = await pixels(page, 'shown');
  await sleep(300);
  const moved = changed(shownA, await pixels(page, 'shown-later'));
  check(moved > 0 && heard(back), 'shown again, the game goes on with its sound', `${moved} pixels changed in 0.3 s; ${describe(back)}`);
  check(errors.length === 0, 'no error in the console', errors.join(' | '));
  await page.close();
}

// ---- 60 frames a second: WebGL here is rasterised on the CPU (SwiftShader), so the check is made at one
// device pixel per CSS pixel; the figures above are for a 2x phone screen.
if (!short) {
  const {page, errors} = await openPage('?seed=3&bot=perfect', {...phone, deviceScaleFactor: 1});
  await sleep(4000);
  const f = await frames(page);
  const starts = f.starts.slice(-180), works = f.works.slice(-180);
  const intervals = starts.slice(1).map((s, i) => s - starts[i]);
  const fps = 1000 / median(intervals);
  console.log(`figure at 1x: frame interval median ${fixed(median(intervals))} ms (p95 ${fixed(quantile(intervals, 0.95))} ms), game work median ${fixed(median(works))} ms`);
  check(fps > 55, 'the page keeps up with 60 frames a second', `${fixed(fps)} fps`);
  check(errors.length === 0, 'no error in the console', errors.join(' | '));
  await page.close();
}

// ---- a level won in the page is still won after a reload (the browser's storage)
if (!short) {
  const {page, errors} = await openPage('?seed=3&bot=perfect');
  let level = 0;
  for (let i = 0; i < 120 && !(level >= 2); i++) { await sleep(250); level = await storedLevel(page); }
  check(level >= 2, 'the bot wins level 1 in the page', `stored level ${level}`);
  await sleep(1000);  // the browser's storage is written after the save
  await pixels(page, 'won');
  await page.goto(base, {waitUntil: 'load'});
  let again = null;
  for (let i = 0; i < 40 && again === null; i++) { await sleep(100); again = await storedLevel(page); }
  check(again === level, 'a reload keeps the won level', `stored level ${again}`);
  await sleep(1500);
  await pixels(page, 'reloaded');
  check(errors.length === 0, 'no error in the console while the bot plays', errors.join(' | '));
  await page.close();
}

await browser.close();
server.close();
console.log(failures ? `web test: ${failures} failed` : 'web test: all passed');
process.exit(failures ? 1 : 0);
