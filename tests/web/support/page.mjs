// What the browser tests share: the built page served on 127.0.0.1, one headless Chromium, an emulated
// phone, and readers of the page's picture, sound and stored settings.
import fs from 'node:fs';
import http from 'node:http';
import {createRequire} from 'node:module';
import path from 'node:path';

// puppeteer-core and pngjs live in scripts/web's npm folder, outside the source tree.
const require = createRequire(path.join(process.env.FROG_WEB_NPM, 'package.json'));
export const {PNG} = require('pngjs');
const puppeteer = require('puppeteer-core');

export const pageDir = process.env.FROG_WEB_PAGE;
export const native = process.env.FROG_NATIVE;
export const short = process.env.FROG_WEB_SHORT === '1';
export const shots = process.env.FROG_WEB_SHOTS || path.join(pageDir, '..', 'shots');
fs.mkdirSync(shots, {recursive: true});
export const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..', '..');
// CI runs only the quick part.
export const longOnly = short ? 'the short run leaves it out' : false;

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
export const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s.length ? s[Math.floor(s.length / 2)] : NaN; };
export const quantile = (xs, q) => { const s = [...xs].sort((a, b) => a - b); return s.length ? s[Math.min(s.length - 1, Math.floor(q * s.length))] : NaN; };
export const fixed = (x) => (Number.isFinite(x) ? x.toFixed(2) : 'none');
// Polls until the test holds or the time is up; gives the last value.
export async function until(test, get, ms) {
  let v = await get();
  for (const end = performance.now() + ms; !test(v) && performance.now() < end;) { await sleep(50); v = await get(); }
  return v;
}

// ---- the game scene, with the pieces it includes written in place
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
export const scene = inlinePieces(readScene('game.json'));

// The box of a UI object on the 1080 x 1920 canvas (origin at its centre, y up: {x, y, w, h}, x and y
// its lower left corner), from the anchors, pivots, sizes and positions of its rectangle and of those
// above it. An element may measure itself against the window (Area "Window") or the safe area down
// the window by the canvas's width ("SafeArea"): pic, the picture in the page's canvas (picture()),
// says how far the window reaches beyond the canvas and how far the safe-area insets reach into it.
export function uiBox(name, pic = null, where = scene) {
  const k = pic ? pic.w / 1080 : 1, wide = pic ? pic.cw / k : 1080, high = pic ? pic.ch / k : 1920;
  const inset = Object.fromEntries(['top', 'right', 'bottom', 'left'].map((side) => [side, pic ? pic.insets[side] * pic.dpr / k : 0]));
  const left = Math.max(-wide / 2 + inset.left, -540), right = Math.max(left, Math.min(wide / 2 - inset.right, 540));
  const areas = {
    Window: {x: -wide / 2, y: -high / 2, w: wide, h: high},
    SafeArea: {x: left, y: -high / 2 + inset.bottom, w: right - left, h: high - inset.top - inset.bottom},
  };
  const walk = (o, outer) => {
    const r = o.components?.find((c) => c.type === 'RectTransform');
    const parent = areas[r?.Area] ?? outer;
    let box = parent;
    if (r && !r.Stretch) {
      const [anchor, pivot, size, pos] = [r.Anchor ?? [0.5, 0.5], r.Pivot ?? [0.5, 0.5], r.Size ?? [0, 0], o.position ?? [0, 0]];
      const ax = parent.x + anchor[0] * parent.w + pos[0], ay = parent.y + anchor[1] * parent.h + pos[1];
      box = {x: ax - pivot[0] * size[0], y: ay - pivot[1] * size[1], w: size[0], h: size[1]};
    }
    if (o.name === name) return box;
    for (const c of o.children ?? []) { const found = walk(c, box); if (found) return found; }
    return null;
  };
  for (const o of where.objects) {
    const found = o.components?.some((c) => c.type === 'Canvas') && walk(o, {x: -540, y: -960, w: 1080, h: 1920});
    if (found) return found;
  }
  throw new Error(`no ${name} on a canvas of the scene`);
}
// The middle of a UI object on the canvas.
export function uiCentre(name, pic = null, where = scene) {
  const b = uiBox(name, pic, where);
  return [b.x + b.w / 2, b.y + b.h / 2];
}

