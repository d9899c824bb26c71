// Choosing a picture (the file chooser, or a file dropped onto the canvas):
// each read and decoded in a worker of its own (decoder.js) that the page
// ends when it is done, too slow, or no longer wanted (another picture, or
// やめる), and the raster handed to the session.
import { Ask } from './messages.js';
import { compiledCore } from './service.js';

const $ = (id) => document.getElementById(id);
// A picture's reading and decoding end within this, whatever the file: the
// desktop's time on the clock, as WebAssembly decodes at about half the
// speed of the desktop's child and reads the file within it too. (A page
// that embeds the maker, or a test, may set another.)
const DECODE_DEADLINE_MS = globalThis.tessarineDecodeDeadlineMs ?? 20000;

// `whileReading(busy)` hears when a picture starts and stops being read;
// `looks.first(view, side)` shows what the canvas will show of a picture
// still on its way to the session, `looks.back()` the session's own view
// again, for one that never reaches it.
export function choosePictures(session, whileReading, looks) {
  let decoding = null;  // the picture being read and decoded, if any
  // `handedOver`: the picture went on to the session, whose view follows.
  function stop(handedOver = false) {
    if (!decoding) return;
    if (decoding.looked && !handedOver) looks.back();
    clearTimeout(decoding.timer);
    decoding.worker.terminate();
    decoding = null;
    $('loading').hidden = true;
    whileReading(false);
    session.settled();
  }

  async function choose(file) {
    if (!file) return;
    stop();  // another picture: the one before is no longer wanted
    $('message').textContent = '';
    session.begun();  // reading the file is already work under way
    const mine = (decoding = { worker: new Worker('decoder.js', { type: 'module' }), timer: 0 });
    $('loading').hidden = false;
    whileReading(true);
    mine.worker.onmessage = (event) => {
      if (decoding !== mine) return;  // given up: nothing of it lands
      const m = event.data;
      if (m.look) {
        mine.looked = true;
        looks.first(m.look, m.side);
        return;
      }
      stop(Boolean(m.pixels));
      if (m.pixels) {
        session.send({ type: Ask.picture, width: m.width, height: m.height, pixels: m.pixels, overview: m.overview,
          render: m.render, preview: m.preview }, [m.pixels, ...[m.overview, m.render, m.preview].filter(Boolean).map((r) => r.pixels)]);
      } else if (m.message) {
        $('message').textContent = m.message;
      } else {
        session.send({ type: Ask.failed, reason: m.failed });  // the core says it
      }
    };
    mine.worker.onerror = () => {
      if (decoding === mine) {
        stop();
        session.send({ type: Ask.failed, reason: 'worker' });
      }
    };
    const module = await compiledCore;
    if (decoding !== mine) return;  // given up meanwhile
    // The deadline counts from here: reading the file is the worker's work.
    mine.timer = setTimeout(() => {
      if (decoding === mine) {
        stop();
        session.send({ type: Ask.tooSlow });
      }
    }, DECODE_DEADLINE_MS);
    mine.worker.postMessage({ module, file });
  }

  $('cancel').addEventListener('click', () => stop());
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
}
