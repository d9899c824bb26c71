// Solves a 15-puzzle board by gap moves: weighted A* on the Manhattan
// distance. `board[c]` is the tile in cell c (1..16), 0 the gap; the goal
// holds tile c in cell c and the gap in cell 16. Returns the cells to click,
// in order.
function manhattan(board) {
  let sum = 0;
  for (let c = 1; c <= 16; c++) {
    const t = board[c];
    if (t === 0) continue;
    sum += Math.abs(((t - 1) >> 2) - ((c - 1) >> 2)) + Math.abs(((t - 1) & 3) - ((c - 1) & 3));
  }
  return sum;
}

function neighbours(cell) {
  const out = [];
  if (cell > 4) out.push(cell - 4);
  if (cell % 4 !== 1) out.push(cell - 1);
  if (cell % 4 !== 0) out.push(cell + 1);
  if (cell < 13) out.push(cell + 4);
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

export function solve(start, weight = 3) {
  const seen = new Map();
  const heap = new Heap();
  const key = (b) => b.slice(1).join(',');
  heap.push({ board: start, g: 0, f: weight * manhattan(start), path: [] });
  seen.set(key(start), 0);
  while (heap.size) {
    const { board, g, path } = heap.pop();
    const h = manhattan(board);
    if (h === 0 && board[16] === 0) return path;
    const gap = board.indexOf(0);
    for (const cell of neighbours(gap)) {
      const next = board.slice();
      next[gap] = next[cell];
      next[cell] = 0;
      const k = key(next);
      if (seen.has(k) && seen.get(k) <= g + 1) continue;
      seen.set(k, g + 1);
      heap.push({ board: next, g: g + 1, f: g + 1 + weight * manhattan(next), path: [...path, cell] });
    }
  }
  throw new Error('unsolvable board');
}

// True when the board can be reached from the solved one by gap moves.
export function reachable(board) {
  const tiles = [];
  for (let c = 1; c <= 16; c++) if (board[c] !== 0) tiles.push(board[c]);
  let inversions = 0;
  for (let i = 0; i < tiles.length; i++)
    for (let j = i + 1; j < tiles.length; j++) if (tiles[i] > tiles[j]) inversions++;
  const gapRow = (board.indexOf(0) - 1) >> 2;
  return (inversions + (3 - gapRow)) % 2 === 0;
}
