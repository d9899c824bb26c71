"use strict";
// The modern puzzle, played by script. The board's tiles, in reading order,
// carry data-tile from 1; #board carries data-grid (tiles a side) and, for
// whoever watches, data-state: the tile in each cell in reading order, 0 for
// the gap. Where scripts do not run, the page's form plays instead (see its
// style); here the script takes the board over before it is first shown as
// a game: html.js hides the form's buttons at once, and the tiles show the
// picture in order until the script places them.
document.documentElement.classList.add("js");
document.addEventListener("DOMContentLoaded", () => {
  try {
    play();
  } catch (error) {
    document.documentElement.classList.remove("js");  // the form plays
  }
});

function play() {
  const $ = (id) => document.getElementById(id);
  const form = $("puzzle"), board = $("board"), start = $("start"), stats = $("stats");
  const ask = $("ask"), message = $("message"), moved = $("moved");
  const N = Number(board.dataset.grid), LAST = N * N;
  const tiles = [];
  for (const tile of board.querySelectorAll("[data-tile]")) tiles[Number(tile.dataset.tile)] = tile;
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
      tiles[k].style.setProperty("--r", String(Math.floor(cell / N)));
      tiles[k].style.setProperty("--c", String(cell % N));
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
    if (!playing) {
      // Before a game, a tap says how to begin (a finished game keeps its
      // congratulation).
      if (!message.textContent) message.textContent = "「はじめる」を押すと始まります。";
      return;
    }
    const gap = state.indexOf(0);
    if (cell < 0 || cell === gap) return;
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
      ask.hidden = true;
      message.textContent = "おめでとう。完成しました。" + moves + " 手、" + clock();
      form.classList.add("solved");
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

  function begin() {
    shuffle();
    playing = true;
    moves = 0;
    began = Date.now();
    ask.hidden = true;
    form.classList.remove("solved");
    message.textContent = "";
    moved.textContent = "シャッフルしました。すき間は " + place(state.indexOf(0)) + " です";
    clearInterval(timer);
    timer = setInterval(render, 1000);
    render();
    board.focus();
  }
  // はじめる during a game asks first: a game is not thrown away unasked.
  start.addEventListener("click", () => {
    if (!playing || moves === 0) return begin();
    ask.hidden = false;
    $("again").focus();
  });
  $("again").addEventListener("click", begin);
  $("keep").addEventListener("click", () => {
    ask.hidden = true;
    board.focus();
  });

  // The form's board gives way to the script's: its buttons go, and the
  // tiles, placed, slide from here on.
  for (const input of board.querySelectorAll("input")) input.remove();
  message.textContent = "";
  for (const tile of tiles.slice(1)) tile.setAttribute("role", "img");
  board.tabIndex = 0;
  render();
  board.classList.add("scripted");
  void board.offsetWidth;
  board.classList.add("animated");
}
