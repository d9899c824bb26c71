// The maker's work, off the page's thread: one instance of the core holds
// the session (canvas, text, export); pictures come decoded, by the page's
// decoding workers. Requests are handled one at a time, in the order they
// come. The fonts, the largest files of the site, are fetched only when text
// is first typed, and then only the parts the text needs.
import { instantiate } from './maker/core.js';
import { Ask, Tell } from './maker/messages.js';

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
const tell = (type, fields = {}, transfer = []) => postMessage({ type, ...fields }, transfer);

function sendView() {
  const c = core.raw, side = c._tess_canvas_side();
  const view = core.bytes(c._tess_view(), side * side * 4);
  tell(Tell.view, {
    side,
    pixels: view.buffer,
    hasPicture: c._tess_has_picture() === 1,
    frame: core.text(c._tess_frame()),
    blank: c._tess_blank() === 1,
  }, [view.buffer]);
}
function sendMessages() {
  const text = core.text(core.raw._tess_messages());
  if (text) tell(Tell.message, { text });
  return text;
}

async function start() {
  core = await instantiate(await compiled);
  core.raw._tess_start();
  sendView();
  tell(Tell.ready, { accept: core.text(core.raw._tess_picture_accept()) });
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
    core.withBytes(files[i], (p, n) =>
      core.withText(name, (pn) => core.withText(family, (pf) => core.raw._tess_add_font(pn, pf, part, p, n))));
    partsAdded.add(`${name}\t${part}`);
  });
  return wanted.length;
}

// Stamps `text`: with the first parts of the faces, then again with any
// part the text turned out to need.
async function stamp(text) {
  await addFontParts(firstParts);
  core.withText(text, (p) => core.raw._tess_set_text(p));
  for (let round = 0; round < 2; round++) {
    const needed = core.text(core.raw._tess_needed_font_parts()).split('\n').filter(Boolean)
      .map((line) => { const [name, part] = line.split('\t'); return [name, Number(part)]; });
    if (!(await addFontParts(needed))) break;
    core.raw._tess_restamp();
  }
}

// A decoded picture becomes the canvas, as a load makes it, with its
// overview, if it has one, and what its decoding made beside.
function usePicture({ width, height, pixels, overview, render, preview }) {
  const target = core.raw._tess_picture_buffer(width, height);
  if (sendMessages()) return;  // the session cannot hold it: the canvas stays
  if (width * height > 0) core.heap.set(new Uint8Array(pixels), target);
  if (overview) {
    const at = core.raw._tess_overview_buffer(overview.width, overview.height, overview.factor);
    if (sendMessages()) return;
    if (at) core.heap.set(new Uint8Array(overview.pixels), at);
  }
  // Without room for these, the picture does without them.
  const renderAt = render && core.raw._tess_render_buffer();
  if (renderAt) core.heap.set(new Uint8Array(render.pixels), renderAt);
  const previewAt = preview && core.raw._tess_preview_buffer(preview.width, preview.height);
  if (previewAt) core.heap.set(new Uint8Array(preview.pixels), previewAt);
  const square = renderAt ? render.square : [0, 0, 0];
  core.raw._tess_use_picture(...square);
}

function dosTime(date) {
  return {
    date: ((date.getFullYear() - 1980) << 9) | ((date.getMonth() + 1) << 5) | date.getDate(),
    time: (date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1),
  };
}

// The download the core has ready, handed to the page as `type`.
function sendDownload(type) {
  const c = core.raw;
  const bytes = core.bytes(c._tess_download(), c._tess_download_size());
  tell(type, { name: core.text(c._tess_download_name()), bytes: bytes.buffer }, [bytes.buffer]);
}

// The puzzle as set, saved (Tell.download) or sent (Tell.share).
function exportPuzzle(name, type) {
  const { date, time } = dosTime(new Date());
  if (core.withText(name, (p) => core.raw._tess_export(p, date, time))) sendDownload(type);
}

