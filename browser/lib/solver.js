// Solves sliding-tile boards by gap moves, a few tiles at a time, so that
// any solvable board of any size is solved in bounded time and memory: the
// rows from the top while more than two are left (each row's tiles one by
// one, its last two together), then the last two rows column by column
// (each column's two tiles together), then the last 2 x 2 corner. Each step
// is a breadth-first search over the places of its own tiles and the gap
// alone, with the cells already solved kept out of the gap's way.
//
// A board of an n x n grid is an array of n * n cells in reading order
// holding the tile numbers, 0 for the gap; the goal holds tile c + 1 in cell
// c and the gap in the last cell. Returns the cells whose tiles move into
// the gap, in order.
function neighbours(cell, n) {
  const out = [];
  if (cell >= n) out.push(cell - n);
  if (cell % n !== 0) out.push(cell - 1);
  if (cell % n !== n - 1) out.push(cell + 1);
  if (cell < n * (n - 1)) out.push(cell + n);
  return out;
}

// The shortest gap moves that bring the tiles of `targets` home (and the gap
// to `gapTarget` unless it is null), never moving the gap onto a `locked`
// cell.
function placeTiles(board, n, targets, gapTarget, locked) {
  const size = n * n;
  const encode = (places) => places.reduce((k, p) => k * size + p, 0);
  const first = [...targets.map((t) => board.indexOf(t + 1)), board.indexOf(0)];
  const home = (places) =>
    targets.every((t, i) => places[i] === t) && (gapTarget === null || places[targets.length] === gapTarget);
  const came = new Map([[encode(first), null]]);
  const queue = [first];
  for (let head = 0; head < queue.length; head++) {
    const places = queue[head];
    if (home(places)) {
      const moves = [];
      for (let step = came.get(encode(places)); step; step = came.get(step.from)) moves.push(step.cell);
      return moves.reverse();
    }
    const gap = places[targets.length];
    for (const cell of neighbours(gap, n)) {
      if (locked[cell]) continue;
      const next = places.map((p) => (p === cell ? gap : p));
      next[targets.length] = cell;
      const key = encode(next);
      if (came.has(key)) continue;
      came.set(key, { from: encode(places), cell });
      queue.push(next);
    }
  }
  throw new Error('unsolvable board');
}

export function solveGrid(start, n) {
  const board = start.slice();
  const locked = new Array(n * n).fill(false);
  const steps = [];
  for (let r = 0; r < n - 2; r++) {
    for (let c = 0; c < n - 2; c++) steps.push([r * n + c]);
    steps.push([r * n + n - 2, r * n + n - 1]);
  }
  for (let c = 0; c < n - 2; c++) steps.push([(n - 2) * n + c, (n - 1) * n + c]);
  const corner = [(n - 2) * n + n - 2, (n - 2) * n + n - 1, (n - 1) * n + n - 2];
  const moves = [];
  for (const targets of [...steps, corner]) {
    const gapTarget = targets === corner ? n * n - 1 : null;
    for (const cell of placeTiles(board, n, targets, gapTarget, locked)) {
      const gap = board.indexOf(0);
      [board[gap], board[cell]] = [board[cell], 0];
      moves.push(cell);
    }
    for (const t of targets) locked[t] = true;
  }
  return moves;
}

// True when the board can be reached from the solved one by gap moves.
export function reachableGrid(board, n) {
  const tiles = board.filter((t) => t !== 0);
  let inversions = 0;
  for (let i = 0; i < tiles.length; i++)
    for (let j = i + 1; j < tiles.length; j++) if (tiles[i] > tiles[j]) inversions++;
  const rowsBelowGap = n - 1 - Math.floor(board.indexOf(0) / n);
  return (inversions + (n % 2 === 0 ? rowsBelowGap : 0)) % 2 === 0;
}

// The classic page's board: cells 1 to 16 (index 0 unused).
export function solve(start) {
  return solveGrid(start.slice(1), 4).map((cell) => cell + 1);
}

export function reachable(board) {
  return reachableGrid(board.slice(1), 4);
}
