#include "export/ModernPage.h"

#include <string>

#include "export/PageName.h"
#include "platform/sysutils/FileSystem.h"
#include "platform/sysutils/PathPieces.h"

namespace {

// The page, in UTF-8. @GRID@, @SOURCE@ and @NUMBERS@ are filled in; the
// source is the base name as an address segment, plain ASCII, so no file
// name can reach the markup or the script.
constexpr const char* kPage = R"~(<!DOCTYPE html>
<html lang="ja">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>並びかえてみよう</title>
<style>
  body { margin: 0; padding: 8px; background: #ccff99; color: #000; text-align: center;
         font-family: system-ui, sans-serif; }
  h1 { margin: 4px 0 12px; font-size: 1.5rem; color: #c00000; }
  #board { position: relative; box-sizing: border-box; width: min(100%, 90vmin, 100vh - 150px); aspect-ratio: 1;
           margin: 0 auto; background: #404040; touch-action: manipulation; }
  @media (max-aspect-ratio: 3/4) { #board { width: 100%; } }
  #board:focus-visible { outline: 3px solid #0050d0; outline-offset: 3px; }
  .tile { position: absolute; left: 0; top: 0; width: calc(100% / @GRID@); height: calc(100% / @GRID@);
          box-sizing: border-box; margin: 0; padding: 1px; border: 0; background: none; cursor: pointer;
          transition: transform 0.12s ease-out; }
  .tile img { display: block; width: 100%; height: 100%; pointer-events: none; user-select: none; }
  .tile:focus-visible { outline: 3px solid #0050d0; outline-offset: -3px; z-index: 1; }
  .tile .number { position: absolute; left: 4px; top: 2px; font-weight: bold; color: #fff;
                  text-shadow: 0 0 3px #000, 0 0 2px #000; }
  .tile[hidden] { display: none; }
  .controls { margin: 12px 0 4px; font-size: 1.1rem; }
  #start { font-size: 1.1rem; padding: 6px 20px; }
  #stats { margin-left: 12px; font-variant-numeric: tabular-nums; }
  #message { min-height: 1.5em; font-size: 1.2rem; font-weight: bold; }
</style>
</head>
<body>
<h1>並びかえてみよう</h1>
<div id="board" tabindex="0" role="group" aria-label="パズル盤（矢印キーでも動かせます）"></div>
<p class="controls"><button id="start" type="button">はじめる</button><span id="stats">0 手　0:00</span></p>
<p id="message" role="status" aria-live="polite"></p>
<script>
"use strict";
(() => {
  const N = @GRID@, LAST = N * N, SOURCE = "@SOURCE@", NUMBERS = @NUMBERS@;
  const board = document.getElementById("board");
  const start = document.getElementById("start");
  const stats = document.getElementById("stats");
  const message = document.getElementById("message");
  const tiles = [];
  let state = Array.from({ length: LAST }, (_, i) => i + 1);  // tile per cell, 0 the gap
  let playing = false, moves = 0, began = 0, ended = 0, timer = 0;

  for (let k = 1; k <= LAST; k++) {
    const tile = document.createElement("button");
    tile.type = "button";
    tile.className = "tile";
    tile.dataset.tile = String(k);
    const picture = document.createElement("img");
    picture.src = SOURCE + k + ".jpg";
    picture.alt = "";
    picture.draggable = false;
    tile.append(picture);
    if (NUMBERS) {
      const number = document.createElement("span");
      number.className = "number";
      number.textContent = String(k);
      tile.append(number);
    }
    tile.addEventListener("click", () => slide(state.indexOf(k)));
    tiles[k] = tile;
    board.append(tile);
  }

  const clock = () => {
    const seconds = Math.max(0, Math.floor(((playing ? Date.now() : ended) - began) / 1000));
    return Math.floor(seconds / 60) + ":" + String(seconds % 60).padStart(2, "0");
  };
  const solved = () => state.every((t, cell) => t === (cell === LAST - 1 ? 0 : cell + 1));
  const neighbours = (cell) => [cell - N, cell + N, cell % N ? cell - 1 : -1, (cell + 1) % N ? cell + 1 : -1]
    .filter((c) => c >= 0 && c < LAST);

  function render() {
    state.forEach((k, cell) => {
      if (!k) return;
      tiles[k].hidden = false;
      tiles[k].style.transform = "translate(" + (cell % N) * 100 + "%, " + Math.floor(cell / N) * 100 + "%)";
      tiles[k].setAttribute("aria-label", "タイル " + k + "（" + (Math.floor(cell / N) + 1) + " 行 " + (cell % N + 1) + " 列）");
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
  // column, move one place towards the gap: one move.
  function slide(cell) {
    const gap = state.indexOf(0);
    if (!playing || cell < 0 || cell === gap) return;
    const sameRow = Math.floor(cell / N) === Math.floor(gap / N), sameColumn = cell % N === gap % N;
    if (!sameRow && !sameColumn) return;
    const step = sameRow ? (cell < gap ? -1 : 1) : (cell < gap ? -N : N);
    for (let at = gap; at !== cell; at += step) state[at] = state[at + step];
    state[cell] = 0;
    moves++;
    if (solved()) {
      playing = false;
      ended = Date.now();
      clearInterval(timer);
      state[LAST - 1] = LAST;
      message.textContent = "おめでとう。完成しました。" + moves + " 手、" + clock();
    }
    render();
  }

  board.addEventListener("keydown", (event) => {
    const towards = { ArrowLeft: [0, 1], ArrowRight: [0, -1], ArrowUp: [1, 0], ArrowDown: [-1, 0] }[event.key];
    if (!towards || !playing) return;
    event.preventDefault();
    const gap = state.indexOf(0), row = Math.floor(gap / N) + towards[0], column = gap % N + towards[1];
    if (row >= 0 && row < N && column >= 0 && column < N) slide(row * N + column);
  });

  start.addEventListener("click", () => {
    shuffle();
    playing = true;
    moves = 0;
    began = Date.now();
    message.textContent = "";
    clearInterval(timer);
    timer = setInterval(render, 1000);
    render();
    board.focus();
  });

  render();
})();
</script>
</body>
</html>
)~";

void Replace(std::string& text, const std::string& field, const std::string& value) {
  for (size_t at = text.find(field); at != std::string::npos; at = text.find(field, at + value.size()))
    text.replace(at, field.size(), value);
}

}  // namespace

std::string ModernPage(const std::string& source, const PuzzleOptions& options) {
  std::string page = kPage;
  Replace(page, "@GRID@", std::to_string(options.grid));
  Replace(page, "@SOURCE@", source);
  Replace(page, "@NUMBERS@", options.numbers ? "true" : "false");
  return page;
}

void WriteModernPage(const std::string& prefix, const PuzzleOptions& options) {
  FileSystem::Current().WriteNewFile(prefix + ".htm", ModernPage(BaseNameForUrl(ExtractFileName(prefix)), options));
}
