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
// from it then, not fetched twice (it is the largest file but the fonts),
// however slow the link. Without a service worker, or should it fail to
// install, or when one is there but not in control of this page (a reload
// that bypasses it), the core comes straight from the site.
async function underServiceWorker() {
  const workers = navigator.serviceWorker;
  if (!workers || workers.controller) return;
  const registration = await workers.register('sw.js').catch(() => null);
  if (!registration || (registration.active && !registration.installing && !registration.waiting)) return;
  await new Promise((resolve) => {
    workers.addEventListener('controllerchange', resolve, { once: true });
    for (const sw of [registration.installing, registration.waiting])
      sw?.addEventListener('statechange', () => { if (sw.state === 'redundant') resolve(); });
  });
}
// The core, fetched and compiled once, for the session's worker and every
// decoding worker.
const compiled = underServiceWorker().then(() => WebAssembly.compileStreaming(fetch('tessarine-core.wasm')));
compiled.then((module) => worker.postMessage({ type: 'module', module }));
// A picture's reading and decoding end within this, whatever the file: the
// desktop's time on the clock, as WebAssembly decodes at about half the
// speed of the desktop's child and reads the file within it too. (A page
// that embeds the maker, or a test, may set another.)
const DECODE_DEADLINE_MS = globalThis.tessarineDecodeDeadlineMs ?? 20000;
const canvas = $('canvas').getContext('2d');
let started = false;
// Whether the canvas shows a framed picture (moved with the finger) and
// whether it shows nothing yet.
let framed = false, blank = true;

