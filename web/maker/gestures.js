// Framing by hand: the canvas is the frame and the picture moves under it,
// with a finger or the mouse, two fingers, the wheel, the keys (the canvas
// takes the focus) and ＋ and －. Moves go to the session one at a time;
// while one is on its way only the newest waits (zooms multiplied), so the
// preview keeps up with the finger whatever the picture.
import { Ask, Tell } from './messages.js';

const $ = (id) => document.getElementById(id);
// The keys the core knows, in its order (FrameStep).
const frameKeys = { ArrowLeft: 0, ArrowRight: 1, ArrowUp: 2, ArrowDown: 3, '+': 4, '=': 4, '-': 5 };

// `framed()` says whether the canvas shows a framed picture now.
export function frameByHand(session, framed) {
  const surface = $('canvas');
  const gesture = { waiting: 0, pending: null, next: null, settle: 0 };
  session.on(Tell.view, () => {
    if (gesture.waiting) gesture.waiting--;
    gesture.next?.();
  });
  function flush() {
    const request = gesture.pending;
    gesture.pending = null;
    gesture.next = null;
    if (!request) return;
    gesture.waiting++;
    session.send(request);
  }
  // A move or a quick zoom: sent at once when nothing is on its way, else
  // kept until the view before it is back.
  function sendMove(request) {
    if (gesture.pending?.type === Ask.zoom && request.type === Ask.zoom) request.factor *= gesture.pending.factor;
    gesture.pending = request;
    if (gesture.waiting) gesture.next = flush;
    else flush();
  }
  // A press, a release, a settle or a key: after any kept move, at once.
  function sendStep(request) {
    flush();
    gesture.waiting++;
    session.send(request);
  }
  const at = (event) => {
    const r = surface.getBoundingClientRect();
    return { x: Math.round((event.clientX - r.left) * surface.width / r.width),
             y: Math.round((event.clientY - r.top) * surface.height / r.height) };
  };
  const fingers = new Map();
  let pinch = null;  // the fingers' distance and middle when it last zoomed
  const spread = () => {
    const [a, b] = [...fingers.values()];
    return { distance: Math.hypot(a.x - b.x, a.y - b.y) || 1, x: Math.round((a.x + b.x) / 2), y: Math.round((a.y + b.y) / 2) };
  };
  surface.addEventListener('pointerdown', (event) => {
    if (!framed() || (event.pointerType === 'mouse' && event.button !== 0)) return;
    event.preventDefault();
    surface.setPointerCapture(event.pointerId);
    surface.focus({ preventScroll: true });
    fingers.set(event.pointerId, at(event));
    if (fingers.size === 1) {
      sendStep({ type: Ask.pointer, kind: 0, ...at(event) });
    } else if (fingers.size === 2) {  // two fingers zoom instead
      sendStep({ type: Ask.pointer, kind: 2, x: 0, y: 0 });
      pinch = spread();
    }
  });
  surface.addEventListener('pointermove', (event) => {
    if (!fingers.has(event.pointerId)) return;
    fingers.set(event.pointerId, at(event));
    if (pinch) {
      if (fingers.size < 2) return;
      const now = spread();
      sendMove({ type: Ask.zoom, factor: pinch.distance / now.distance, x: now.x, y: now.y });
      pinch = now;
    } else {
      sendMove({ type: Ask.pointer, kind: 1, ...at(event) });
    }
  });
  function letGo(event) {
    if (!fingers.delete(event.pointerId)) return;
    if (pinch) {
      if (fingers.size === 0) {
        pinch = null;
        sendStep({ type: Ask.settle });
      }
    } else {
      sendStep({ type: Ask.pointer, kind: 2, ...at(event) });
    }
  }
  surface.addEventListener('pointerup', letGo);
  surface.addEventListener('pointercancel', letGo);
  surface.addEventListener('wheel', (event) => {
    if (!framed()) return;
    event.preventDefault();
    const lines = event.deltaMode === WheelEvent.DOM_DELTA_PIXEL ? event.deltaY / 100 : event.deltaY / 3;
    sendMove({ type: Ask.zoom, factor: 0.9 ** -lines, ...at(event) });
    clearTimeout(gesture.settle);
    gesture.settle = setTimeout(() => sendStep({ type: Ask.settle }), 250);
  }, { passive: false });
  surface.addEventListener('keydown', (event) => {
    if (!framed() || !(event.key in frameKeys)) return;
    event.preventDefault();
    sendStep({ type: Ask.key, key: frameKeys[event.key] });
  });
  $('zoom-in').addEventListener('click', () => sendStep({ type: Ask.key, key: 4 }));
  $('zoom-out').addEventListener('click', () => sendStep({ type: Ask.key, key: 5 }));
}
