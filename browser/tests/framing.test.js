// The maker on a phone, as its user frames a photo (Chromium, with real
// touch events): a 4032 x 3024 photo is framed at once, scaled to cover the
// square and centred; a finger's drag moves the picture under the frame,
// two fingers, the wheel, the keys and ＋ and － zoom and move it, never
// beyond the photo or its pixels; what is saved is what the preview shows,
// the exporter's --crop of the same square byte for byte; and nothing can be
// saved, played or sent while a picture loads, nor played or sent blank.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync } from 'node:fs';
import path from 'node:path';

import { launch } from '../lib/browser.js';
import { exportPuzzle, root, site, workFolder } from '../lib/export.js';
import { serve } from '../lib/server.js';

const phone = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
const seed = '3';
let work, server, browser, photo;

before(async () => {
  work = workFolder();
  photo = path.join(work, 'photo.jpg');
  execFileSync('convert', ['-size', '4032x3024', '-seed', '9', 'plasma:fractal', '-quality', '90', photo]);
  execFileSync(path.join(root, 'build/tessarine_make_hostile'), ['slow-png', path.join(work, 'slow.png')]);
  server = await serve(site);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
  rmSync(work, { recursive: true, force: true });
});

async function openPhone() {
  const context = await browser.newContext({ ...phone, locale: 'ja-JP' });
  await context.addInitScript((s) => { globalThis.tessarineShuffleSeed = s; }, seed);
  const page = await context.newPage();
  await page.goto(server.url('index.html'));
  await page.waitForFunction(() => document.body.dataset.views !== undefined);
  const cdp = await context.newCDPSession(page);
  return { page, context, cdp };
}
const settled = (page) => page.waitForFunction(() => (document.body.dataset.pending ?? '0') === '0');
const frame = async (page) => (await page.getAttribute('#canvas', 'data-frame')).split(',').map(Number);

// Fingers on the screen: each step a list of points (CSS pixels), one per
// finger; an empty list lifts them all.
async function touch(cdp, steps) {
  let down = false;
  for (const points of steps) {
    const type = points.length === 0 ? 'touchEnd' : down ? 'touchMove' : 'touchStart';
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
    down = points.length > 0;
  }
}

// The preview's pixels, and how far on average they are from `other`'s.
const previewOf = (page) => page.evaluate(() =>
  Array.from(document.getElementById('canvas').getContext('2d').getImageData(0, 0, 360, 360).data));
function meanDifference(a, b) {
  let sum = 0, n = 0;
  for (let i = 0; i < a.length; i += 4) for (let c = 0; c < 3; c++, n++) sum += Math.abs(a[i + c] - b[i + c]);
  return sum / n;
}

test('a photo is framed at once; a drag, two fingers, the wheel and the keys move it; the one file is the exporter\'s --crop of it', async () => {
  const { page, context, cdp } = await openPhone();
  await page.setInputFiles('#picture', photo);
  await page.waitForFunction(() => document.getElementById('canvas').dataset.frame);
  await settled(page);
  assert.deepEqual(await frame(page), [504, 0, 3024]);
  // The preview is the photo scaled to cover the square, centred, as
  // ImageMagick scales it (its filter is not ours: near, not equal).
  const reference = execFileSync('convert', [photo, '-resize', '360x360^', '-gravity', 'center', '-extent', '360x360',
    '-depth', '8', 'RGBA:-'], { maxBuffer: 1 << 22 });
  assert.ok(meanDifference(await previewOf(page), reference) < 2, 'the preview is not the photo fitted');
  assert.ok(await page.locator('#cut').isVisible(), 'a framed photo says how to move it');

  // A finger drags to the left: the picture goes left, the frame right.
  const box = await page.locator('#canvas').boundingBox();
  const y = box.y + box.height / 2;
  await touch(cdp, [[[box.x + 250, y]], [[box.x + 240, y]], [[box.x + 230, y]], []]);
  await settled(page);
  const moved = await frame(page);
  assert.equal(moved[0], 504 + Math.round(Math.round(20 * 360 / box.width) * (3024 / 360)), `${moved}`);
  assert.deepEqual(moved.slice(1), [0, 3024]);
  // Far to the right: the frame stops at the photo's edge.
  await touch(cdp, [[[box.x + 300, y]], [[box.x + 10, y]], [[box.x + 5, y]], []]);
  await settled(page);
  assert.deepEqual(await frame(page), [1008, 0, 3024]);
  // Two fingers apart: closer; no closer than the board's 1440 pixels.
  const cx = box.x + box.width / 2;
  await touch(cdp, [[[cx - 40, y], [cx + 40, y]], [[cx - 60, y], [cx + 60, y]], [[cx - 80, y], [cx + 80, y]], []]);
  await settled(page);
  const pinched = await frame(page);
  assert.ok(pinched[2] < 3024 && pinched[2] >= 1440, `${pinched}`);
  await touch(cdp, [[[cx - 10, y], [cx + 10, y]], [[cx - 170, y], [cx + 170, y]], []]);
  await settled(page);
  assert.equal((await frame(page))[2], 1440);
  // The wheel away from the user zooms out; the keys move it.
  await page.mouse.move(cx, y);
  await page.mouse.wheel(0, 300);
  await settled(page);
  const wheeled = await frame(page);
  assert.ok(wheeled[2] > 1440, `${wheeled}`);
  await page.locator('#canvas').focus();
  await page.keyboard.press('ArrowRight');
  await settled(page);
  const keyed = await frame(page);
  assert.equal(keyed[0], Math.max(0, wheeled[0] - Math.floor(wheeled[2] / 20)), `${wheeled} then ${keyed}`);
  await page.tap('#zoom-out');
  await settled(page);
  assert.ok((await frame(page))[2] > keyed[2]);

  // What is saved is the square shown: the exporter's --crop of it.
  const square = await frame(page);
  await page.selectOption('#page', 'modern');
  await page.selectOption('#grid', '4');
  await page.check('#single');
  await page.fill('#name', 'framed');
  await settled(page);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#export')]);
  const saved = readFileSync(await download.path());
  const folder = path.join(work, 'framed');
  mkdirSync(folder);
  exportPuzzle(folder, 'framed', null, ['--picture', photo, '--crop', square.join(','), '--page', 'modern', '--grid', '4',
    '--single-file', '--seed', seed]);
  assert.ok(saved.equals(readFileSync(path.join(folder, 'framed.htm'))), 'the one file is not the exporter\'s --crop');
  await context.close();
});