// The puzzle as set, to play here: the one file, or the folder's files.
function exportToPlay(name) {
  const c = core.raw;
  if (!core.withText(name, (p) => c._tess_export_to_play(p))) return;
  if (c._tess_download_size()) {
    sendDownload(Tell.play);
    return;
  }
  const at = c._tess_played_files(), end = at + c._tess_played_files_size();
  const view = new DataView(core.heap.buffer);
  const files = [];
  for (let p = at; p < end;) {
    const nameLength = view.getUint32(p, true), size = view.getUint32(p + 4, true);
    p += 8;
    const fileName = new TextDecoder().decode(core.heap.subarray(p, p + nameLength));
    p += nameLength;
    files.push({ name: fileName, bytes: core.bytes(p, size).buffer });
    p += size;
  }
  tell(Tell.playFolder, { files }, files.map((f) => f.bytes));
}

// What to tell the user when the core stopped: a want of memory as such,
// anything else with what it said.
function failure(error) {
  const said = String(error?.message ?? error);
  return /OOM|memory/i.test(said) ? 'メモリが不足しています' : `処理を続けられませんでした（${said}）`;
}

const handle = {
  async [Ask.text](r) {
    await stamp(r.value);
    tell(Tell.stamped, { notes: core.withText(r.value, (p) => core.text(core.raw._tess_stamp_notes(p))) });
  },
  // The field's rule is the core's, as the window's field keeps it.
  [Ask.keepLine](r) {
    core.withUtf16(r.before, (b, bn) => core.withUtf16(r.after, (a, an) => core.raw._tess_keep_single_line(b, bn, a, an)));
    tell(Tell.kept, { id: r.id, text: core.utf16(core.raw._tess_kept_text(), core.raw._tess_kept_length()),
                      cursor: core.raw._tess_kept_cursor() });
  },
  // The sender's message's rule is the core's, as the window's memo keeps
  // it: characters as people see them.
  [Ask.keepMessage](r) {
    const text = core.withText(r.value, (p) => core.text(core.raw._tess_keep_message(p)));
    tell(Tell.keptMessage, { id: r.id, text, count: core.raw._tess_message_characters() });
  },
  [Ask.picture](r) { usePicture(r); },
  // A picture's decoding that did not end with a picture or a refusal: the
  // core says so, as the desktop would.
  [Ask.tooSlow]() { core.raw._tess_report_decoding(0); },
  [Ask.failed](r) { core.raw._tess_report_decoding(/OOM|memory/i.test(r.reason) ? 1 : 2); },
  [Ask.fit]() { core.raw._tess_fit(); },
  [Ask.pointer](r) { core.raw._tess_pointer(r.kind, r.x, r.y); },
  [Ask.zoom](r) { core.raw._tess_zoom(r.factor, r.x, r.y); },
  [Ask.settle]() { core.raw._tess_settle(); },
  [Ask.key](r) { core.raw._tess_key(r.key); },
  [Ask.clear]() { core.raw._tess_clear(); },
  [Ask.puzzle](r) {
    core.withText(r.message, (p) => core.raw._tess_set_puzzle(r.page === 'modern' ? 1 : 0, r.grid, r.numbers ? 1 : 0,
      r.singleFile ? 1 : 0, p));
  },
  [Ask.export](r) {
    core.withText(r.seed, (p) => core.raw._tess_set_shuffle_seed(p));
    exportPuzzle(r.name, r.purpose === 'share' ? Tell.share : Tell.download);
  },
  [Ask.play](r) {
    core.withText(r.seed, (p) => core.raw._tess_set_shuffle_seed(p));
    exportToPlay(r.name);
  },
};

const ready = start();
let queue = Promise.resolve();
onmessage = (event) => {
  const request = event.data;
  if (request.type === Ask.module) {
    giveModule(request.module);
    return;
  }
  queue = queue.then(async () => {
    await ready;
    tell(Tell.busy, { value: true });
    try {
      await handle[request.type]?.(request);
    } catch (error) {
      tell(Tell.message, { text: request.type === Ask.text && partsAdded.size === 0
        ? '文字の形（フォント）を読み込めませんでした。ネットワークにつないでもう一度入力してください'
        : failure(error) });
    }
    sendMessages();
    sendView();
    tell(Tell.busy, { value: false });
  });
};
