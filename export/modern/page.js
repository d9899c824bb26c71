"use strict";
// The modern puzzle, played by script. The board's tiles, in reading order,
// carry data-tile from 1; #board carries data-grid (tiles a side), the
// puzzle's key (data-puzzle) and, for whoever watches, data-state: the tile
// in each cell in reading order, 0 for the gap. The form's home buttons
// (class h) mark for each tile every cell whose own picture is the tile's:
// tiles that look the same are interchangeable, and the board is solved
// once each stands on a home. Where scripts do not run, the page's form
// plays instead (see its style); here the script takes the board over
// before it is first shown as a game.
//
// The game is kept in the address (#game=KEY.CELLS.MOVES.MS.PEEKS.SOLVED)
// for a reload, and where the browser keeps storage, under the key too,
// with the best game. The clock runs from the first move while the page is
// shown.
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
  const form = $("puzzle"), board = $("board"), start = $("start"), stats = $("stats"), ask = $("ask");
  const message = $("message"), moved = $("moved"), best = $("best"), peek = $("peek"), peekBox = $("peek-box");
  const shared = $("shared");
  const N = Number(board.dataset.grid), LAST = N * N, KEY = board.dataset.puzzle || "";
  const tiles = [], homes = [];
  for (const tile of board.querySelectorAll("[data-tile]")) {
    const k = Number(tile.dataset.tile), cells = new Set([k - 1]);
    for (const home of tile.querySelectorAll(".h")) {
      const [, row, column] = /r(\d)c(\d)/.exec(home.value);
      cells.add((row - 1) * N + (column - 1));
    }
    tiles[k] = tile;
    homes[k] = cells;
  }
  let state = tiles.slice(1).map((_, i) => i + 1);  // tile per cell, 0 the gap
  let playing = false, finished = false, moves = 0, peeks = 0, timer = 0;
  let counted = 0, since = null;  // the clock: time counted, and since when it runs

  const elapsed = () => counted + (since === null ? 0 : performance.now() - since);
  const clock = (ms = elapsed()) => {
    const s = Math.floor(ms / 1000);
    return Math.floor(s / 60) + ":" + String(s % 60).padStart(2, "0");
  };
  // Every tile where its picture belongs: with the gap's tile in the gap,
  // the picture is whole.
  const looksSolved = (cells) => cells.every((k, cell) => !k || homes[k].has(cell));
  const neighbours = (cell) => [cell - N, cell + N, cell % N ? cell - 1 : -1, (cell + 1) % N ? cell + 1 : -1]
    .filter((c) => c >= 0 && c < LAST);
  const place = (cell) => (Math.floor(cell / N) + 1) + " 行 " + (cell % N + 1) + " 列";
  const showStats = () => { stats.textContent = moves + " 手　" + clock(); };

  function runClock() {
    const runs = playing && moves > 0 && document.visibilityState !== "hidden";
    if (runs && since === null) since = performance.now();
    if (!runs && since !== null) counted = elapsed(), since = null;
    clearInterval(timer);
    if (runs) timer = setInterval(showStats, 1000);
  }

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
    form.classList.toggle("solved", finished);
    peek.hidden = !playing;
    showStats();
  }

  // What is kept: in storage, {game, best}; the game as text, also in the
  // address.
  let storage = null;
  try {
    storage = KEY && window.localStorage;
    storage.setItem("tessarine", "");
  } catch (error) {
    storage = null;
  }
  const stored = () => {
    try {
      return JSON.parse(storage.getItem("tessarine:" + KEY)) || {};
    } catch (error) {
      return {};
    }
  };
  const store = (changes) => {
    try {
      storage.setItem("tessarine:" + KEY, JSON.stringify(Object.assign(stored(), changes)));
    } catch (error) {}  // none, full or refused: the address still keeps the game
  };
  function keep() {
    if (!playing && !finished) return;
    const game = [state.join("-"), moves, Math.round(elapsed()), peeks, +finished].join(".");
    try {
      history.replaceState(history.state, "", "#game=" + KEY + "." + game);
    } catch (error) {
      location.replace("#game=" + KEY + "." + game);
    }
    store({ game });
  }
  // A game read back, if it is one of this board: each tile once, the gap
  // once (none once solved), reachable from the solved board.
  function readGame(text) {
    const [cells, ...numbers] = String(text).split(".");
    const game = { cells: cells.split("-").map(Number), moves: +numbers[0], ms: +numbers[1], peeks: +numbers[2],
                   over: numbers[3] === "1" };
    const order = game.cells.map((k) => k || LAST);
    if (numbers.length !== 4 || !/^[01]$/.test(numbers[3]) || !numbers.slice(0, 3).every((n) => /^\d{1,15}$/.test(n)) ||
        order.length !== LAST || new Set(order).size !== LAST || !order.every((k) => k >= 1 && k <= LAST) ||
        game.cells.includes(0) === game.over) return null;
    if (game.over) return looksSolved(game.cells.map((k) => k % LAST)) ? game : null;
    let parity = 0, gap = game.cells.indexOf(0);  // the tiles' order and the gap's way home agree
    order.forEach((a, i) => order.slice(i + 1).forEach((b) => { parity ^= a > b; }));
    return parity === (2 * N - 2 - Math.floor(gap / N) - gap % N) % 2 ? game : null;
  }
  function restore() {
    const hash = /^#game=(\w*)\.(.+)$/.exec(location.hash);
    const inAddress = hash && hash[1] === KEY ? readGame(hash[2]) : null;
    const inStorage = storage && stored().game ? readGame(stored().game) : null;
    // The address wins, but for the time kept as the page went (a reload
    // has taken its address by then).
    const same = inAddress && inStorage && ["cells", "moves", "peeks", "over"].every((f) => String(inAddress[f]) === String(inStorage[f]));
    const game = same && inStorage.ms > inAddress.ms ? inStorage : inAddress || inStorage;
    if (!game) return;
    ({ cells: state, moves, ms: counted, peeks, over: finished } = game);
    playing = !finished;
    if (finished) showSolved();
  }

  function showBest() {
    const b = storage && stored().best;
    best.hidden = !b;
    if (b) best.textContent = "この端末での記録：最少 " + b.moves + " 手・最短 " + clock(b.ms);
  }
  function showSolved() {
    message.textContent = "おめでとう。完成しました。" + moves + " 手、" + clock();
    shared.textContent = "";
  }

  // Random legal moves of the gap from the solved board: always solvable,
  // and never a board that already looks whole.
  function shuffle() {
    state = tiles.slice(1).map((_, i) => (i + 1) % LAST);
    let gap = LAST - 1, previous = -1;
    while (looksSolved(state)) {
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
    if (peeking) return;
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
    runClock();
    moved.textContent = "タイル " + first + " を" + direction + "へ（" + moves + " 手）";
    if (looksSolved(state)) {
      playing = false;
      finished = true;
      runClock();
      state[cell] = LAST;  // the gap's tile fills the gap
      ask.hidden = true;
      const b = stored().best || { moves, ms: counted };
      if (storage) store({ best: { moves: Math.min(moves, b.moves), ms: Math.min(counted, b.ms) } });
      showSolved();
      showBest();
    }
    render();
    keep();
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

  // The peek: the whole picture while #peek is held (a pointer, Space or
  // Enter), or from a brief press to the next; a click that follows no
  // press of ours (a screen reader's) toggles it.
  let peeking = false, pressed = null, released = -1e9;
  function showPeek(on) {
    if (on === peeking) return;
    peeking = peekBox.checked = on;
    board.classList.toggle("peeking", on);
    moved.textContent = on ? "見本を表示しています" : "見本を閉じました";
    if (on) peeks++, keep();
  }
  const press = () => {
    pressed = { at: performance.now(), opened: !peeking };
    showPeek(true);
  };
  const letGo = () => {
    if (!pressed) return;
    if (!pressed.opened || performance.now() - pressed.at >= 400) showPeek(false);
    pressed = null;
    released = performance.now();
  };
  const isPress = (event) => event.key === " " || event.key === "Enter";
  peek.addEventListener("pointerdown", (event) => event.button || press());
  peek.addEventListener("pointerup", letGo);
  peek.addEventListener("pointercancel", letGo);
  peek.addEventListener("contextmenu", (event) => event.preventDefault());  // a long press is a hold
  peekBox.addEventListener("keydown", (event) => {
    if (isPress(event)) event.preventDefault(), event.repeat || press();
  });
  peekBox.addEventListener("keyup", (event) => isPress(event) && letGo());
  peekBox.addEventListener("blur", letGo);
  peek.addEventListener("click", (event) => {
    event.preventDefault();
    if (!pressed && performance.now() - released > 500) showPeek(!peeking);
  });

  // The answer: one line through the share sheet, else copied.
  $("share-result").addEventListener("click", async () => {
    const line = document.title + " " + N + " x " + N + " を " + moves + " 手、" + clock() + " で完成" +
      (peeks ? "（見本 " + peeks + " 回）" : "");
    shared.textContent = "";
    try {
      return await navigator.share({ text: line });
    } catch (error) {
      if (error.name === "AbortError") return;  // the sender changed their mind
    }
    let copied = false;
    try {
      await navigator.clipboard.writeText(line);
      copied = true;
    } catch (error) {
      const field = form.appendChild(document.createElement("textarea"));
      field.value = line;
      field.select();
      try {
        copied = document.execCommand("copy");
      } catch (error) {}
      field.remove();
    }
    shared.textContent = (copied ? "結果をコピーしました：" : "この文をコピーして送ってください：") + line;
  });

  function begin() {
    showPeek(false);
    shuffle();
    playing = true;
    finished = false;
    moves = peeks = counted = 0;
    since = null;
    runClock();
    ask.hidden = true;
    message.textContent = shared.textContent = "";
    moved.textContent = "シャッフルしました。すき間は " + place(state.indexOf(0)) + " です";
    render();
    keep();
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

  // A hidden page's clock stands; the game is kept as the page goes.
  document.addEventListener("visibilitychange", () => runClock() || keep());
  addEventListener("pagehide", keep);

  // The form's board gives way to the script's: its buttons go, and the
  // tiles, placed, slide from here on; where every tile looks the same,
  // there is nothing to play.
  for (const input of board.querySelectorAll("input")) input.remove();
  message.textContent = "";
  for (const tile of tiles.slice(1)) tile.setAttribute("role", "img");
  if (form.classList.contains("alike")) return render();
  board.tabIndex = 0;
  restore();
  runClock();
  showBest();
  render();
  board.classList.add("scripted");
  void board.offsetWidth;
  board.classList.add("animated");
}
