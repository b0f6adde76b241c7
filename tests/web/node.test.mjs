// The same seed gives the same game natively and in WebAssembly under node.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';

import {native, pageDir} from './support/page.mjs';

function report(cmd, args, cwd) {
  const r = JSON.parse(execFileSync(cmd, args, {cwd, encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore']}));
  for (const k of ['wall_seconds', 'memory', 'scene_load_ms']) delete r[k];
  return r;
}

for (const [bot, seed] of [['perfect', '3'], ['random', '11']]) {
  test(`node and native reports agree for the ${bot} bot, seed ${seed}`, (t) => {
    const store = fs.mkdtempSync('/tmp/frog-web-test-');
    t.after(() => fs.rmSync(store, {recursive: true, force: true}));
    const args = ['--headless', '--bot', bot, '--levels', '2', '--max-attempts', '6', '--seed', seed];
    const mine = report(native, [...args, '--store', path.join(store, 'n')], store);
    const web = report(process.execPath, ['frogclimb.js', ...args, '--store', '/store'], pageDir);
    assert.deepEqual(web, mine);
    t.diagnostic(`${mine.jumps} jumps, ${mine.landings} landings`);
  });
}
