// The page's start and frames in headless Chromium, served as scripts/web serve serves it (scripts/web bench).
//
//   FROG_WEB_PAGE   the built page folder (FROG_WEB_PAGES=A:B: several, compared with A);
//   FROG_WEB_NPM    the npm folder with puppeteer-core
//   FROG_BENCH_RUNS first visits per profile (default 5);  FROG_BENCH_TOP=N  also the N busiest functions
//
// Each run is a first visit (a new browser context: nothing cached). Per profile it prints the medians of:
// the bytes transferred, the first frame (the end of the first frame drawn after the stored settings
// were read, from navigation), the frame work (the time the page's frame callbacks take) while the bot
// plays, the frame interval (median, p99 over all runs and each run's p99) and the framebuffer checks a
// second, and the shares of the CPU in the crossings between JavaScript and wasm, in JavaScript and in wasm.
import {spawn} from 'node:child_process';
import {createRequire} from 'node:module';
import path from 'node:path';

const require = createRequire(path.join(process.env.FROG_WEB_NPM, 'package.json'));
const puppeteer = require('puppeteer-core');
// Several pages (FROG_WEB_PAGES=a:b) are visited in turn, run by run, and compared with the first.
const pageDirs = (process.env.FROG_WEB_PAGES || process.env.FROG_WEB_PAGE).split(':');
const runs = Number(process.env.FROG_BENCH_RUNS || 5);
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s.length ? s[Math.floor(s.length / 2)] : NaN; };
const quantile = (xs, q) => { const s = [...xs].sort((a, b) => a - b); return s.length ? s[Math.min(s.length - 1, Math.floor(q * s.length))] : NaN; };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The project's own server for each page, on ports the system picks.
async function serve(dir) {
  const server = spawn('python3', [path.join(root, 'tools', 'serve_page.py'), dir, '0'], {stdio: ['ignore', 'ignore', 'pipe']});
  // Every body the server sends, the service worker's fetches among them (the page's own count misses those).
  const served = {bytes: 0};
  const base = await new Promise((resolve, reject) => {
    let err = '';
    server.stderr.on('data', (d) => {
      err += d;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(err);
      if (m) resolve(m[0]);
      const lines = err.split('\n');
      err = lines.pop();
      for (const line of lines) {
        const sent = /" \d{3} (\d+)$/.exec(line);
        if (sent) served.bytes += Number(sent[1]);
      }
    });
    server.on('exit', (code) => reject(new Error(`the server stopped (${code}): ${err}`)));
  });
  return {dir, server, base, served};
}
const pages = [];
for (const dir of pageDirs) pages.push(await serve(dir));

