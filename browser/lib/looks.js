// Which of a modern page's tiles look the same, read from their pictures as
// a player's browser gets them (the same bytes, the same picture), not from
// what the page says of them; with numbers drawn over the tiles, each tile
// is its own. And the way to a board that looks whole: the solver's moves up
// to the first board on which every tile stands where its picture belongs.
import { solveGrid } from './solver.js';

// looks[k] for tile k (from 1): the first tile whose picture is tile k's.
// The pictures are the page's data: addresses, or fetched where the page
// was served from.
export async function tileLooks(page) {
  // Read without a promise: an engine with the page's scripts off may never
  // settle one.
  let pictures = await page.evaluate(() => {
    const tiles = Array.from(document.querySelectorAll('#board [data-tile]'));
    if (document.querySelector('#board .number')) return tiles.map((tile) => tile.dataset.tile);
    return tiles.map((tile) => tile.querySelector('img').src);
  });
  if (pictures.some((picture) => /^[a-z]+:/.test(picture) && !picture.startsWith('data:'))) {
    pictures = await page.evaluate((sources) => Promise.all(sources.map(async (src) => {
      const bytes = new Uint8Array(await (await fetch(src)).arrayBuffer());
      return Array.from(bytes, (b) => String.fromCharCode(b)).join('');
    })), pictures);
  }
  const looks = [0];
  for (const picture of pictures) looks.push(pictures.indexOf(picture) + 1);
  return looks;
}

// Whether every tile of `cells` (tile per cell, 0 the gap) stands where its
// picture belongs; `looks` as tileLooks gives them, or none for tiles that
// are each their own.
export function looksWhole(cells, looks) {
  return cells.every((k, cell) => !k || (looks ? looks[k] === looks[cell + 1] : k === cell + 1));
}

// The solver's moves from `cells`, up to the first board that looks whole,
// and that board with the gap's tile in the gap, as the page shows it
// solved.
export function wayToWhole(cells, n, looks) {
  const moves = solveGrid(cells, n);
  let board = cells.slice();
  for (let i = 0; i <= moves.length; i++) {
    if (looksWhole(board, looks)) {
      const whole = board.slice();
      whole[whole.indexOf(0)] = n * n;
      return { moves: moves.slice(0, i), whole };
    }
    if (i === moves.length) break;
    const gap = board.indexOf(0);
    board[gap] = board[moves[i]];
    board[moves[i]] = 0;
  }
  throw new Error(`the solver's way never looks whole: ${cells}`);
}
