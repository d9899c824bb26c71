// The text field: every change stamps the canvas, as in the window; an
// input method's composition counts once it is committed. Pasted or dropped
// text keeps its first line, without control characters, as the window's
// field does: the core's rule, asked through the session. A line under the
// field says what is stamped.
import { Ask, Tell } from './messages.js';

const $ = (id) => document.getElementById(id);

export function typeText(session) {
  const text = $('text');
  text.addEventListener('input', (event) => {
    if (!event.isComposing) session.send({ type: Ask.text, value: text.value });
  });
  text.addEventListener('compositionend', () => session.send({ type: Ask.text, value: text.value }));
  let edits = 0;  // the field's pasted edits: only the last one's answer counts
  function insertFirstLine(event, data) {
    const pasted = data?.getData('text/plain');
    if (pasted === undefined || pasted === '') return;
    event.preventDefault();
    text.focus();
    const before = text.value;
    const after = before.slice(0, text.selectionStart) + pasted + before.slice(text.selectionEnd);
    session.send({ type: Ask.keepLine, id: ++edits, before, after });
  }
  session.on(Tell.kept, (m) => {
    if (m.id !== edits) return;  // typed over meanwhile
    text.value = m.text;
    text.setSelectionRange(m.cursor, m.cursor);
    text.dispatchEvent(new Event('input', { bubbles: true }));
  });
  text.addEventListener('paste', (event) => insertFirstLine(event, event.clipboardData));
  text.addEventListener('drop', (event) => insertFirstLine(event, event.dataTransfer));
  session.on(Tell.stamped, (m) => {
    $('stamped').textContent = m.notes || '全角 4 文字・半角 8 文字まで';
    $('stamped').classList.toggle('beyond', m.notes !== '');
  });
}
