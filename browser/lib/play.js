// Playing exported pages as a visitor does: the classic page by clicks on
// its pictures, the modern page by the arrow keys, each solved with the
// solver's moves.
import assert from 'node:assert/strict';

import { seededPage } from './browser.js';
import { tileLooks, wayToWhole } from './looks.js';
import { solve } from './solver.js';

// The classic page at `url`, its Math.random seeded. Clicks run Change
// through javascript: links, which the browser runs later; counting finished
// calls lets each click wait for its own.
export async function openClassic(browser, url, seed = 1, device = {}) {
  const session = await seededPage(browser, seed, device);
  await session.page.goto(url, { waitUntil: 'load' });
  await session.page.evaluate(() => {
    const change = Change;
    window.changesDone = 0;
    window.Change = (n) => {
      change(n);
      window.changesDone++;
    };
  });
  return session;
}

export const classicBoard = (page) =>
  page.evaluate(() => Array.from({ length: 17 }, (_, c) => (c === 0 ? null : Sikaku[c])));

// Clicks the centre of cell `cell`'s picture as a mouse would (the board
// never moves, so its places are measured once per page).
const places = new WeakMap();
export async function clickCell(page, cell) {
  if (!places.has(page)) {
    const boxes = [];
    for (let c = 1; c <= 16; c++) boxes[c] = await page.locator(`img[name="Jpg${c}"]`).boundingBox();
    places.set(page, boxes);
  }
  const box = places.get(page)[cell];
  const done = await page.evaluate(() => window.changesDone);
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  await page.waitForFunction((before) => window.changesDone > before, done, { polling: 5 });
}

// Solves the running classic board by clicks only; returns the moves made.
export async function solveClassicByClicks(page, what = '') {
  const moves = solve(await classicBoard(page));
  for (const cell of moves) await clickCell(page, cell);
  const solved = await classicBoard(page);
  for (let c = 1; c <= 15; c++) assert.equal(solved[c], c, `${what}: ${solved}`);
  assert.equal(solved[16], 0);
  return moves.length;
}

export const modernState = async (page) =>
  (await page.locator('#board').getAttribute('data-state')).split(',').map(Number);

// Starts the modern page of an n x n grid and solves it with the arrow keys,
// up to the first board that looks whole (looks.js); returns the moves made.
export async function solveModernWithKeys(page, n, what = '') {
  const keys = (gap, cell) => ({ [gap + 1]: 'ArrowLeft', [gap - 1]: 'ArrowRight', [gap + n]: 'ArrowUp', [gap - n]: 'ArrowDown' })[cell];
  await page.click('#start');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'board', `${what}: the board has no focus`);
  const start = await modernState(page);
  const { moves, whole } = wayToWhole(start, n, await tileLooks(page));
  let gap = start.indexOf(0);
  for (const cell of moves) {
    await page.keyboard.press(keys(gap, cell));
    gap = cell;
  }
  assert.deepEqual(await modernState(page), whole, what);
  return moves.length;
}
