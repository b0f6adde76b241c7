// A phone's habits: the screen stays on while a level is played, nothing of the game lies under a
// notch, a phone held sideways is asked to turn, and the back gesture is the game's back key.
import assert from 'node:assert/strict';
import {after, test} from 'node:test';

import {
  PageServer, at, fromCanvas, longOnly, openPage, peek, phone, picture, pixels, sleep, startMenuSeen, storedLevel, tapUi, uiCentre, until,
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

// A notched phone (the notch and the home bar) in both ways round, and one whose screen the game's 9:16
// picture would fill to the top. Nothing of the game is drawn outside the safe area, and the settings
// gear and the progress bar are inside it.
for (const {name, screen, insets} of [
  {name: 'a notched phone', screen: phone, insets: {top: 47, bottom: 34, left: 0, right: 0}},
  {name: 'a phone the picture fills', screen: {...phone, height: 700}, insets: {top: 47, bottom: 34, left: 0, right: 0}},
  {name: 'a notched tablet on its side', screen: {width: 1180, height: 820, deviceScaleFactor: 2, isMobile: true, hasTouch: true}, insets: {top: 24, bottom: 20, left: 59, right: 59}},
]) {
  test(`the game lies inside the safe area of ${name}`, async (t) => {
    const safeArea = async (page, cdp) => cdp.send('Emulation.setSafeAreaInsetsOverride', {
      insets: Object.fromEntries(Object.entries(insets).flatMap(([k, v]) => [[k, v], [k + 'Max', v]])),
    });
    const {page, context, errors, t0} = await openPage(server.base, {screen, setUp: safeArea});
    t.after(() => context.close());
    assert.ok(await startMenuSeen(page, t0) !== null);
    const pic = await picture(page), dpr = screen.deviceScaleFactor;
    const safe = {x0: insets.left * dpr, y0: insets.top * dpr, x1: (screen.width - insets.right) * dpr, y1: (screen.height - insets.bottom) * dpr};
    const inside = ([x, y]) => x >= safe.x0 && x <= safe.x1 && y >= safe.y0 && y <= safe.y1;
    assert.ok(inside([pic.x, pic.y]) && inside([pic.x + pic.w, pic.y + pic.h]), `picture ${JSON.stringify(pic)} in ${JSON.stringify(safe)}`);
    for (const what of ['Toggle', 'ProgressBar']) assert.ok(inside(fromCanvas(pic, uiCentre(what, pic))), what);
    // The unsafe edges show the page's own sky colour only.
    const png = await pixels(page, `safe-area-${screen.width}x${screen.height}`);
    const plain = ([r, g, b]) => r === 0x8a && g === 0xd9 && b === 0xff;
    const edges = [];
    for (let x = 0; x < png.width; x += 7) for (let y = 0; y < safe.y0 - 1; y += 3) edges.push(at(png, x, y));
    for (let y = 0; y < png.height; y += 7) for (let x = 0; x < safe.x0 - 1; x += 3) edges.push(at(png, x, y));
    assert.ok(edges.every(plain), `${edges.filter((p) => !plain(p)).length} of ${edges.length} pixels under the notch are the game's`);
    assert.deepEqual(errors, []);
  });
}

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