test('on phones 390 and 320 wide: the settings a send needs above the canvas, the captions on one line; a small picture stays as designed', async () => {
  for (const width of [390, 320]) {
    const context = await browser.newContext({ ...phone, viewport: { width, height: 844 }, locale: 'ja-JP' });
    const page = await context.newPage();
    await page.goto(server.url('index.html'));
    await page.waitForFunction(() => !document.getElementById('export').disabled);
    const layout = await page.evaluate(() => {
      const box = (id) => document.getElementById(id).getBoundingClientRect();
      const oneLine = (id) => { const e = document.getElementById(id); return e.scrollWidth <= e.clientWidth && box(id).height < 48; };
      return { settings: Math.max(box('page').bottom, box('grid').bottom, box('single').bottom), canvas: box('canvas').top,
        captions: ['export', 'fit', 'play', 'clear'].filter((id) => !oneLine(id)) };
    });
    assert.ok(layout.settings <= layout.canvas, `${width}: the settings end at ${layout.settings}, the canvas begins at ${layout.canvas}`);
    assert.deepEqual(layout.captions, [], `${width}: captions on two lines`);
    await context.close();
  }
  // A picture no larger than the square: nothing to frame, as designed.
  const small = path.join(work, 'small.png');
  execFileSync('convert', ['-size', '300x200', 'gradient:red-blue', small]);
  const { page, context } = await openPhone();
  await page.setInputFiles('#picture', small);
  await page.waitForFunction(() => !document.getElementById('fit').disabled);
  await settled(page);
  assert.equal(await page.getAttribute('#canvas', 'data-frame'), '');
  assert.equal(await page.locator('#cut').isVisible(), false);
  // One between the square and the board (1000 x 800): framed whole, and
  // zoomed in as far as it goes, no closer than its own shorter side.
  const between = path.join(work, 'between.png');
  execFileSync('convert', ['-size', '1000x800', 'gradient:red-blue', between]);
  await page.setInputFiles('#picture', between);
  await page.waitForFunction(() => document.getElementById('canvas').dataset.frame);
  await settled(page);
  assert.deepEqual(await frame(page), [100, 0, 800]);
  for (let i = 0; i < 8; i++) await page.click('#zoom-in');
  await settled(page);
  assert.deepEqual(await frame(page), [100, 0, 800], 'zoomed in beyond its pixels');
  await context.close();
});

test('while a picture loads, nothing can be saved, played or sent; a blank canvas is not played or sent', async () => {
  const { page, context } = await openPhone();
  await page.waitForFunction(() => !document.getElementById('export').disabled);
  const usable = () => page.evaluate(() => ['export', 'play', 'share'].map((id) => !document.getElementById(id).disabled));
  assert.deepEqual(await usable(), [true, false, false], 'a blank canvas');
  await page.fill('#text', '春');
  await settled(page);
  assert.deepEqual(await usable(), [true, true, true]);
  await page.setInputFiles('#picture', path.join(work, 'slow.png'));
  await page.waitForFunction(() => !document.getElementById('loading').hidden);
  assert.deepEqual(await usable(), [false, false, false], 'while the picture loads');
  await page.click('#cancel');
  await settled(page);
  assert.deepEqual(await usable(), [true, true, true], 'after the load is given up');
  await context.close();
});