const browser = await puppeteer.launch({
  executablePath: process.env.FROG_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
const phone = {width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true};

function timeFrames() {
  const works = [];
  const starts = [];
  const raf = window.requestAnimationFrame.bind(window);
  const seen = {firstFrameEnd: null, checks: 0};
  window.requestAnimationFrame = (cb) => raf((t) => {
    const a = performance.now();
    cb(t);
    const b = performance.now();
    if (seen.firstFrameEnd !== null) {
      works.push(b - a);
      starts.push(a);
    }
    if (seen.firstFrameEnd === null && window.frogModule && window.frogModule.frogStorageReady) seen.firstFrameEnd = b;
  });
  // A framebuffer check (SDL makes one at each switch to a texture target) waits for the GPU process.
  for (const gl of [window.WebGLRenderingContext, window.WebGL2RenderingContext].filter(Boolean)) {
    const check = gl.prototype.checkFramebufferStatus;
    gl.prototype.checkFramebufferStatus = function(...args) {
      if (seen.firstFrameEnd !== null) seen.checks++;
      return check.apply(this, args);
    };
  }
  window.frogFrames = {works, starts, seen};
}

// Self time of the profile's nodes by kind, over all that is not idle: the crossings between JavaScript
// and wasm (the engine's js-to-wasm and wasm-to-js stubs, and the invoke_ wrappers of JavaScript
// exceptions), the page's JavaScript, and wasm.
function shares(profile) {
  const self = new Map();
  const dt = profile.timeDeltas;
  profile.samples.forEach((id, i) => self.set(id, (self.get(id) || 0) + (dt[i + 1] ?? 0)));
  const sum = {busy: 0, crossing: 0, invoke: 0, js: 0, wasm: 0};
  for (const node of profile.nodes) {
    const t = self.get(node.id) || 0;
    const {functionName: name, url} = node.callFrame;
    if (name === '(idle)') continue;
    sum.busy += t;
    if (/^(js-to-wasm|wasm-to-js)/.test(name) || /^invoke_/.test(name)) {
      sum.crossing += t;
      if (/^invoke_/.test(name)) sum.invoke += t;
    } else if (url.endsWith('.wasm') || /^wasm-function/.test(name)) sum.wasm += t;
    else if (url.endsWith('.js')) sum.js += t;
  }
  if (process.env.FROG_BENCH_TOP) {
    const top = profile.nodes.map((n) => [self.get(n.id) || 0, n.callFrame.functionName, n.callFrame.url.slice(-16)])
      .filter((x) => x[1] !== '(idle)').sort((a, b) => b[0] - a[0]).slice(0, Number(process.env.FROG_BENCH_TOP));
    for (const [t, name, url] of top) console.log(`  ${(100 * t / sum.busy).toFixed(1)} % ${name || '(anonymous)'} ${url}`);
  }
  return {crossing: sum.crossing / sum.busy, invoke: sum.invoke / sum.busy, js: sum.js / sum.busy, wasm: sum.wasm / sum.busy};
}

async function visit(profile, {base, served}) {
  const servedBefore = served.bytes;
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({viewport: phone, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile'});
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  let bytes = 0;
  const urls = new Map();
  cdp.on('Network.responseReceived', (e) => urls.set(e.requestId, `${e.response.url} ${e.response.headers['content-encoding'] || e.response.headers['Content-Encoding'] || '-'}`));
  cdp.on('Network.loadingFinished', (e) => {
    bytes += e.encodedDataLength;
    if (process.env.FROG_BENCH_TOP) console.log(`  ${e.encodedDataLength} bytes: ${urls.get(e.requestId)}`);
  });
  if (profile.network) await page.emulateNetworkConditions(profile.network);
  if (profile.cpu) await page.emulateCPUThrottling(profile.cpu);
  await page.evaluateOnNewDocument(timeFrames);
  const startup = process.env.FROG_BENCH_STARTUP === '1';
  if (startup) {
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', {interval: 200});
    await cdp.send('Profiler.start');
  }
  await page.goto(base + '?bot=perfect&seed=1', {waitUntil: 'load', timeout: 120000});
  let first = null;
  for (let i = 0; i < 1200 && first === null; i++) {
    first = await page.evaluate(() => window.frogFrames.seen.firstFrameEnd);
    if (first === null) await sleep(50);
  }
  if (startup) {
    const {profile: p} = await cdp.send('Profiler.stop');
    console.log('  the start, to the first frame:');
    shares(p);
  }
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', {interval: 200});
  await cdp.send('Profiler.start');
  await sleep(4000);
  const {profile: cpuProfile} = await cdp.send('Profiler.stop');
  const {works, starts, seen} = await page.evaluate(() => window.frogFrames);
  await context.close();
  const intervals = starts.slice(1).map((t, i) => t - starts[i]);
  const checks = seen.checks / (starts.length > 1 ? (starts[starts.length - 1] - starts[0]) / 1000 : 1);
  return {bytes, served: served.bytes - servedBefore, first, works, intervals, checks, ...shares(cpuProfile)};
}

const phoneLink = {latency: 150, download: 9e6 / 8, upload: 9e6 / 8};
const profiles = [
  {name: 'unthrottled'},
  {name: '9 Mbit/s, 150 ms, CPU 4x slower', cpu: 4, network: phoneLink},
];
const pct = (x) => (100 * x).toFixed(1) + ' %';
for (const profile of profiles) {
  const results = pages.map(() => []);
  for (let i = 0; i < runs; i++)
    for (const [k, page] of pages.entries()) results[k].push(await visit(profile, page));
  const firsts = results.map((rs) => median(rs.map((r) => r.first)));
  const works = results.map((rs) => median(rs.flatMap((r) => r.works)));
  for (const [k, rs] of results.entries()) {
    const all = rs.flatMap((r) => r.works);
    console.log(`${profile.name}${pages.length > 1 ? ` [${pages[k].dir}]` : ''}: transfer ${median(rs.map((r) => r.bytes))} bytes (bodies served, the worker's too: ${median(rs.map((r) => r.served))}), ` +
      `first frame ${firsts[k].toFixed(0)} ms (runs: ${rs.map((r) => r.first?.toFixed(0)).join(', ')}), ` +
      `frame work median ${works[k].toFixed(2)} ms p99 ${quantile(all, 0.99).toFixed(2)} ms, ` +
      `frame interval median ${median(rs.flatMap((r) => r.intervals)).toFixed(1)} ms ` +
      `p99 ${quantile(rs.flatMap((r) => r.intervals), 0.99).toFixed(1)} ms ` +
      `(runs: ${rs.map((r) => quantile(r.intervals, 0.99).toFixed(1)).join(', ')}), ` +
      `framebuffer checks ${median(rs.map((r) => r.checks)).toFixed(1)}/s, ` +
      `CPU: crossings JavaScript-wasm ${pct(median(rs.map((r) => r.crossing)))} ` +
      `(invoke_ ${pct(median(rs.map((r) => r.invoke)))}), JavaScript ${pct(median(rs.map((r) => r.js)))}, ` +
      `wasm ${pct(median(rs.map((r) => r.wasm)))}` +
      (k > 0 ? `; against the first: first frame x${(firsts[k] / firsts[0]).toFixed(2)}, frame work x${(works[k] / works[0]).toFixed(2)}` : ''));
  }
}
await browser.close();
for (const page of pages) page.server.kill();
