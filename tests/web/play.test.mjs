// The page on a phone: the first frames, sound after the first tap, a jump and its vibration, a hidden
// tab, the frame rate, and a won level kept over a reload.
import assert from 'node:assert/strict';
import {after, test} from 'node:test';

import {
  PageServer, at, describeSound, fixed, heard, launchMs, longOnly, median, openPage, pacing, peek, phone, picture,
  pixels, quantile, short, sleep, sound, startMenuSeen, storedLevel, tapUi, until, wonLevel,
} from './support/page.mjs';

const server = await new PageServer().start();
after(() => server.stop());

// Pixels of the frog's belly (its own colour) inside a box of the screenshot.
const belly = ([r, g, b]) => Math.abs(r - 227) < 6 && Math.abs(g - 247) < 6 && Math.abs(b - 164) < 6;
function bellyPixels(png, [x0, y0, x1, y1]) {
  let n = 0;
  for (let y = Math.max(0, y0); y < Math.min(png.height, y1); y++)
    for (let x = Math.max(0, x0); x < Math.min(png.width, x1); x++) if (belly(at(png, x, y))) n++;
  return n;
}
// The frog sits low in the picture at the start: the box around its belly's pixels there.
function frogBox(png, pic) {
  let x0 = 1e9, y0 = 1e9, x1 = -1, y1 = -1;
  for (let y = Math.round(pic.y + pic.h * 0.55); y < pic.y + pic.h * 0.95; y++)
    for (let x = Math.round(pic.x); x < pic.x + pic.w; x++)
      if (belly(at(png, x, y))) { x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x); y1 = Math.max(y1, y); }
  return x1 < 0 ? null : [x0 - 10, y0 - 10, x1 + 10, y1 + 10];
}
const changed = (a, b) => { let n = 0; for (let i = 0; i < a.data.length; i += 4) if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] || a.data[i + 2] !== b.data[i + 2]) n++; return n; };

// Frame figures at 2x: a phone's usual density, drawn on the CPU here.
const phone2x = {...phone, deviceScaleFactor: 2};

test('a phone plays the page: first frames, sound after the tap, a jump, a hidden tab', async (t) => {
  const {page, context, errors, t0} = await openPage(server.base + '?seed=3', {screen: phone2x});
  t.after(() => context.close());
  const pic = await picture(page);
  const menuMs = await startMenuSeen(page, t0);
  const runtime = await peek(page, () => performance.getEntriesByType('navigation')[0].toJSON());
  const firstFrame = await peek(page, () => window.frogFrames.seen.firstFrameEnd);
  await t.test('the first frames show the start menu', () => assert.ok(menuMs !== null, 'not within 5 s'));
  // The browser holds the sound back until the player's first tap.
  await sleep(300);
  const soundBefore = await sound(page);
  await t.test('no sound before the first tap', () =>
    assert.ok(soundBefore.states.length > 0 && !soundBefore.states.includes('running') && soundBefore.peak === 0, describeSound(soundBefore)));
  await tapUi(page, pic, 'PlayButton');
  const soundAfter = await until(heard, () => sound(page), 2000);
  await t.test('sound plays after the first tap', () => assert.ok(heard(soundAfter), describeSound(soundAfter)));
  await sleep(500);
  let png = await pixels(page, 'sweep');
  const box = frogBox(png, pic);
  const before = box ? bellyPixels(png, box) : 0;
  await t.test('the frog sits on its platform', () => assert.ok(box !== null && before > 20, `${before} belly pixels`));
  const buzzesBefore = await page.evaluate(() => window.frogVibrations.length);
  await page.touchscreen.tap(phone.width / 2, phone.height * 0.35);
  await sleep(450);
  png = await pixels(page, 'jump');
  const afterJump = box ? bellyPixels(png, box) : before;
  await t.test('a tap in the sweep makes the frog leave its platform', () =>
    assert.ok(afterJump < before * 0.3, `${before} -> ${afterJump} belly pixels where it sat`));
  // The jump and the landing are haptic moments, and vibrations are on unless the player turns them off.
  // The jump's light tap lasts 40 ms.
  const buzzes = await until((v) => v.slice(buzzesBefore).includes(40), () => page.evaluate(() => window.frogVibrations), 3000);
  await t.test('the jump vibrates the phone through navigator.vibrate', () =>
    assert.ok(buzzes.slice(buzzesBefore).includes(40), `calls ${JSON.stringify(buzzes)}`));

  // Frame pacing while playing: the browser's frame interval and the game's work in each.
  await sleep(short ? 1500 : 4000);
  const {intervals, works} = await pacing(page, 240);
  t.diagnostic(`figure frame interval at 2x, screenshots taken meanwhile: median ${fixed(median(intervals))} ms (p95 ${fixed(quantile(intervals, 0.95))} ms, p99 ${fixed(quantile(intervals, 0.99))} ms), game work median ${fixed(median(works))} ms (p95 ${fixed(quantile(works, 0.95))} ms) over ${intervals.length} frames`);
  t.diagnostic(`figure start-up: browser launch ${fixed(launchMs)} ms, page load ${runtime.loadEventEnd.toFixed(0)} ms, first game frame drawn ${firstFrame?.toFixed(0)} ms, start menu seen in a screenshot ${menuMs?.toFixed(0)} ms after navigation`);

  // Another tab in front: the game stands still and falls silent, and goes on when it is back.
  await page.evaluate(() => window.frogSetHidden(true));
  await sleep(300);
  const hiddenA = await pixels(page, 'hidden'), quiet = await sound(page);
  await sleep(600);
  const still = changed(hiddenA, await pixels(page, 'hidden-later'));
  await t.test('a hidden page stands still and is silent', () =>
    assert.ok(still === 0 && quiet.states.length > 0 && !quiet.states.includes('running'), `${still} pixels changed in 0.6 s; ${describeSound(quiet)}`));
  await page.evaluate(() => window.frogSetHidden(false));
  const back = await until(heard, () => sound(page), 2000);
  const shownA = await pixels(page, 'shown');
  await sleep(300);
  const moved = changed(shownA, await pixels(page, 'shown-later'));
  await t.test('shown again, the game goes on with its sound', () =>
    assert.ok(moved > 0 && heard(back), `${moved} pixels changed in 0.3 s; ${describeSound(back)}`));
  await t.test('no error in the console', () => assert.deepEqual(errors, []));
});