// Requests sent and not yet done, on the page for whoever waits for the
// maker to settle (the browser tests).
let pending = 0;
function send(request, transfer = []) {
  if (!['play', 'export'].includes(request.type)) readyToShare = null;  // the puzzle changes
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
// A folder's puzzle (the classic page, or the modern page as a folder)
// played here: its files go to the service worker, which serves them under
// played/ as a web server would, and the page is opened from there.
async function playFolder(files) {
  const worker = navigator.serviceWorker?.controller;
  if (!worker) {
    $('message').textContent = 'このブラウザーでは、フォルダーのパズルはここで試せません。「1 つのファイルにまとめる」を選ぶと試せます';
    return;
  }
  const id = String(Date.now());
  const stored = new MessageChannel();
  const done = new Promise((resolve) => { stored.port1.onmessage = resolve; });
  worker.postMessage({ type: 'played', id, files }, [stored.port2, ...files.map((f) => f.bytes)]);
  await done;
  if (played.src.startsWith('blob:')) URL.revokeObjectURL(played.src);
  const page = files.find((f) => f.name.endsWith('.htm')).name;
  played.src = `played/${id}/${page.split('/').map(encodeURIComponent).join('/')}`;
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
  if (!navigator.canShare({ files: [file] })) {
    $('message').textContent = 'このブラウザーでは zip を送れません。「1 つのファイルにまとめる」を選ぶと送れます';
    return;
  }
  try {
    // The file alone: a text beside it loses the file on some phones.
    await navigator.share({ files: [file] });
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
      actionsFollow();
      break;
    case 'view':
      if (canvas.canvas.width !== m.side) canvas.canvas.width = canvas.canvas.height = m.side;  // the core's size
      canvas.putImageData(new ImageData(new Uint8ClampedArray(m.pixels), m.side, m.side), 0, 0);
      $('fit').disabled = !m.hasPicture;
      framed = m.frame !== '';
      $('canvas').dataset.frame = m.frame;
      $('canvas').classList.toggle('framed', framed);
      $('canvas').tabIndex = framed ? 0 : -1;
      $('cut').hidden = !framed;
      for (const id of ['zoom-in', 'zoom-out']) $(id).hidden = !framed;
      blank = m.blank;
      actionsFollow();
      document.body.dataset.views = String(Number(document.body.dataset.views ?? 0) + 1);
      if (gesture.waiting) gesture.waiting--;
      gesture.next?.();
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
    case 'play-folder':
      playFolder(m.files);
      break;
    case 'kept':
      keptLine(m);
      break;
    case 'kept-message':
      keptMessage(m);
      break;
    case 'stamped':
      $('stamped').textContent = m.beyond ? `「${m.beyond}」は入りません（全角 4 文字・半角 8 文字まで）` : '全角 4 文字・半角 8 文字まで';
      $('stamped').classList.toggle('beyond', m.beyond !== '');
      break;
    case 'share':
      share(new File([m.bytes], m.name, { type: m.name.endsWith('.zip') ? 'application/zip' : 'text/html' }));
      break;
  }
};

// The actions wait for the core, and for a picture being read: a puzzle is
// never made of what the canvas showed before the picture came. Playing and
// sending wait for something on the canvas too.
function actionsFollow() {
  const ready = started && !decoding;
  $('export').disabled = !ready;
  $('play').disabled = !ready || blank;
  $('share').disabled = !ready || blank;
}

// Framing: the canvas is the frame and the picture moves under it, with a
// finger or the mouse, two fingers, the wheel, the keys (the canvas takes
// the focus) and ＋ and －. Moves go to the worker one at a time; while one
// is on its way only the newest waits, so the preview keeps up with the
// finger whatever the picture.
const surface = $('canvas');
const gesture = { waiting: 0, pending: null, next: null, settle: 0 };
function flushGesture() {
  const request = gesture.pending;
  gesture.pending = null;
  gesture.next = null;
  if (!request) return;
  gesture.waiting++;
  send(request);
}
// A move or a quick zoom: sent at once when nothing is on its way, else
// kept (zooms multiplied) until the view before it is back.
function sendMove(request) {
  if (gesture.pending?.type === 'zoom' && request.type === 'zoom') request.factor *= gesture.pending.factor;
  gesture.pending = request;
  if (gesture.waiting) gesture.next = flushGesture;
  else flushGesture();
}
// A press, a release, a settle or a key: after any kept move, at once.
function sendStep(request) {
  flushGesture();
  gesture.waiting++;
  send(request);
}
const at = (event) => {
  const r = surface.getBoundingClientRect();
  return { x: Math.round((event.clientX - r.left) * surface.width / r.width), y: Math.round((event.clientY - r.top) * surface.height / r.height) };
};
const fingers = new Map();
let pinch = null;  // the fingers' distance and middle when it last zoomed
const spread = () => {
  const [a, b] = [...fingers.values()];
  return { distance: Math.hypot(a.x - b.x, a.y - b.y) || 1, x: Math.round((a.x + b.x) / 2), y: Math.round((a.y + b.y) / 2) };
};
surface.addEventListener('pointerdown', (event) => {
  if (!framed || (event.pointerType === 'mouse' && event.button !== 0)) return;
  event.preventDefault();
  surface.setPointerCapture(event.pointerId);
  surface.focus({ preventScroll: true });
  fingers.set(event.pointerId, at(event));
  if (fingers.size === 1) {
    sendStep({ type: 'pointer', kind: 0, ...at(event) });
  } else if (fingers.size === 2) {  // two fingers zoom instead
    sendStep({ type: 'pointer', kind: 2, x: 0, y: 0 });
    pinch = spread();
  }
});
surface.addEventListener('pointermove', (event) => {
  if (!fingers.has(event.pointerId)) return;
  fingers.set(event.pointerId, at(event));
  if (pinch) {
    if (fingers.size < 2) return;
    const now = spread();
    sendMove({ type: 'zoom', factor: pinch.distance / now.distance, x: now.x, y: now.y });
    pinch = now;
  } else {
    sendMove({ type: 'pointer', kind: 1, ...at(event) });
  }
});
function letGo(event) {
  if (!fingers.delete(event.pointerId)) return;
  if (pinch) {
    if (fingers.size === 0) {
      pinch = null;
      sendStep({ type: 'settle' });
    }
  } else {
    sendStep({ type: 'pointer', kind: 2, ...at(event) });
  }
}
surface.addEventListener('pointerup', letGo);
surface.addEventListener('pointercancel', letGo);
surface.addEventListener('wheel', (event) => {
  if (!framed) return;
  event.preventDefault();
  const lines = event.deltaMode === WheelEvent.DOM_DELTA_PIXEL ? event.deltaY / 100 : event.deltaY / 3;
  sendMove({ type: 'zoom', factor: 0.9 ** -lines, ...at(event) });
  clearTimeout(gesture.settle);
  gesture.settle = setTimeout(() => sendStep({ type: 'settle' }), 250);
}, { passive: false });
// The keys the core knows: TImage::Key's order.
const frameKeys = { ArrowLeft: 0, ArrowRight: 1, ArrowUp: 2, ArrowDown: 3, '+': 4, '=': 4, '-': 5 };
surface.addEventListener('keydown', (event) => {
  if (!framed || !(event.key in frameKeys)) return;
  event.preventDefault();
  sendStep({ type: 'key', key: frameKeys[event.key] });
});
$('zoom-in').addEventListener('click', () => sendStep({ type: 'key', key: 4 }));
$('zoom-out').addEventListener('click', () => sendStep({ type: 'key', key: 5 }));

// Text: every change stamps the canvas, as in the window; an input method's
// composition counts once it is committed. Pasted or dropped text keeps its
// first line, without control characters, as the window's field does: the
// core's rule, asked through the worker.
const text = $('text');
text.addEventListener('input', (event) => {
  if (!event.isComposing) send({ type: 'text', value: text.value });
});
text.addEventListener('compositionend', () => send({ type: 'text', value: text.value }));
let edits = 0;  // the field's pasted edits: only the last one's answer counts
function insertFirstLine(event, data) {
  const pasted = data?.getData('text/plain');
  if (pasted === undefined || pasted === '') return;
  event.preventDefault();
  text.focus();
  const before = text.value;
  const after = before.slice(0, text.selectionStart) + pasted + before.slice(text.selectionEnd);
  send({ type: 'keep-line', id: ++edits, before, after });
}
function keptLine(m) {
  if (m.id !== edits) return;  // typed over meanwhile
  text.value = m.text;
  text.setSelectionRange(m.cursor, m.cursor);
  text.dispatchEvent(new Event('input', { bubbles: true }));
}
text.addEventListener('paste', (event) => insertFirstLine(event, event.clipboardData));
text.addEventListener('drop', (event) => insertFirstLine(event, event.dataTransfer));

// The picture being read and decoded, if any.
let decoding = null;
function stopDecoding() {
  if (!decoding) return;
  clearTimeout(decoding.timer);
  decoding.worker.terminate();
  decoding = null;
  $('loading').hidden = true;
  actionsFollow();
  document.body.dataset.pending = String(--pending);
}

async function choose(file) {
  if (!file) return;
  stopDecoding();  // another picture: the one before is no longer wanted
  $('message').textContent = '';
  // Reading the file is already work under way.
  document.body.dataset.pending = String(++pending);
  const mine = (decoding = { worker: new Worker('decoder.js'), timer: 0 });
  $('loading').hidden = false;
  actionsFollow();
  mine.worker.onmessage = (event) => {
    const m = event.data;
    stopDecoding();
    if (m.pixels) {
      send({ type: 'picture', width: m.width, height: m.height, pixels: m.pixels, overview: m.overview },
        [m.pixels, ...(m.overview ? [m.overview.pixels] : [])]);
    } else if (m.message) {
      $('message').textContent = m.message;
    } else {
      send({ type: 'failed', reason: m.failed });  // the core says it
    }
  };
  mine.worker.onerror = () => {
    if (decoding === mine) {
      stopDecoding();
      send({ type: 'failed', reason: 'worker' });
    }
  };
  const module = await compiled;
  if (decoding !== mine) return;  // given up meanwhile
  // The deadline counts from here: reading the file is the worker's work.
  mine.timer = setTimeout(() => {
    if (decoding === mine) {
      stopDecoding();
      send({ type: 'too-slow' });
    }
  }, DECODE_DEADLINE_MS);
  mine.worker.postMessage({ module, file });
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

// The puzzle settings, remembered in this browser once chosen; the message
// only while the page is open (a word for one friend is not for the next).
// Until a choice is made, a phone (a touch screen, a narrow window) makes
// the puzzle to send: the modern page as one file; a computer the classic.
function settingsChanged(event) {
  const modern = $('page').value === 'modern';
  for (const id of ['grid', 'numbers', 'single', 'sender-message']) $(id).disabled = !modern;
  const puzzle = {
    page: $('page').value, grid: Number($('grid').value), numbers: $('numbers').checked, singleFile: $('single').checked,
  };
  if (event && event.target.id !== 'sender-message') localStorage.setItem('tessarine.puzzle', JSON.stringify(puzzle));
  send({ type: 'puzzle', ...puzzle, message: $('sender-message').value });
}
try {
  const saved = JSON.parse(localStorage.getItem('tessarine.puzzle') ?? 'null');
  if (saved && ['classic', 'modern'].includes(saved.page) && saved.grid >= 3 && saved.grid <= 6) {
    $('page').value = saved.page;
    $('grid').value = String(saved.grid);
    $('numbers').checked = Boolean(saved.numbers);
    $('single').checked = Boolean(saved.singleFile);
  } else if (matchMedia('(pointer: coarse) and (max-width: 600px)').matches) {
    $('page').value = 'modern';
    $('single').checked = true;
  }
} catch {}
for (const id of ['page', 'grid', 'numbers', 'single']) $(id).addEventListener('change', settingsChanged);
// The sender's message counts characters as people see them, as the core
// cuts it: what is beyond the 200th goes from the field too.
const senderMessage = $('sender-message');
let messageEdits = 0;
senderMessage.addEventListener('input', (event) => {
  if (!event.isComposing) send({ type: 'keep-message', id: ++messageEdits, value: senderMessage.value });
  settingsChanged(event);
});
senderMessage.addEventListener('compositionend', () => send({ type: 'keep-message', id: ++messageEdits, value: senderMessage.value }));
function keptMessage(m) {
  if (m.id !== messageEdits) return;  // typed over meanwhile
  if (m.text !== senderMessage.value) {
    const cursor = Math.min(senderMessage.selectionEnd, m.text.length);
    senderMessage.value = m.text;
    senderMessage.setSelectionRange(cursor, cursor);
    settingsChanged();
  }
  $('message-count').textContent = `200 文字まで（あと ${200 - m.count} 文字）`;
}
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
  else send({ type: 'export', name: $('name').value, purpose: 'share', seed: shuffleSeed() });
});

