// The modern page's board as a person sees it, in any engine (engines.js),
// whoever places the tiles, its script or its form: which tile shows in
// which cell, read from the layout once nothing moves, and taps at a tile's
// centre.
import assert from 'node:assert/strict';

import { tileLooks, wayToWhole } from './looks.js';
import { patience } from './patience.js';

// One look at the board: per cell in reading order the tile shown there (0
// for none), each shown tile's centre, and whether anything still moves.
function look() {
  const element = document.getElementById('board');
  const board = element.getBoundingClientRect();
  const n = Number(element.dataset.grid), size = board.width / n;
  const cells = Array(n * n).fill(0), centres = {}, overlaps = [];
  let aligned = true;
  for (const tile of element.querySelectorAll('[data-tile]')) {
    const box = tile.getBoundingClientRect();
    if (box.width === 0 || getComputedStyle(tile).visibility === 'hidden') continue;
    const column = (box.left - board.left) / size, row = (box.top - board.top) / size;
    if (Math.abs(column - Math.round(column)) > 0.02 || Math.abs(row - Math.round(row)) > 0.02) aligned = false;
    const cell = Math.round(row) * n + Math.round(column);
    if (cells[cell]) overlaps.push(cell);
    cells[cell] = Number(tile.dataset.tile);
    centres[tile.dataset.tile] = [box.left + box.width / 2, box.top + box.height / 2];
  }
  const moving = document.getAnimations().some((a) => a.playState === 'running');
  return { n, cells, centres, overlaps, settled: aligned && !moving, tileSize: size };
}

// The board once nothing moves (a tile slides for a moment), and, given
// the cells `before` a move, once it shows another board than that.
export async function shownBoard(page, what = '', before = null) {
  const deadline = Date.now() + patience;
  const unmoved = (cells) => before && cells.join() === before.join();
  for (;;) {
    const seen = await page.evaluate(look);
    if (seen.settled && !unmoved(seen.cells)) {
      assert.deepEqual(seen.overlaps, [], `${what}: tiles stand on each other`);
      return seen;
    }
    assert.ok(Date.now() < deadline, `${what}: the board did not ${before ? 'move' : 'come to rest'}: ${JSON.stringify(seen)}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// Taps tile `k` at its centre and returns the board once it is at rest: for
// a tile beside the gap, once it has moved (an engine may take the tap in a
// while after it was sent, the board still at rest as it was).
export async function tapTile(page, board, k, what = '') {
  await page.tap(...board.centres[k]);
  return shownBoard(page, what, afterMove(board.cells, board.n, k) !== board.cells ? board.cells : null);
}

// The board after tile `k` moves into the gap, if it is beside it.
export function afterMove(cells, n, k) {
  const cell = cells.indexOf(k), gap = cells.indexOf(0);
  const beside = (Math.abs(cell - gap) === n) || (Math.abs(cell - gap) === 1 && Math.floor(cell / n) === Math.floor(gap / n));
  if (!beside) return cells;
  const next = cells.slice();
  next[gap] = k;
  next[cell] = 0;
  return next;
}

// Solves the board shown by taps on the tiles beside the gap, up to the
// first board that looks whole (tiles that look the same are
// interchangeable), where the page fills the gap with its tile; returns the
// board at the end and the taps made.
export async function solveByTaps(page, what = '') {
  let board = await shownBoard(page, what);
  const { moves, whole } = wayToWhole(board.cells, board.n, await tileLooks(page));
  for (const [i, cell] of moves.entries()) {
    board = await tapTile(page, board, board.cells[cell], what);
    if (i + 1 < moves.length)
      assert.ok(board.cells.includes(0), `${what}: solved after ${i + 1} of ${moves.length} taps: ${board.cells}`);
  }
  assert.deepEqual(board.cells, whole, `${what}: the whole picture`);
  return { board, taps: moves.length };
}

// Text as a person reads it: what is shown of the element, or '' when it is
// not shown.
export const shownText = (page, selector) => page.evaluate((s) => {
  const element = document.querySelector(s);
  return element && element.getClientRects().length ? element.innerText.trim() : '';
}, selector);

// The centre of the element `selector`, where a finger taps it.
export const centre = (page, selector) => page.evaluate((s) => {
  const b = document.querySelector(s).getBoundingClientRect();
  return [b.left + b.width / 2, b.top + b.height / 2];
}, selector);

// The board as the page's script keeps it (data-state), in any engine.
export const scriptedState = async (page) =>
  (await page.evaluate(() => document.getElementById('board').dataset.state)).split(',').map(Number);
