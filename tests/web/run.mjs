// Plays the web build in headless Chromium and runs its bot under node (scripts/web test), through
// node's own test runner: one line per check and the runner's summary at the end.
//
//   FROG_WEB_PAGE   the built page folder (index.html, frogclimb.js, .wasm, .data, the worker, icons)
//   FROG_NATIVE     the native executable whose reports the node runs must match
//   FROG_WEB_SHORT  1: only what CI needs (the node reports, the first frame, sound after the tap, a jump
//                   and its vibration, a hidden tab, two tabs, installing, an offline start, a phone's
//                   habits): it leaves out the slower checks
//   FROG_WEB_SHOTS  where the screenshots go (default: the page folder's ../shots)
//   FROG_WEB_NPM    the npm folder that holds puppeteer-core and pngjs
//
// Figures (frame times, start-up) are the runner's diagnostics, lines starting with "# figure".
import {after} from 'node:test';

import {closeBrowser} from './support/page.mjs';
import './node.test.mjs';
import './play.test.mjs';
import './tabs.test.mjs';
import './install.test.mjs';
import './offline.test.mjs';
import './phone.test.mjs';

after(closeBrowser);
