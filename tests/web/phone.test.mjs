// A phone's habits: the screen stays on while a level is played, nothing of the game lies under a
// notch, a phone held sideways is asked to turn, and the back gesture is the game's back key.
import assert from 'node:assert/strict';
import {after, test} from 'node:test';

import {
  PageServer, at, fromCanvas, longOnly, openPage, peek, phone, picture, pixels, sleep, startMenuSeen, storedLevel, tapUi, uiBox, until,
} from './support/page.mjs';

const server = await new PageServer().start();
after(() => server.stop());

// Every screen wake lock the page takes and gives back, in order.
function noteWakeLocks() {
  window.frogLockLog = [];
  const request = WakeLock.prototype.request;
  WakeLock.prototype.request = async function (...args) {
    const lock = await request.apply(this, args);
    window.frogLockLog.push('held');
    lock.addEventListener('release', () => window.frogLockLog.push('released'));
    return lock;
  };
}
const lockLog = (page) => peek(page, () => [...window.frogLockLog]);
const held = (log) => log.at(-1) === 'held';
const grantWakeLock = async (page, cdp) => cdp.send('Browser.setPermission', {permission: {name: 'screen-wake-lock'}, setting: 'granted'});

test('the screen is kept on while a level is played, and only then', async (t) => {
  const {page, context, errors, t0} = await openPage(server.base + '?seed=3', {before: [noteWakeLocks], setUp: grantWakeLock});
  t.after(() => context.close());
  assert.ok(await startMenuSeen(page, t0) !== null);
  assert.deepEqual(await lockLog(page), [], 'not on the start menu');
  await tapUi(page, await picture(page), 'PlayButton');
  assert.ok(held(await until(held, () => lockLog(page), 2000)), 'taken when the level starts');
  for (const [away, back] of [
    ['window.frogSetHidden(true)', 'window.frogSetHidden(false)'],  // another tab in front
    ['window.dispatchEvent(new FocusEvent("blur"))', 'window.dispatchEvent(new FocusEvent("focus"))'],  // the game pauses
  ]) {
    await page.evaluate(away);
    assert.ok(!held(await until((l) => !held(l), () => lockLog(page), 2000)), `released: ${away}`);
    await page.evaluate(back);
    assert.ok(held(await until(held, () => lockLog(page), 2000)), `taken again: ${back}`);
  }
  assert.deepEqual(errors, []);
});

test('the win panel gives the screen back, the next level takes it again', {skip: longOnly}, async (t) => {
  const {page, context, errors} = await openPage(server.base + '?seed=3&bot=perfect', {before: [noteWakeLocks], setUp: grantWakeLock});
  t.after(() => context.close());
  assert.equal(await until((v) => v >= 2, () => storedLevel(page), 30000), 2, 'the bot wins level 1');
  const atWin = (await lockLog(page)).length;
  const log = await until((l) => l.length >= atWin + 2, () => lockLog(page), 15000);
  assert.deepEqual(log.slice(atWin - 1, atWin + 2), ['held', 'released', 'held']);
  assert.deepEqual(errors, []);
});

// Emulated safe-area insets: what a notched phone's browser gives the page.
const insetsOverride = (insets) => ({insets: Object.fromEntries(Object.entries(insets).flatMap(([k, v]) => [[k, v], [k + 'Max', v]]))});

