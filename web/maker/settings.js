// The puzzle settings, remembered in this browser once chosen; the sender's
// message only while the page is open (a word for one friend is not for the
// next), counted as the core cuts it (200 characters as people see them),
// what is beyond them taken from the field. Until a choice is made, a phone
// (a touch screen, a narrow window) makes the puzzle to send: the modern
// page as one file; a computer the classic.
import { Ask, Tell } from './messages.js';

const $ = (id) => document.getElementById(id);
const kept = 'tessarine.puzzle';

export function chooseSettings(session) {
  function changed(event) {
    const modern = $('page').value === 'modern';
    for (const id of ['grid', 'numbers', 'single', 'sender-message']) $(id).disabled = !modern;
    const puzzle = {
      page: $('page').value, grid: Number($('grid').value), numbers: $('numbers').checked, singleFile: $('single').checked,
    };
    if (event && event.target.id !== 'sender-message') localStorage.setItem(kept, JSON.stringify(puzzle));
    session.send({ type: Ask.puzzle, ...puzzle, message: $('sender-message').value });
  }
  try {
    const saved = JSON.parse(localStorage.getItem(kept) ?? 'null');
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
  for (const id of ['page', 'grid', 'numbers', 'single']) $(id).addEventListener('change', changed);

  const message = $('sender-message');
  let edits = 0;  // only the last edit's answer counts
  const keep = () => session.send({ type: Ask.keepMessage, id: ++edits, value: message.value });
  message.addEventListener('input', (event) => {
    if (!event.isComposing) keep();
    changed(event);
  });
  message.addEventListener('compositionend', keep);
  session.on(Tell.keptMessage, (m) => {
    if (m.id !== edits) return;  // typed over meanwhile
    if (m.text !== message.value) {
      const cursor = Math.min(message.selectionEnd, m.text.length);
      message.value = m.text;
      message.setSelectionRange(cursor, cursor);
      changed();
    }
    $('message-count').textContent = `200 文字まで（あと ${200 - m.count} 文字）`;
  });
  changed();
}