// ---- the page, served on 127.0.0.1 from a folder that may change, on a port that stays when the
// server stops and starts again (the same origin, as a phone sees one site)
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.svg': 'image/svg+xml', '.png': 'image/png', '.webmanifest': 'application/manifest+json'};
export class PageServer {
  constructor(dir = pageDir) { this.dir = dir; this.port = 0; this.server = null; }
  async start() {
    this.server = http.createServer((req, res) => {
      const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
      const file = path.join(this.dir, path.normalize(name));
      if (!file.startsWith(this.dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) { res.writeHead(404); res.end(); return; }
      const headers = {'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache', Vary: 'Accept-Encoding'};
      // A precompressed copy beside the file goes out in its place where the browser takes it.
      const accepts = String(req.headers['accept-encoding'] ?? '');
      const packed = [['br', '.br'], ['gzip', '.gz']].find(([coding, ext]) => accepts.includes(coding) && fs.existsSync(file + ext));
      if (packed) headers['Content-Encoding'] = packed[0];
      res.writeHead(200, headers);
      fs.createReadStream(packed ? file + packed[1] : file).pipe(res);
    });
    this.sockets = new Set();
    this.server.on('connection', (s) => { this.sockets.add(s); s.on('close', () => this.sockets.delete(s)); });
    await new Promise((r) => this.server.listen(this.port, '127.0.0.1', r));
    this.port = this.server.address().port;
    this.base = `http://127.0.0.1:${this.port}/`;
    return this;
  }
  // Gone as the network is when a phone is offline: no answer, open connections cut.
  async stop() {
    if (!this.server) return;
    const closed = new Promise((r) => this.server.close(r));
    for (const s of this.sockets) s.destroy();
    await closed;
    this.server = null;
  }
}

// ---- one headless Chromium for every test
let browserPromise = null;
export let launchMs = NaN;
export function browser() {
  if (!browserPromise) {
    const t0 = performance.now();
    browserPromise = puppeteer.launch({
      executablePath: process.env.FROG_CHROMIUM || '/usr/bin/chromium',
      headless: true,
      // A phone's rule: sound starts only after a tap. WebGL through SwiftShader, as on a machine without a GPU.
      args: ['--no-sandbox', '--autoplay-policy=user-gesture-required', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
    }).then((b) => { launchMs = performance.now() - t0; return b; });
  }
  return browserPromise;
}
export async function closeBrowser() { if (browserPromise) await (await browserPromise).close(); }

export const phone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
export const userAgent = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36';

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

// A phone's vibrator that notes each call; a page that can be hidden as when another tab comes to the
// front (the state the page reads and the event it gets); a screen wake lock that notes its state.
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

// A browser context of its own: storage, service workers and caches apart from every other test's.
export async function freshContext() { return (await browser()).createBrowserContext(); }

// A tab of the page on the phone, in context (a fresh one when not given; closing it closes the tab).
// before: functions run in the page before its own code; setUp(page, cdp): emulation to set before it loads.
export async function openPage(url, {context = null, screen = phone, before = [], setUp = null} = {}) {
  context ??= await freshContext();
  const page = await context.newPage();
  await page.emulate({viewport: screen, userAgent});
  const errors = [], logs = [];
  page.on('console', (m) => { logs.push(m.text()); if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(e.message));
  for (const fn of [timeFrames, holdSoundUntilTap, listenToSound, stubPhone, ...before]) await page.evaluateOnNewDocument(fn);
  if (setUp) await setUp(page, await page.createCDPSession());
  const t0 = performance.now();
  await page.goto(url, {waitUntil: 'load'});
  return {page, context, errors, logs, t0};
}

// Reads from the page without the user activation that page.evaluate gives (which would let sound
// start without a tap).
const sessions = new WeakMap();
export async function peek(page, fn) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  const r = await sessions.get(page).send('Runtime.evaluate', {expression: `(${fn})()`, returnByValue: true, awaitPromise: true});
  if (r.exceptionDetails) throw new Error(r.exceptionDetails.exception?.description ?? r.exceptionDetails.text);
  return r.result.value;
}

export async function pixels(page, name) { return PNG.sync.read(await page.screenshot({path: path.join(shots, name + '.png')})); }
export function at(png, x, y) { const i = (Math.round(y) * png.width + Math.round(x)) * 4; return [png.data[i], png.data[i + 1], png.data[i + 2]]; }

// The 9:16 picture inside the page's canvas, in screenshot pixels, and points of the UI canvas in it;
// insets: how far the page's safe-area insets reach in from each edge, in CSS pixels.
export async function picture(page) {
  const r = await peek(page, () => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    const probe = document.createElement('div');
    probe.style.cssText = 'position: fixed; visibility: hidden; padding: env(safe-area-inset-top, 0px) env(safe-area-inset-right, 0px) env(safe-area-inset-bottom, 0px) env(safe-area-inset-left, 0px)';
    document.body.appendChild(probe);
    const s = getComputedStyle(probe);
    const insets = {top: parseFloat(s.paddingTop), right: parseFloat(s.paddingRight), bottom: parseFloat(s.paddingBottom), left: parseFloat(s.paddingLeft)};
    probe.remove();
    return {x: b.x, y: b.y, w: b.width, h: b.height, dpr: devicePixelRatio, insets};
  });
  const W = r.w * r.dpr, H = r.h * r.dpr;
  const w = Math.min(W, H * 9 / 16), h = w * 16 / 9;
  return {x: r.x * r.dpr + (W - w) / 2, y: r.y * r.dpr + (H - h) / 2, w, h, dpr: r.dpr, cw: W, ch: H, insets: r.insets};
}
export const fromCanvas = (pic, [x, y]) => [pic.x + (0.5 + x / 1080) * pic.w, pic.y + (0.5 - y / 1920) * pic.h];
// A tap at a point of the UI canvas.
export async function tapUi(page, pic, name) {
  const [x, y] = fromCanvas(pic, uiCentre(name, pic));
  await page.touchscreen.tap(x / pic.dpr, y / pic.dpr);
}

// The start menu: the play control's white arrow inside its green disc.
export function showsStartMenu(png, pic) {
  const [cx, cy] = fromCanvas(pic, uiCentre('PlayButton', pic)), r = 0.15 * pic.w;
  const green = ([r0, g, b]) => g > r0 + 40 && g > b + 40;
  const white = ([r0, g, b]) => r0 > 225 && g > 225 && b > 225;
  return white(at(png, cx + 0.02 * pic.w, cy)) && green(at(png, cx - r * 0.85, cy)) && green(at(png, cx + r * 0.85, cy)) &&
    green(at(png, cx, cy - r * 0.85));
}
// Polls screenshots until the start menu shows; the time it took from t0, or null.
export async function startMenuSeen(page, t0, ms = 5000, name = 'start') {
  const pic = await picture(page);
  for (const end = performance.now() + ms; performance.now() < end; await sleep(50))
    if (showsStartMenu(await pixels(page, name), pic)) return performance.now() - t0;
  return null;
}

export async function frames(page) { return page.evaluate(() => ({starts: [...window.frogFrames.starts], works: [...window.frogFrames.works]})); }
// The frame intervals and the game's work per frame over the last n frames.
export async function pacing(page, n) {
  const f = await frames(page);
  const starts = f.starts.slice(-n), works = f.works.slice(-n);
  return {intervals: starts.slice(1).map((s, i) => s - starts[i]), works};
}

// The page's sound: the state of each WebAudio context its OpenAL made, how many AL sources are playing,
// and the loudest sample that reached the speaker lately.
export async function sound(page) {
  return peek(page, () => {
    const contexts = typeof AL !== 'undefined' && AL.contexts ? Object.values(AL.contexts).filter(Boolean) : [];
    const playing = contexts.reduce((n, c) => n + Object.values(c.sources).filter((s) => s.state === 0x1012).length, 0);
    return {states: contexts.map((c) => c.audioCtx.state), playing, peak: window.frogLoudness()};
  });
}
export const running = (s) => s.states.length > 0 && s.states.every((x) => x === 'running');
export const heard = (s) => running(s) && s.playing > 0 && s.peak > 1e-3;
export const describeSound = (s) => `${s.states.join(',') || 'no context'}, ${s.playing} playing, peak ${s.peak.toFixed(3)}`;

// The settings as the page's copy of its storage holds them (null before they were read or written).
export async function storedSettings(page) {
  return peek(page, () => {
    try { return JSON.parse(frogModule.FS.readFile('/libsdl/tavlo/frogclimb/settings.json', {encoding: 'utf8'})); } catch (e) { return null; }
  });
}
export async function storedLevel(page) { const s = await storedSettings(page); return s ? s.LevelKey ?? 0 : null; }
// Waits until the bot of a page has won a level (the stored level is at least level) and the browser's
// storage has it too.
export async function wonLevel(page, level, ms = 30000) {
  const got = await until((v) => v >= level, () => storedLevel(page), ms);
  await until((busy) => !busy, () => peek(page, () => !!frogModule.frogSaving), 3000);
  return got;
}
