// The maker's page: the controls of the window in HTML, the work in a
// worker (worker.js), so that the page never freezes; each picture decoded
// in a worker of its own (decoder.js) that the page ends when it is done, too
// slow, or no longer wanted. Besides saving, the puzzle just made can be
// played here and sent to another app as one file.
'use strict';

const $ = (id) => document.getElementById(id);
const worker = new Worker('worker.js');
// The service worker keeps the site's files for use without the network. On
// a first visit it fetches them for itself as it starts: the core is taken
// from it then, not fetched twice (it is the largest file but the fonts).
async function underServiceWorker() {
  if (!('serviceWorker' in navigator)) return;
  const controlled = new Promise((resolve) => {
    if (navigator.serviceWorker.controller) resolve();
    else navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true });
  });
  const registered = navigator.serviceWorker.register('sw.js').catch(() => null);
  const ready = (async () => { if (await registered) await controlled; })();
  await Promise.race([ready, new Promise((resolve) => setTimeout(resolve, 8000))]);
}
// The core, fetched and compiled once, for the session's worker and every
// decoding worker.
const compiled = underServiceWorker().then(() => WebAssembly.compileStreaming(fetch('tessarine-core.wasm')));
compiled.then((module) => worker.postMessage({ type: 'module', module }));
// A picture's decoding ends within this, whatever the file: twice the
// desktop's limit, as WebAssembly decodes at about half the speed. (A page
// that embeds the maker, or a test, may set another.)
const DECODE_DEADLINE_MS = globalThis.tessarineDecodeDeadlineMs ?? 10000;
const canvas = $('canvas').getContext('2d');
let started = false;

// Requests sent and not yet done, on the page for whoever waits for the
// maker to settle (the browser tests).
let pending = 0;
function send(request, transfer = []) {
  if (request.type !== 'play') readyToShare = null;  // the puzzle changes
  document.body.dataset.pending = String(++pending);
  worker.postMessage(request, transfer);
}

