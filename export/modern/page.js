"use strict";
// The modern puzzle: the board's tiles, in reading order, carry data-tile
// from 1; #board carries data-grid (tiles a side) and, for whoever watches,
// data-state: the tile in each cell in reading order, 0 for the gap.
(() => {
  const board = document.getElementById("board");
  const start = document.getElementById("start");
  const stats = document.getElementById("stats");
  const message = document.getElementById("message");
  const moved = document.getElementById("moved");
  const N = Number(board.dataset.grid), LAST = N * N;
  const tiles = [];
  for (const tile of board.querySelectorAll("[data-tile]")) tiles[Number(tile.dataset.tile)] = tile;
  board.style.setProperty("--grid", String(N));
  let state = Array.from({ length: LAST }, (_, i) => i + 1);  // tile per cell, 0 the gap
  let playing = false, moves = 0, began = 0, ended = 0, timer = 0;

  const clock = () => {
    const seconds = Math.max(0, Math.floor(((playing ? Date.now() : ended) - began) / 1000));
    return Math.floor(seconds / 60) + ":" + String(seconds % 60).padStart(2, "0");
  };
  const solved = () => state.every((t, cell) => t === (cell === LAST - 1 ? 0 : cell + 1));
  const neighbours = (cell) => [cell - N, cell + N, cell % N ? cell - 1 : -1, (cell + 1) % N ? cell + 1 : -1]
    .filter((c) => c >= 0 && c < LAST);
  const place = (cell) => (Math.floor(cell / N) + 1) + " 行 " + (cell % N + 1) + " 列";

  function render() {
    state.forEach((k, cell) => {
      if (!k) return;
      tiles[k].hidden = false;
      tiles[k].style.transform = "translate(" + (cell % N) * 100 + "%, " + Math.floor(cell / N) * 100 + "%)";
      tiles[k].setAttribute("aria-label", "タイル " + k + "（" + place(cell) + "）");
    });
    if (!state.includes(LAST)) tiles[LAST].hidden = true;
    board.dataset.state = state.join(",");
    stats.textContent = moves + " 手　" + clock();
  }

  // Random legal moves of the gap from the solved board: always solvable.
  function shuffle() {
    state = Array.from({ length: LAST }, (_, i) => (i === LAST - 1 ? 0 : i + 1));
    let gap = LAST - 1, previous = -1;
    while (solved()) {
      for (let i = 0; i < LAST * 25; i++) {
        const choices = neighbours(gap).filter((c) => c !== previous);
        const next = choices[Math.floor(Math.random() * choices.length)];
        state[gap] = state[next];
        state[next] = 0;
        previous = gap;
        gap = next;
      }
    }
  }

  // The tile in `cell` and every tile between it and the gap, in its row or
  // column, move one place towards the gap: one move, told to screen readers.
  function slide(cell) {
    const gap = state.indexOf(0);
    if (!playing || cell < 0 || cell === gap) return;
    const sameRow = Math.floor(cell / N) === Math.floor(gap / N), sameColumn = cell % N === gap % N;
    if (!sameRow && !sameColumn) return;
    const step = sameRow ? (cell < gap ? -1 : 1) : (cell < gap ? -N : N);
    const direction = sameRow ? (cell < gap ? "右" : "左") : (cell < gap ? "下" : "上");
    const first = state[cell];
    for (let at = gap; at !== cell; at += step) state[at] = state[at + step];
    state[cell] = 0;
    moves++;
    moved.textContent = "タイル " + first + " を" + direction + "へ（" + moves + " 手）";
    if (solved()) {
      playing = false;
      ended = Date.now();
      clearInterval(timer);
      state[LAST - 1] = LAST;
      message.textContent = "おめでとう。完成しました。" + moves + " 手、" + clock();
    }
    render();
  }

  // An arrow key or a swipe moves the tile beside the gap that way:
  // ArrowLeft the tile right of the gap to the left.
  function towards(key) {
    const [rows, columns] = { ArrowLeft: [0, 1], ArrowRight: [0, -1], ArrowUp: [1, 0], ArrowDown: [-1, 0] }[key];
    const gap = state.indexOf(0), row = Math.floor(gap / N) + rows, column = gap % N + columns;
    if (row >= 0 && row < N && column >= 0 && column < N) slide(row * N + column);
  }

  board.addEventListener("keydown", (event) => {
    if (!event.key.startsWith("Arrow") || !playing) return;
    event.preventDefault();
    towards(event.key);
  });

  let touch = null, swiped = false;
  board.addEventListener("pointerdown", (event) => {
    touch = { x: event.clientX, y: event.clientY, id: event.pointerId };
    swiped = false;
  });
  board.addEventListener("pointerup", (event) => {
    if (!touch || touch.id !== event.pointerId) return;
    const dx = event.clientX - touch.x, dy = event.clientY - touch.y;
    touch = null;
    if (Math.max(Math.abs(dx), Math.abs(dy)) < board.clientWidth / (3 * N)) return;  // a tap
    swiped = true;
    towards(Math.abs(dx) > Math.abs(dy) ? (dx < 0 ? "ArrowLeft" : "ArrowRight") : (dy < 0 ? "ArrowUp" : "ArrowDown"));
  });
  board.addEventListener("pointercancel", () => { touch = null; });

  tiles.forEach((tile, k) => tile.addEventListener("click", () => {
    if (swiped) swiped = false;  // the end of a swipe is no tap
    else slide(state.indexOf(k));
  }));

  start.addEventListener("click", () => {
    shuffle();
    playing = true;
    moves = 0;
    began = Date.now();
    message.textContent = "";
    moved.textContent = "シャッフルしました。すき間は " + place(state.indexOf(0)) + " です";
    clearInterval(timer);
    timer = setInterval(render, 1000);
    render();
    board.focus();
  });

  render();
})();
