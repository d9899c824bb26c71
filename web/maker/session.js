// The page's side of the session's worker (worker.js): requests sent, the
// worker's replies handed to whoever listens for their type, and the count
// of requests not yet done on the page (body[data-pending]) for whoever
// waits for the maker to settle (the browser tests). Every request but a
// save or a play changes the puzzle (onChange).
import { Ask, Tell } from './messages.js';

export class Session {
  constructor() {
    this.worker = new Worker('worker.js', { type: 'module' });
    this.pending = 0;
    this.listeners = new Map();
    this.onChange = () => {};
    this.worker.onmessage = (event) => {
      const reply = event.data;
      if (reply.type === Tell.busy && !reply.value) this.settled();
      for (const listener of this.listeners.get(reply.type) ?? []) listener(reply);
    };
  }

  // Calls `listener(reply)` for every reply of `type`.
  on(type, listener) {
    if (!this.listeners.has(type)) this.listeners.set(type, []);
    this.listeners.get(type).push(listener);
  }

  send(request, transfer = []) {
    if (![Ask.play, Ask.export].includes(request.type)) this.onChange();
    this.begun();
    this.worker.postMessage(request, transfer);
  }

  // The compiled core, handed over once.
  give(module) {
    this.worker.postMessage({ type: Ask.module, module });
  }

  // Work under way on the page's side too (a picture being read).
  begun() {
    document.body.dataset.pending = String(++this.pending);
  }
  settled() {
    document.body.dataset.pending = String(--this.pending);
  }
}