// Saves `bytes` as the file `name`, as a download.
function save(name, bytes) {
  const type = name.endsWith('.zip') ? 'application/zip' : 'text/html';
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// The puzzle as one file, played in a window over the maker.
const player = $('player'), played = $('played');
function play(name, bytes) {
  if (played.src.startsWith('blob:')) URL.revokeObjectURL(played.src);
  played.src = URL.createObjectURL(new Blob([bytes], { type: 'text/html' }));
  player.showModal();
  played.focus();
}
player.addEventListener('close', () => {
  if (played.src.startsWith('blob:')) URL.revokeObjectURL(played.src);
  played.removeAttribute('src');
});
$('close-player').addEventListener('click', () => player.close());

// Sending: the system's share sheet with the puzzle's one file, where the
// browser offers to share files; elsewhere the button stays hidden.
const shareable = (() => {
  try {
    return typeof navigator.share === 'function' &&
      navigator.canShare?.({ files: [new File(['<!DOCTYPE html>'], 'puzzle.htm', { type: 'text/html' })] }) === true;
  } catch {
    return false;
  }
})();
$('share').hidden = !shareable;
let readyToShare = null;  // the file made for the last press, if the share sheet could not open then
async function share(file) {
  try {
    await navigator.share({ files: [file], title: file.name });
    readyToShare = null;
  } catch (error) {
    if (error.name === 'NotAllowedError') {
      // Making the file took too long for the browser to count the press.
      readyToShare = file;
      $('message').textContent = '送る準備ができました。もう一度「送る」を押してください';
    } else if (error.name !== 'AbortError') {
      $('message').textContent = `送れませんでした（${error.message}）`;
    }
  }
}

worker.onmessage = (event) => {
  const m = event.data;
  switch (m.type) {
    case 'ready':
      started = true;
      for (const id of ['export', 'play', 'share']) $(id).disabled = false;
      break;
    case 'view':
      canvas.putImageData(new ImageData(new Uint8ClampedArray(m.pixels), 360, 360), 0, 0);
      $('fit').disabled = !m.hasPicture;
      $('cut').hidden = !m.largerThanCut;
      document.body.dataset.views = String(Number(document.body.dataset.views ?? 0) + 1);
      break;
    case 'message':
      $('message').textContent = m.text;
      break;
    case 'busy':
      $('busy').hidden = !m.value;
      if (!m.value) document.body.dataset.pending = String(--pending);
      break;
    case 'download':
      save(m.name, m.bytes);
      break;
    case 'play':
      play(m.name, m.bytes);
      break;
    case 'share':
      share(new File([m.bytes], m.name, { type: 'text/html' }));
      break;
  }
};

// Text: every change stamps the canvas, as in the window; an input method's
// composition counts once it is committed. Pasted or dropped text keeps its
// first line, without control characters, as the window's field does.
const text = $('text');
text.addEventListener('input', (event) => {
  if (!event.isComposing) send({ type: 'text', value: text.value });
});
text.addEventListener('compositionend', () => send({ type: 'text', value: text.value }));
const firstLine = (s) => s.split(/[\r\n\u0085\u2028\u2029]/)[0].replace(/[\u0000-\u001f\u007f-\u009f]/g, '');
function insertFirstLine(event, data) {
  const pasted = data?.getData('text/plain');
  if (pasted === undefined || pasted === '') return;
  event.preventDefault();
  text.focus();
  text.setRangeText(firstLine(pasted), text.selectionStart, text.selectionEnd, 'end');
  text.dispatchEvent(new Event('input', { bubbles: true }));
}
text.addEventListener('paste', (event) => insertFirstLine(event, event.clipboardData));
text.addEventListener('drop', (event) => insertFirstLine(event, event.dataTransfer));

// The picture being read and decoded, if any.
let decoding = null;
function stopDecoding(message = '') {
  if (!decoding) return;
  clearTimeout(decoding.timer);
  decoding.worker.terminate();
  decoding = null;
  $('loading').hidden = true;
  document.body.dataset.pending = String(--pending);
  if (message) $('message').textContent = message;
}

async function choose(file) {
  if (!file) return;
  stopDecoding();  // another picture: the one before is no longer wanted
  $('message').textContent = '';
  // Reading the file is already work under way.
  document.body.dataset.pending = String(++pending);
  const mine = (decoding = { worker: new Worker('decoder.js'), timer: 0 });
  $('loading').hidden = false;
  mine.worker.onmessage = (event) => {
    const m = event.data;
    stopDecoding();
    if (m.pixels) send({ type: 'picture', width: m.width, height: m.height, pixels: m.pixels }, [m.pixels]);
    else $('message').textContent = m.message ?? '画像が大きすぎます (読み込みに必要なメモリが上限の 1024 MB を超えました)';
  };
  mine.worker.onerror = () => {
    if (decoding === mine) stopDecoding('画像を読み込めません (読み込みが途中で止まりました)');
  };
  try {
    const [bytes, module] = await Promise.all([file.arrayBuffer(), compiled]);
    if (decoding !== mine) return;  // given up meanwhile
    mine.timer = setTimeout(() => {
      if (decoding === mine) stopDecoding('画像の読み込みに時間がかかりすぎます');
    }, DECODE_DEADLINE_MS);
    mine.worker.postMessage({ module, name: file.name, bytes }, [bytes]);
  } catch (error) {
    if (decoding === mine) stopDecoding(`ファイル ${file.name} は開けません`);
  }
}
$('cancel').addEventListener('click', () => stopDecoding());
$('picture').addEventListener('change', () => {
  choose($('picture').files[0]);
  $('picture').value = '';
});
const drop = $('drop');
drop.addEventListener('dragover', (event) => {
  event.preventDefault();
  drop.classList.add('over');
});
drop.addEventListener('dragleave', () => drop.classList.remove('over'));
drop.addEventListener('drop', (event) => {
  event.preventDefault();
  drop.classList.remove('over');
  choose(event.dataTransfer.files[0]);
});

$('fit').addEventListener('click', () => send({ type: 'fit' }));
$('clear').addEventListener('click', () => {
  $('message').textContent = '';
  send({ type: 'clear' });
  text.value = '';  // the clear command empties the field, as in the window
});

// The puzzle settings, remembered in this browser; the message only while
// the page is open (a word for one friend is not for the next).
function settingsChanged() {
  const modern = $('page').value === 'modern';
  for (const id of ['grid', 'numbers', 'single', 'sender-message']) $(id).disabled = !modern;
  const puzzle = {
    page: $('page').value, grid: Number($('grid').value), numbers: $('numbers').checked, singleFile: $('single').checked,
  };
  localStorage.setItem('tessarine.puzzle', JSON.stringify(puzzle));
  send({ type: 'puzzle', ...puzzle, message: $('sender-message').value });
}
try {
  const saved = JSON.parse(localStorage.getItem('tessarine.puzzle') ?? 'null');
  if (saved && ['classic', 'modern'].includes(saved.page) && saved.grid >= 3 && saved.grid <= 6) {
    $('page').value = saved.page;
    $('grid').value = String(saved.grid);
    $('numbers').checked = Boolean(saved.numbers);
    $('single').checked = Boolean(saved.singleFile);
  }
} catch {}
for (const id of ['page', 'grid', 'numbers', 'single']) $(id).addEventListener('change', settingsChanged);
$('sender-message').addEventListener('input', settingsChanged);
settingsChanged();
// Each export shuffles the modern page's board anew; a page that embeds the
// maker, or a test, may fix the shuffle with a seed (a decimal string) at
// any time before it.
const shuffleSeed = () => String(globalThis.tessarineShuffleSeed ?? '');

$('export').addEventListener('click', () => {
  if (!started) return;
  $('message').textContent = '';
  send({ type: 'export', name: $('name').value, seed: shuffleSeed() });
});
$('name').addEventListener('input', () => { readyToShare = null; });
$('play').addEventListener('click', () => {
  if (!started) return;
  $('message').textContent = '';
  send({ type: 'play', name: $('name').value, purpose: 'play', seed: shuffleSeed() });
});
$('share').addEventListener('click', () => {
  if (!started) return;
  $('message').textContent = '';
  if (readyToShare) share(readyToShare);
  else send({ type: 'play', name: $('name').value, purpose: 'share', seed: shuffleSeed() });
});

