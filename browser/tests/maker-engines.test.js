// The maker in Firefox and WebKit (maker.test.js runs it in Chromium at
// length): what it saves, the zip of the folder or the one file with the
// sender's message, holds byte for byte what tessarine-export writes for the
// same input.
import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import path from 'node:path';

import { laptop, phone, startEngine } from '../lib/engines.js';
import { exportPuzzle, site, workFolder } from '../lib/export.js';
import { patience } from '../lib/patience.js';
import { serve } from '../lib/server.js';
import { readZip } from '../lib/zip.js';

const seed = '11';
const cases = [
  { name: 'haru', text: '春夏秋冬' },
  { name: 'photo', picture: 'photo.jpg', fit: true, modern: 4, message: 'ありがとう\n<b>& "また"</b>' },
  { name: 'one', picture: 'photo.png', text: '春', modern: 3, single: true, message: '😀 またね' },
];
let work, server;

before(async () => {
  work = workFolder();
  const photo = path.join(work, 'photo.jpg');
  execFileSync('convert', ['-size', '640x480', '-seed', '3', 'plasma:gold-navy', '-quality', '92', photo]);
  execFileSync('convert', [photo, path.join(work, 'photo.png')]);
  server = await serve(site);
});

after(async () => {
  await server?.close();
  rmSync(work, { recursive: true, force: true });
});

function expected(c, folder) {
  const options = [];
  // The maker frames a picture larger than the square at once, as --fit
  // does (both photos here are).
  if (c.picture) options.push('--picture', path.join(work, c.picture), '--fit');
  if (c.modern) options.push('--page', 'modern', '--grid', String(c.modern), '--seed', seed);
  if (c.single) options.push('--single-file');
  if (c.message) options.push('--message', c.message);
  const written = exportPuzzle(folder, c.name, c.text ?? null, options);
  if (c.single) return { [`${c.name}.htm`]: readFileSync(`${written}.htm`) };
  return Object.fromEntries(readdirSync(written).map((f) => [f, readFileSync(path.join(written, f))]));
}

// Waits in the page for `condition` (a function's source, run there).
async function until(page, what, condition) {
  const deadline = Date.now() + patience;
  while (!(await page.evaluate(condition))) {
    assert.ok(Date.now() < deadline, `waited ${patience / 1000} s for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
const settled = (page) => until(page, 'the maker to settle', () => (document.body.dataset.pending ?? '0') === '0');

// What the user does in the maker, as events the page hears; the download
// it saves is kept on the page instead of going to the browser's folder.
async function make(page, c) {
  await until(page, 'the maker to start', () => !document.getElementById('export').disabled);
  await page.evaluate((s) => {
    globalThis.tessarineShuffleSeed = s;
    window.saved = [];
    // The page's policy allows no fetch of a blob: the blob is kept as it is
    // made into an address.
    const blobs = new Map(), address = URL.createObjectURL;
    URL.createObjectURL = (blob) => {
      const url = address.call(URL, blob);
      blobs.set(url, blob);
      return url;
    };
    HTMLAnchorElement.prototype.click = function () {
      const name = this.download, blob = blobs.get(this.href);
      window.saved.push(new Promise((resolve) => {
        const reader = new FileReader();
        reader.onload = () => resolve({ name, base64: reader.result.split(',')[1] });
        reader.readAsDataURL(blob);
      }));
    };
  }, seed);
  const set = (id, value, event) => page.evaluate(([i, v, e]) => {
    const element = document.getElementById(i);
    if (typeof v === 'boolean') element.checked = v;
    else element.value = v;
    element.dispatchEvent(new Event(e, { bubbles: true }));
  }, [id, value, event]);
  await set('name', c.name, 'input');
  // The settings as the case asks, whatever a phone starts with.
  await set('page', 'modern', 'change');
  await set('single', Boolean(c.single), 'change');
  if (c.modern) {
    await set('grid', String(c.modern), 'change');
    if (c.message) await set('sender-message', c.message, 'input');
  } else {
    await set('page', 'classic', 'change');
  }
  if (c.picture) {
    await page.setFile('#picture', path.join(work, c.picture));
    await until(page, 'the picture', () => !document.getElementById('fit').disabled);
  }
  if (c.fit) await page.evaluate(() => document.getElementById('fit').click());
  if (c.text) await set('text', c.text, 'input');
  await settled(page);
  await page.evaluate(() => document.getElementById('export').click());
  await until(page, 'the download', () => window.saved.length === 1);
  const [file] = await page.evaluate(() => Promise.all(window.saved));
  return { name: file.name, bytes: Buffer.from(file.base64, 'base64') };
}

for (const name of ['firefox', 'webkit']) {
  describe(`the maker in ${name}`, () => {
    let engine;
    before(async () => { engine = await startEngine(name); });
    after(() => engine?.close());

    test('its zips and one files are the exporter\'s bytes', async () => {
      const reference = path.join(work, `reference-${name}`);
      mkdirSync(reference);
      for (const [c, device] of cases.map((c, i) => [c, i % 2 ? phone : laptop])) {
        const page = await engine.open(server.url('index.html'), device);
        try {
          const saved = await make(page, c);
          const files = expected(c, reference);
          let got;
          if (c.single) {
            assert.equal(saved.name, `${c.name}.htm`, c.name);
            got = { [saved.name]: saved.bytes };
          } else {
            assert.equal(saved.name, `${c.name}.zip`, c.name);
            const entries = readZip(saved.bytes);
            assert.equal(entries[0].name, `${c.name}/`, c.name);
            got = Object.fromEntries(entries.slice(1).map((e) => [e.name.slice(c.name.length + 1), e.bytes]));
          }
          assert.deepEqual(Object.keys(got).sort(), Object.keys(files).sort(), c.name);
          for (const [file, bytes] of Object.entries(files)) assert.ok(bytes.equals(got[file]), `${c.name}: ${file}`);
        } finally {
          await page.close();
        }
      }
    });
  });
}