// The game fills the whole screen, its sky under the notch and the home bar too, and keeps the settings
// gear and the score's plate inside the safe area, where the insets the page gives it put them.
async function checkSafeArea(page, screen, insets, shot) {
  const pic = await picture(page), dpr = screen.deviceScaleFactor;
  assert.deepEqual(pic.insets, insets, 'the page has the emulated insets');
  assert.deepEqual([pic.cw, pic.ch], [screen.width * dpr, screen.height * dpr], 'the canvas fills the screen');
  const safe = {x0: insets.left * dpr, y0: insets.top * dpr, x1: (screen.width - insets.right) * dpr, y1: (screen.height - insets.bottom) * dpr};
  const inside = ([x, y]) => x >= safe.x0 && x <= safe.x1 && y >= safe.y0 && y <= safe.y1;
  const png = await pixels(page, shot);
  // The middle of a control's box, in screenshot pixels: inside the safe area, and drawn there in the
  // control's own colours (a control laid out without the insets would stand a notch's height off).
  const share = (what, looks, part) => {
    const b = uiBox(what, pic), [x0, y1] = fromCanvas(pic, [b.x, b.y]), [x1, y0] = fromCanvas(pic, [b.x + b.w, b.y + b.h]);
    assert.ok(inside([x0, y0]) && inside([x1, y1]), `${what} ${[x0, y0, x1, y1].map(Math.round)} in ${JSON.stringify(safe)}`);
    const cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = (x1 - x0) * part / 2, hh = (y1 - y0) * part / 2;
    let seen = 0, n = 0;
    for (let y = cy - hh; y <= cy + hh; y += 2) for (let x = cx - hw; x <= cx + hw; x += 2, ++n) if (looks(at(png, x, y))) ++seen;
    return seen / n;
  };
  const white = ([r, g, b]) => r > 235 && g > 235 && b > 235;
  const notSky = ([, g, b]) => g >= b;  // the plate's green and its grey text; the sky is blue
  // About half the gear's middle is its white cog and most of the plate's is the plate: a notch's
  // height off, a quarter and a third (on the tablet), none (on the phones).
  const cog = share('Toggle', white, 0.6), plate = share('Plate', notSky, 0.6);
  assert.ok(cog > 0.4, `the gear's cog is drawn where the safe area puts it (${cog.toFixed(2)} of its middle is white)`);
  assert.ok(plate > 0.7, `the score's plate is drawn where the safe area puts it (${plate.toFixed(2)} of its middle is not sky)`);
  // Under the notch, the home bar and the rounded corners: the game's sky, not the page's own colour,
  // and nothing of the controls or texts (white).
  const isPage = ([r, g, b]) => r === 0x8a && g === 0xd9 && b === 0xff;
  const strips = [];
  for (let x = 0; x < png.width; x += 7) {
    for (let y = 0; y < safe.y0 - 1; y += 3) strips.push(at(png, x, y));
    for (let y = safe.y1 + 1; y < png.height; y += 3) strips.push(at(png, x, y));
  }
  for (let y = 0; y < png.height; y += 7) {
    for (let x = 0; x < safe.x0 - 1; x += 3) strips.push(at(png, x, y));
    for (let x = safe.x1 + 1; x < png.width; x += 3) strips.push(at(png, x, y));
  }
  assert.ok(strips.length > 1000, `${strips.length} pixels outside the safe area`);
  assert.equal(strips.filter(isPage).length, 0, 'pixels outside the safe area that show the page, not the game');
  assert.equal(strips.filter(white).length, 0, 'pixels outside the safe area that show a control or a text');
}

