// The puzzle people send: the one file of a 12-megapixel photo (4032 x 3024,
// a plasma fractal with noise, fitted) at 3 x 3, 4 x 4 and 6 x 6, its weight
// in all and without its pictures; and on a phone (390 x 844 at 3x), in
// Chromium, Firefox and WebKit, with the page's scripts on and off, the time
// from a tap on a tile beside the gap to the first frame that shows it
// moving, and to the frame it comes to rest in, measured in the page from
// the tap's own time stamp (or, where the page runs no callbacks of its own,
// by the driver); medians of 15 taps, at 4 x 4, and at 6 x 6 in WebKit, the
// engine whose styling of the board for players without scripts costs most.
// TESSARINE_EXPORT names another exporter, to compare pages.
//   node bench/page.bench.js        (after the native build)
import { execFileSync } from 'node:child_process';
import { readFileSync, rmSync, statSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { shownBoard } from '../lib/board.js';
import { engineNames, phone, startEngine } from '../lib/engines.js';
import { exportPuzzle, workFolder } from '../lib/export.js';

const work = workFolder();
// The maker's benchmark's photo, and one with a camera's noise over it.
const photos = { photo: path.join(work, 'photo.jpg'), noisy: path.join(work, 'noisy.jpg') };
execFileSync('convert', ['-size', '4000x3000', '-seed', '5', 'plasma:fractal', '-quality', '90', photos.photo]);
execFileSync('convert', ['-size', '4000x3000', '-seed', '5', 'plasma:fractal', '-attenuate', '0.4', '+noise',
  'Gaussian', '-quality', '92', photos.noisy]);
const median = (v) => v.slice().sort((a, b) => a - b)[Math.floor(v.length / 2)];
const kb = (bytes) => `${(bytes / 1024).toFixed(0)} KB`;

const files = {};
for (const [name, photo] of Object.entries(photos)) {
  console.log(`12-megapixel ${name === 'noisy' ? 'noisy photo' : 'photo'}, ${kb(statSync(photo).size)}, fitted, one file to send:`);
  for (const n of [3, 4, 6]) {
    exportPuzzle(work, `${name}${n}`, null, ['--picture', photo, '--fit', '--page', 'modern', '--grid', String(n),
      '--single-file', '--seed', '1']);
    files[`${name}${n}`] = path.join(work, `${name}${n}.htm`);
    const bytes = readFileSync(files[`${name}${n}`]);
    const page = bytes.toString('latin1').replace(/data:image\/jpeg;base64,[A-Za-z0-9+/=]*/g, '');
    console.log(`  ${n} x ${n}: ${kb(bytes.length).padStart(7)}, without its pictures ${kb(page.length)}`);
  }
}

// In the page: a tap's time stamp, then each frame's look at the tile until
// it rests where the tap sent it; the result waits in window.tapped.
function watch(k) {
  window.tapped = null;
  const tile = document.querySelector(`[data-tile="${k}"]`);
  const from = tile.getBoundingClientRect();
  document.addEventListener('pointerdown', (event) => {
    const tapped = event.timeStamp;
    let moving = 0, last = null, still = 0;
    const frame = (now) => {
      const at = tile.getBoundingClientRect();
      if (!moving && (at.left !== from.left || at.top !== from.top)) moving = now;
      if (moving && last && at.left === last.left && at.top === last.top) still++;
      else still = 0;
      last = at;
      if (still >= 2 || now - tapped > 3000) window.tapped = [moving - tapped, now - tapped];
      else requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  }, { once: true, capture: true });
}

// Where an engine runs none of the page's own callbacks with its scripts
// off (Chromium, Firefox), the same seen from the driver: from the moment it
// sends the tap, looking as often as it can.
async function fromTheDriver(page, board, k) {
  const look = () => page.evaluate((t) => {
    const b = document.querySelector(`[data-tile="${t}"]`).getBoundingClientRect();
    return [b.left, b.top];
  }, k);
  const from = await look();
  const cell = board.cells.indexOf(k), gap = board.cells.indexOf(0);
  const to = [from[0] + (gap % board.n - cell % board.n) * board.tileSize,
    from[1] + (Math.floor(gap / board.n) - Math.floor(cell / board.n)) * board.tileSize];
  const sent = performance.now();
  await page.tap(...board.centres[k]);
  let moving = 0;
  for (;;) {
    const at = await look(), now = performance.now() - sent;
    if (!moving && (at[0] !== from[0] || at[1] !== from[1])) moving = now;
    if ((Math.abs(at[0] - to[0]) < 0.5 && Math.abs(at[1] - to[1]) < 0.5) || now > 3000) return [moving, now];
  }
}

console.log('a tap to the tile moving and at rest, phone, medians of 15 (ms):');
for (const [name, n] of [...engineNames.map((e) => [e, 4]), ['webkit', 6]]) {
  for (const scripts of [true, false]) {
    const engine = await startEngine(name, { scripts });
    const page = await engine.open(pathToFileURL(files[`photo${n}`]).href, phone);
    try {
      if (scripts) await page.evaluate(() => document.getElementById('start').click());
      const moving = [], rest = [];
      let inPage = true;
      let board = await shownBoard(page, name);
      for (let i = 0; i < 15; i++) {
        const gap = board.cells.indexOf(0);
        const k = board.cells[gap % n ? gap - 1 : gap + 1];
        let first, last;
        if (inPage) {
          await page.evaluate(watch, k);
          await page.tap(...board.centres[k]);
          const deadline = Date.now() + 1000;
          let seen = null;
          while (!(seen = await page.evaluate(() => window.tapped)) && Date.now() < deadline);
          if (!seen) {  // no callbacks of the page's run here
            inPage = false;
            board = await shownBoard(page, name);
            i--;
            continue;
          }
          [first, last] = seen;
        } else {
          [first, last] = await fromTheDriver(page, board, k);
        }
        moving.push(first);
        rest.push(last);
        board = await shownBoard(page, name);
      }
      console.log(`  ${name.padEnd(9)} ${n} x ${n} scripts ${scripts ? 'on ' : 'off'}: moving ${median(moving).toFixed(0).padStart(4)}, ` +
        `at rest ${median(rest).toFixed(0).padStart(4)}${inPage ? '' : ' (seen by the driver)'}`);
    } catch (error) {
      console.log(`  ${name.padEnd(9)} ${n} x ${n} scripts ${scripts ? 'on ' : 'off'}: not measured (${error.message.split('\n')[0]})`);
    } finally {
      await page.close();
      await engine.close();
    }
  }
}
rmSync(work, { recursive: true, force: true });
