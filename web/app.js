// The maker's page: the controls of the window in HTML, the work in a
// worker (worker.js), so that the page never freezes.
'use strict';

const $ = (id) => document.getElementById(id);
const worker = new Worker('worker.js');
const canvas = $('canvas').getContext('2d');
let started = false;

// Requests sent and not yet done, on the page for whoever waits for the
// maker to settle (the browser tests).
let pending = 0;
function send(request, transfer = []) {
  document.body.dataset.pending = String(++pending);
  worker.postMessage(request, transfer);
}

worker.onmessage = (event) => {
  const m = event.data;
  switch (m.type) {
    case 'ready':
      started = true;
      $('export').disabled = false;
      break;
    case 'view':
      canvas.putImageData(new ImageData(new Uint8ClampedArray(m.pixels), 360, 360), 0, 0);
      $('fit').disabled = !m.hasPicture;
      document.body.dataset.views = String(Number(document.body.dataset.views ?? 0) + 1);
      break;
    case 'message':
      $('message').textContent = m.text;
      break;
    case 'busy':
      $('busy').hidden = !m.value;
      if (!m.value) document.body.dataset.pending = String(--pending);
      break;
    case 'zip': {
      const url = URL.createObjectURL(new Blob([m.bytes], { type: 'application/zip' }));
      const a = document.createElement('a');
      a.href = url;
      a.download = m.name;
      document.body.append(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(url), 60000);
      break;
    }
  }
};

// Text: every change stamps the canvas, as in the window; an input method's
// composition counts once it is committed.
const text = $('text');
text.addEventListener('input', (event) => {
  if (!event.isComposing) send({ type: 'text', value: text.value });
});
text.addEventListener('compositionend', () => send({ type: 'text', value: text.value }));

async function choose(file) {
  if (!file) return;
  $('message').textContent = '';
  // Reading the file is already work under way.
  document.body.dataset.pending = String(++pending);
  try {
    const bytes = await file.arrayBuffer();
    send({ type: 'picture', name: file.name, bytes }, [bytes]);
  } finally {
    document.body.dataset.pending = String(--pending);
  }
}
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

// The puzzle settings, remembered in this browser.
function settingsChanged() {
  const modern = $('page').value === 'modern';
  $('grid').disabled = !modern;
  $('numbers').disabled = !modern;
  const puzzle = { page: $('page').value, grid: Number($('grid').value), numbers: $('numbers').checked };
  localStorage.setItem('tessarine.puzzle', JSON.stringify(puzzle));
  send({ type: 'puzzle', ...puzzle });
}
try {
  const saved = JSON.parse(localStorage.getItem('tessarine.puzzle') ?? 'null');
  if (saved && ['classic', 'modern'].includes(saved.page) && saved.grid >= 3 && saved.grid <= 6) {
    $('page').value = saved.page;
    $('grid').value = String(saved.grid);
    $('numbers').checked = Boolean(saved.numbers);
  }
} catch {}
for (const id of ['page', 'grid', 'numbers']) $(id).addEventListener('change', settingsChanged);
settingsChanged();

$('export').addEventListener('click', () => {
  if (!started) return;
  $('message').textContent = '';
  send({ type: 'export', name: $('name').value });
});

if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
