// Solves sliding-tile boards by gap moves: weighted A* on the Manhattan
// distance. A board of an n x n grid is an array of n * n cells in reading
// order holding the tile numbers, 0 for the gap; the goal holds tile c + 1 in
// cell c and the gap in the last cell. Returns the cells whose tiles move
// into the gap, in order.
function manhattan(board, n) {
  let sum = 0;
  for (let c = 0; c < board.length; c++) {
    const t = board[c];
    if (t === 0) continue;
    sum += Math.abs(Math.floor((t - 1) / n) - Math.floor(c / n)) + Math.abs(((t - 1) % n) - (c % n));
  }
  return sum;
}

function neighbours(cell, n) {
  const out = [];
  if (cell >= n) out.push(cell - n);
  if (cell % n !== 0) out.push(cell - 1);
  if (cell % n !== n - 1) out.push(cell + 1);
  if (cell < n * (n - 1)) out.push(cell + n);
  return out;
}

class Heap {
  constructor() { this.items = []; }
  push(item) {
    const a = this.items;
    a.push(item);
    for (let i = a.length - 1; i > 0;) {
      const p = (i - 1) >> 1;
      if (a[p].f <= a[i].f) break;
      [a[p], a[i]] = [a[i], a[p]];
      i = p;
    }
  }
  pop() {
    const a = this.items;
    const top = a[0];
    const last = a.pop();
    if (a.length) {
      a[0] = last;
      for (let i = 0; ;) {
        const l = 2 * i + 1, r = l + 1;
        let m = i;
        if (l < a.length && a[l].f < a[m].f) m = l;
        if (r < a.length && a[r].f < a[m].f) m = r;
        if (m === i) break;
        [a[m], a[i]] = [a[i], a[m]];
        i = m;
      }
    }
    return top;
  }
  get size() { return this.items.length; }
}

export function solveGrid(start, n, weight = 3) {
  const seen = new Map();
  const heap = new Heap();
  const key = (b) => b.join(',');
  heap.push({ board: start, g: 0, f: weight * manhattan(start, n), path: [] });
  seen.set(key(start), 0);
  while (heap.size) {
    const { board, g, path } = heap.pop();
    if (manhattan(board, n) === 0) return path;
    const gap = board.indexOf(0);
    for (const cell of neighbours(gap, n)) {
      const next = board.slice();
      next[gap] = next[cell];
      next[cell] = 0;
      const k = key(next);
      if (seen.has(k) && seen.get(k) <= g + 1) continue;
      seen.set(k, g + 1);
      heap.push({ board: next, g: g + 1, f: g + 1 + weight * manhattan(next, n), path: [...path, cell] });
    }
  }
  throw new Error('unsolvable board');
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