// Frame pacing while the bot plays, over 6 s with nothing else asked of the page. WebGL here is
// rasterised on the CPU (SwiftShader), so 60 frames a second is checked at one device pixel per CSS
// pixel; at a phone's 2x the figures are reported.
for (const dpr of [1, 2]) {
  test(`frame pacing at ${dpr}x${dpr === 1 ? ': the page keeps up with 60 frames a second' : ''}`, {skip: longOnly}, async (t) => {
    const {page, context, errors} = await openPage(server.base + '?seed=3&bot=perfect', {screen: {...phone, deviceScaleFactor: dpr}});
    t.after(() => context.close());
    await sleep(2000);  // past the start-up
    const from = await peek(page, () => window.frogFrames.starts.length);
    await sleep(6000);
    const {intervals, works} = await pacing(page, (await peek(page, () => window.frogFrames.starts.length)) - from);
    const fps = 1000 / median(intervals);
    t.diagnostic(`figure at ${dpr}x: frame interval median ${fixed(median(intervals))} ms, p95 ${fixed(quantile(intervals, 0.95))} ms, p99 ${fixed(quantile(intervals, 0.99))} ms; game work median ${fixed(median(works))} ms, p99 ${fixed(quantile(works, 0.99))} ms; over ${intervals.length} frames`);
    if (dpr === 1) assert.ok(fps > 55, `${fixed(fps)} fps`);
    assert.deepEqual(errors, []);
  });
}

test('a level won in the page is still won after a reload', {skip: longOnly}, async (t) => {
  const {page, context, errors} = await openPage(server.base + '?seed=3&bot=perfect');
  t.after(() => context.close());
  const level = await wonLevel(page, 2);
  assert.ok(level >= 2, `stored level ${level}`);
  await pixels(page, 'won');
  await page.goto(server.base, {waitUntil: 'load'});
  const again = await until((v) => v !== null, () => storedLevel(page), 4000);
  assert.equal(again, level);
  await sleep(1500);
  await pixels(page, 'reloaded');
  assert.deepEqual(errors, [], 'no error in the console while the bot plays');
});
