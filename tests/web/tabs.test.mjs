// Two tabs of the game share the browser's storage: neither undoes what the other saved.
import assert from 'node:assert/strict';
import {after, test} from 'node:test';

import {PageServer, freshContext, openPage, peek, picture, sleep, startMenuSeen, storedSettings, tapUi, until, wonLevel} from './support/page.mjs';

const server = await new PageServer().start();
after(() => server.stop());

// A tab that never hears of the other tab's saves: only its own save's merge can keep their progress.
function deaf() {
  delete window.BroadcastChannel;
  document.addEventListener('visibilitychange', (e) => e.stopImmediatePropagation(), true);
}

const settled = (page) => until((busy) => !busy, () => peek(page, () => !window.frogModule || !!frogModule.frogSaving), 3000);

for (const {name, before} of [
  {name: 'told of the other tab\'s save', before: []},
  {name: 'never told of it', before: [deaf]},
]) {
  test(`tab B, ${name}, switches the sound off after tab A won level 1: a new tab plays level 2`, async (t) => {
    const context = await freshContext();
    t.after(() => context.close());
    const b = await openPage(server.base, {context, before});
    assert.ok(await startMenuSeen(b.page, b.t0) !== null, 'tab B shows its start menu');
    await until((s) => s?.GamesPlayed === 1, () => storedSettings(b.page), 3000);
    await settled(b.page);

    const a = await openPage(server.base + '?seed=3&bot=perfect', {context});
    assert.equal(await wonLevel(a.page, 2), 2, 'tab A wins level 1');
    assert.equal((await storedSettings(a.page)).GamesPlayed, 2, 'tab A counted its game after tab B\'s');
    await a.page.close();

    if (!before.length) {
      const took = await until((s) => s?.LevelKey === 2, () => storedSettings(b.page), 3000);
      assert.equal(took?.LevelKey, 2, 'tab B took in the won level');
    }
    const pic = await picture(b.page);
    await tapUi(b.page, pic, 'Toggle');
    await sleep(600);
    await tapUi(b.page, pic, 'Sound');
    await until((s) => s?.SoundOffKey === 1, () => storedSettings(b.page), 3000);
    await settled(b.page);

    const c = await openPage(server.base, {context});
    const seen = await until((s) => s?.GamesPlayed === 3, () => storedSettings(c.page), 5000);
    await settled(c.page);
    assert.equal(seen?.LevelKey, 2, 'the won level survives');
    assert.equal(seen?.SoundOffKey, 1, 'and so does tab B\'s switch');
    assert.equal(seen?.GamesPlayed, 3, 'every tab\'s game counts');
    for (const tab of [a, b, c]) assert.deepEqual(tab.errors, []);
  });
}
