// The maker's work, off the page's thread: one instance of the core holds
// the session (canvas, text, export); pictures come decoded, by the page's
// decoding workers. Requests are handled one at a time, in the order they
// come. The fonts, the largest files of the site, are fetched only when text
// is first typed, and then only the parts the text needs.
'use strict';
importScripts('tessarine-core.js');

// The module, compiled once by the page for every worker of the site.
let giveModule;
const compiled = new Promise((resolve) => { giveModule = resolve; });
// The stamp's faces, in parts (platform/web/BundledFonts.h): the font name,
// its family, the files' stem.
const fonts = [
  ['ＭＳ ゴシック', 'IPAGothic', 'ipag'],
  ['ＭＳ Ｐゴシック', 'IPAPGothic', 'ipagp'],
];
// What the first text fetches: kana, Latin and the common kanji of the
// stamp's face; the rest as a text needs it.
const firstParts = [['ＭＳ ゴシック', 1], ['ＭＳ ゴシック', 2], ['ＭＳ Ｐゴシック', 1]];
const partsAdded = new Set();
let core = null;

async function instance() {
  const module = await compiled;
  return createTessarine({
    instantiateWasm(imports, done) {
      WebAssembly.instantiate(module, imports).then((i) => done(i));
      return {};
    },
  });
}

// Calls `fn` with `text` (or bytes) in the instance's memory, as a
// zero-ended UTF-8 string.
function withBytes(m, bytes, fn) {
  const p = m._tess_alloc(bytes.length + 1);
  m.HEAPU8.set(bytes, p);
  m.HEAPU8[p + bytes.length] = 0;
  try {
    return fn(p, bytes.length);
  } finally {
    m._tess_free(p);
  }
}
const utf8 = (text) => new TextEncoder().encode(text);
// Runs fn(pointer, length) on a copy of `text` in the core's memory as UTF-16
// code units (little-endian), as the page's strings hold it.
function withUtf16(m, text, fn) {
  const p = m._tess_alloc(text.length * 2 + 2);
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    m.HEAPU8[p + 2 * i] = c & 0xff;
    m.HEAPU8[p + 2 * i + 1] = c >> 8;
  }
  try {
    return fn(p, text.length);
  } finally {
    m._tess_free(p);
  }
}

function sendView() {
  const at = core._tess_view(), side = core._tess_canvas_side();
  const view = core.HEAPU8.slice(at, at + side * side * 4);
  postMessage({
    type: 'view',
    side,
    pixels: view.buffer,
    hasPicture: core._tess_has_picture() === 1,
    largerThanCut: core._tess_picture_larger_than_cut() === 1,
    frame: core.UTF8ToString(core._tess_frame()),
    blank: core._tess_blank() === 1,
  }, [view.buffer]);
}
function sendMessages(extra = '') {
  const text = [core.UTF8ToString(core._tess_messages()), extra].filter(Boolean).join('\n');
  if (text) postMessage({ type: 'message', text });
  return text;
}

async function start() {
  core = await instance();
  core._tess_start();
  sendView();
  postMessage({ type: 'ready' });
}

