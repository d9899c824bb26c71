// The maker's page: the controls of the window in HTML, the work in the
// session's worker (worker.js), so that the page never freezes; each
// picture decoded in a worker of its own (maker/pictures.js). Besides
// saving, the puzzle just made can be played here and sent to another app
// as one file.
import { frameByHand } from './maker/gestures.js';
import { Ask, Tell } from './maker/messages.js';
import { choosePictures } from './maker/pictures.js';
import { play, playFolder } from './maker/player.js';
import { compiledCore } from './maker/service.js';
import { Session } from './maker/session.js';
import { chooseSettings } from './maker/settings.js';
import { forget, share, shareable, waiting } from './maker/sharing.js';
import { typeText } from './maker/text.js';

const $ = (id) => document.getElementById(id);
const session = new Session();
session.onChange = forget;  // a file made for sending is no longer the puzzle
compiledCore.then((module) => session.give(module));

// What the actions wait for: the core, a picture being read (a puzzle is
// never made of what the canvas showed before the picture came), and for
// playing and sending something on the canvas.
const state = { started: false, reading: false, framed: false, blank: true };
function actionsFollow() {
  const ready = state.started && !state.reading;
  $('export').disabled = !ready;
  $('play').disabled = !ready || state.blank;
  $('share').disabled = !ready || state.blank;
}

const canvas = $('canvas').getContext('2d');
session.on(Tell.ready, (m) => {
  state.started = true;
  $('picture').accept = m.accept;  // the kinds the core reads, and their camera names
  actionsFollow();
});
// Shows `pixels`, RGBA rows of `side` x `side`, on the canvas.
function paint(pixels, side) {
  if (canvas.canvas.width !== side) canvas.canvas.width = canvas.canvas.height = side;  // the core's size
  const image = new ImageData(new Uint8ClampedArray(pixels), side, side);
  canvas.putImageData(image, 0, 0);
  return image;
}
let shown = null;  // the session's last view
session.on(Tell.view, (m) => {
  shown = paint(m.pixels, m.side);
  $('fit').disabled = !m.hasPicture;
  state.framed = m.frame !== '';
  $('canvas').dataset.frame = m.frame;
  $('canvas').classList.toggle('framed', state.framed);
  $('canvas').tabIndex = state.framed ? 0 : -1;
  $('cut').hidden = !state.framed;
  for (const id of ['zoom-in', 'zoom-out']) $(id).hidden = !state.framed;
  state.blank = m.blank;
  actionsFollow();
  document.body.dataset.views = String(Number(document.body.dataset.views ?? 0) + 1);
});
session.on(Tell.message, (m) => { $('message').textContent = m.text; });
session.on(Tell.busy, (m) => { $('busy').hidden = !m.value; });
session.on(Tell.download, (m) => save(m.name, m.bytes));
session.on(Tell.play, (m) => play(m.name, m.bytes));
session.on(Tell.playFolder, (m) => playFolder(m.files));
session.on(Tell.share, (m) => share(new File([m.bytes], m.name, { type: m.name.endsWith('.zip') ? 'application/zip' : 'text/html' })));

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

typeText(session);
frameByHand(session, () => state.framed);
choosePictures(session, (reading) => {
  state.reading = reading;
  actionsFollow();
}, {
  first(view, side) {
    paint(view, side);
    document.body.dataset.looks = String(Number(document.body.dataset.looks ?? 0) + 1);
  },
  back() {
    if (shown) canvas.putImageData(shown, 0, 0);
  },
});
chooseSettings(session);
$('share').hidden = !shareable;

$('fit').addEventListener('click', () => session.send({ type: Ask.fit }));
$('clear').addEventListener('click', () => {
  $('message').textContent = '';
  session.send({ type: Ask.clear });
  $('text').value = '';  // the clear command empties the field, as in the window
});

// Each export shuffles the modern page's board anew; a page that embeds the
// maker, or a test, may fix the shuffle with a seed (a decimal string) at
// any time before it.
const shuffleSeed = () => String(globalThis.tessarineShuffleSeed ?? '');
const name = () => $('name').value;
$('export').addEventListener('click', () => {
  if (!state.started) return;
  $('message').textContent = '';
  session.send({ type: Ask.export, name: name(), seed: shuffleSeed(), purpose: 'download' });
});
$('name').addEventListener('input', forget);
$('play').addEventListener('click', () => {
  if (!state.started) return;
  $('message').textContent = '';
  session.send({ type: Ask.play, name: name(), seed: shuffleSeed() });
});
$('share').addEventListener('click', () => {
  if (!state.started) return;
  $('message').textContent = '';
  if (waiting()) share(waiting());
  else session.send({ type: Ask.export, name: name(), seed: shuffleSeed(), purpose: 'share' });
});