// A notched phone (the notch and the home bar), one whose screen the game's 9:16 picture would fill to
// the top, and a notched tablet on its side.
const tablet = {width: 1180, height: 820, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
for (const {name, screen, insets} of [
  {name: 'a notched phone', screen: phone, insets: {top: 47, bottom: 34, left: 0, right: 0}},
  {name: 'a phone the picture fills', screen: {...phone, height: 700}, insets: {top: 47, bottom: 34, left: 0, right: 0}},
  {name: 'a notched tablet on its side', screen: tablet, insets: {top: 24, bottom: 20, left: 59, right: 59}},
]) {
  test(`the game fills the screen of ${name} and keeps its controls in the safe area`, async (t) => {
    const setUp = async (page, cdp) => cdp.send('Emulation.setSafeAreaInsetsOverride', insetsOverride(insets));
    const {page, context, errors, t0} = await openPage(server.base, {screen, setUp});
    t.after(() => context.close());
    assert.ok(await startMenuSeen(page, t0) !== null);
    await checkSafeArea(page, screen, insets, `safe-area-${screen.width}x${screen.height}`);
    assert.deepEqual(errors, []);
  });
}

// The insets change as the tablet turns: the page reads them again when its size changes.
test('the safe area follows a notched tablet as it turns', async (t) => {
  const upright = {width: tablet.height, height: tablet.width, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
  const turns = [[upright, {top: 59, bottom: 20, left: 0, right: 0}], [tablet, {top: 24, bottom: 20, left: 59, right: 59}]];
  let cdp = null;
  const setUp = async (page, session) => { cdp = session; await cdp.send('Emulation.setSafeAreaInsetsOverride', insetsOverride(turns[0][1])); };
  const {page, context, errors, t0} = await openPage(server.base, {screen: upright, setUp});
  t.after(() => context.close());
  assert.ok(await startMenuSeen(page, t0) !== null);
  for (const [screen, insets] of turns) {
    await cdp.send('Emulation.setSafeAreaInsetsOverride', insetsOverride(insets));
    await page.setViewport(screen);
    await sleep(800);
    await checkSafeArea(page, screen, insets, `safe-area-turned-${screen.width}x${screen.height}`);
  }
  assert.deepEqual(errors, []);
});

// A phone on its side asks to be turned and keeps the taps from the game; a desktop's wide window plays.
for (const {name, screen, asks} of [
  {name: 'a phone on its side', screen: {width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true}, asks: true},
  {name: 'a phone upright', screen: phone, asks: false},
  {name: 'a wide desktop window', screen: {width: 1280, height: 520, deviceScaleFactor: 1}, asks: false},
]) {
  test(`${name} ${asks ? 'is asked to turn' : 'plays'}`, async (t) => {
    const {page, context, errors, t0} = await openPage(server.base, {screen});
    t.after(() => context.close());
    const turn = () => peek(page, () => { const r = document.getElementById('turn').getBoundingClientRect(); return r.width * r.height / (innerWidth * innerHeight); });
    assert.equal(await turn(), asks ? 1 : 0, 'the share of the screen the turning picture covers');
    if (!asks) {
      assert.ok(await startMenuSeen(page, t0) !== null);
      return;
    }
    await sleep(1500);
    await pixels(page, 'sideways');
    await page.touchscreen.tap(screen.width / 2, screen.height / 2);  // where the play control is in the column
    await page.setViewport(phone);
    assert.equal(await turn(), 0, 'turned upright, the game is back');
    assert.ok(await startMenuSeen(page, performance.now()) !== null, 'and the tap sideways did not start it');
    assert.deepEqual(errors, []);
  });
}

// The browser's back: it leaves the privacy page as the back key does and stays in a level in play;
// on the start menu it leaves the game, as the player asked.
for (const {where, steps, stays, backKey} of [
  {where: 'the privacy page', steps: ['Toggle', 'Privacy'], stays: true, backKey: true},
  {where: 'a level in play', steps: ['PlayButton', null], stays: true, backKey: false},
  {where: 'the start menu', steps: ['Toggle', 'Toggle'], stays: false, backKey: false},
]) {
  test(`the back gesture on ${where} ${stays ? 'stays in the game' : 'leaves it'}`, async (t) => {
    const {page, context, errors, logs, t0} = await openPage(server.base + '?seed=3');
    // A tab that went back out of the game may keep its page in the back-forward cache, which Chromium
    // has been seen to take minutes to drop with its context: the tab goes first.
    t.after(async () => { await page.close(); await Promise.race([context.close(), sleep(10000)]); });
    assert.ok(await startMenuSeen(page, t0) !== null);
    const pic = await picture(page);
    for (const step of steps) {
      if (step) await tapUi(page, pic, step); else await page.touchscreen.tap(phone.width / 2, phone.height * 0.35);
      await sleep(800);
    }
    await sleep(1000);
    await page.goBack({waitUntil: 'load', timeout: 3000}).catch(() => {});
    const url = await until((u) => (stays ? false : u === 'about:blank'), () => page.url(), 2000);
    assert.equal(url, stays ? server.base + '?seed=3' : 'about:blank');
    assert.equal(logs.some((l) => l.includes('back button hit')), backKey, 'the privacy page had the back key');
    if (stays) {
      await sleep(1800);
      await pixels(page, `back-${steps[0]}`);
      // The next back is caught as well, once the player has touched the game again.
      await page.touchscreen.tap(phone.width / 2, phone.height * 0.35);
      assert.equal(await peek(page, () => history.state?.frogclimb), 'back');
    }
    assert.deepEqual(errors, []);
  });
}