// Fetches the font parts not yet here of `parts` ([font name, part]) and
// hands them to the core.
async function addFontParts(parts) {
  const wanted = parts.filter(([name, part]) => !partsAdded.has(`${name}\t${part}`));
  const files = await Promise.all(wanted.map(async ([name, part]) => {
    const [, , stem] = fonts.find(([n]) => n === name);
    const url = `fonts/${stem}-${part}.ttf`;
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status}`);
    return new Uint8Array(await response.arrayBuffer());
  }));
  wanted.forEach(([name, part], i) => {
    const [, family] = fonts.find(([n]) => n === name);
    withBytes(core, files[i], (p, n) =>
      withBytes(core, utf8(name), (pn) => withBytes(core, utf8(family), (pf) => core._tess_add_font(pn, pf, part, p, n))));
    partsAdded.add(`${name}\t${part}`);
  });
  return wanted.length;
}

// Stamps `text`: with the first parts of the faces, then again with any
// part the text turned out to need.
async function stamp(text) {
  await addFontParts(firstParts);
  withBytes(core, utf8(text), (p) => core._tess_set_text(p));
  for (let round = 0; round < 2; round++) {
    const needed = core.UTF8ToString(core._tess_needed_font_parts()).split('\n').filter(Boolean)
      .map((line) => { const [name, part] = line.split('\t'); return [name, Number(part)]; });
    if (!(await addFontParts(needed))) break;
    core._tess_restamp();
  }
}

// A decoded picture becomes the canvas, as a load makes it, with its
// overview, if it has one.
function usePicture(width, height, pixels, overview) {
  const target = core._tess_picture_buffer(width, height);
  if (sendMessages()) return;  // the session cannot hold it: the canvas stays
  if (width * height > 0) core.HEAPU8.set(new Uint8Array(pixels), target);
  if (overview) {
    const at = core._tess_overview_buffer(overview.width, overview.height, overview.factor);
    if (sendMessages()) return;
    if (at) core.HEAPU8.set(new Uint8Array(overview.pixels), at);
  }
  core._tess_use_picture();
}

function dosTime(date) {
  return {
    date: ((date.getFullYear() - 1980) << 9) | ((date.getMonth() + 1) << 5) | date.getDate(),
    time: (date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1),
  };
}

// The download the core has ready, handed to the page as `type`.
function sendDownload(type) {
  const at = core._tess_download();
  const bytes = core.HEAPU8.slice(at, at + core._tess_download_size());
  postMessage({ type, name: core.UTF8ToString(core._tess_download_name()), bytes: bytes.buffer }, [bytes.buffer]);
}

// The puzzle as set, saved (`purpose` 'download') or sent ('share').
function exportPuzzle(name, purpose = 'download') {
  const { date, time } = dosTime(new Date());
  if (withBytes(core, utf8(name), (p) => core._tess_export(p, date, time))) sendDownload(purpose);
}

// The puzzle as set, to play here: the one file, or the folder's files.
function exportToPlay(name) {
  if (!withBytes(core, utf8(name), (p) => core._tess_export_to_play(p))) return;
  if (core._tess_download_size()) {
    sendDownload('play');
    return;
  }
  const at = core._tess_played_files(), end = at + core._tess_played_files_size();
  const view = new DataView(core.HEAPU8.buffer);
  const files = [];
  for (let p = at; p < end;) {
    const nameLength = view.getUint32(p, true), size = view.getUint32(p + 4, true);
    p += 8;
    const fileName = new TextDecoder().decode(core.HEAPU8.subarray(p, p + nameLength));
    p += nameLength;
    files.push({ name: fileName, bytes: core.HEAPU8.slice(p, p + size).buffer });
    p += size;
  }
  postMessage({ type: 'play-folder', files }, files.map((f) => f.bytes));
}

// What to tell the user when the core stopped: a want of memory as such,
// anything else with what it said.
function failure(error) {
  const said = String(error?.message ?? error);
  return /OOM|memory/i.test(said) ? 'メモリが不足しています' : `処理を続けられませんでした（${said}）`;
}

const ready = start();
let queue = Promise.resolve();
onmessage = (event) => {
  const request = event.data;
  if (request.type === 'module') {
    giveModule(request.module);
    return;
  }
  queue = queue.then(async () => {
    await ready;
    postMessage({ type: 'busy', value: true });
    try {
      switch (request.type) {
        case 'text':
          await stamp(request.value);
          postMessage({ type: 'stamped', beyond: withBytes(core, utf8(request.value), (p) => core.UTF8ToString(core._tess_unstamped(p))) });
          break;
        case 'keep-line': {
          // The field's rule is the core's, as the window's field keeps it.
          withUtf16(core, request.before, (b, bn) => withUtf16(core, request.after, (a, an) => core._tess_keep_single_line(b, bn, a, an)));
          const at = core._tess_kept_text();
          let kept = '';
          for (let i = 0; i < core._tess_kept_length(); i++) kept += String.fromCharCode(core.HEAPU8[at + 2 * i] | (core.HEAPU8[at + 2 * i + 1] << 8));
          postMessage({ type: 'kept', id: request.id, text: kept, cursor: core._tess_kept_cursor() });
          break;
        }
        case 'keep-message': {
          // The sender's message's rule is the core's, as the window's memo
          // keeps it: characters as people see them.
          const kept = withBytes(core, utf8(request.value), (p) => core.UTF8ToString(core._tess_keep_message(p)));
          postMessage({ type: 'kept-message', id: request.id, text: kept, count: core._tess_message_characters() });
          break;
        }
        case 'picture': usePicture(request.width, request.height, request.pixels, request.overview); break;
        // A picture's decoding that did not end with a picture or a refusal:
        // the core says so, as the desktop would.
        case 'too-slow': core._tess_report_decoding(0); break;
        case 'failed': core._tess_report_decoding(/OOM|memory/i.test(request.reason) ? 1 : 2); break;
        case 'fit': core._tess_fit(); break;
        case 'pointer': core._tess_pointer(request.kind, request.x, request.y); break;
        case 'zoom': core._tess_zoom(request.factor, request.x, request.y); break;
        case 'settle': core._tess_settle(); break;
        case 'key': core._tess_key(request.key); break;
        case 'clear': core._tess_clear(); break;
        case 'puzzle':
          withBytes(core, utf8(request.message), (p) => core._tess_set_puzzle(request.page === 'modern' ? 1 : 0,
            request.grid, request.numbers ? 1 : 0, request.singleFile ? 1 : 0, p));
          break;
        case 'export':
          withBytes(core, utf8(request.seed), (p) => core._tess_set_shuffle_seed(p));
          exportPuzzle(request.name, request.purpose);
          break;
        case 'play':
          withBytes(core, utf8(request.seed), (p) => core._tess_set_shuffle_seed(p));
          exportToPlay(request.name);
          break;
      }
    } catch (error) {
      postMessage({ type: 'message', text: request.type === 'text' && partsAdded.size === 0
        ? '文字の形（フォント）を読み込めませんでした。ネットワークにつないでもう一度入力してください'
        : failure(error) });
    }
    sendMessages();
    sendView();
    postMessage({ type: 'busy', value: false });
  });
};
