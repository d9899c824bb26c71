// Sending: the system's share sheet with the puzzle's one file, where the
// browser offers to share files; elsewhere the button stays hidden. A file
// made too long after the press for the browser to count it waits for the
// next press.
const $ = (id) => document.getElementById(id);

export const shareable = (() => {
  try {
    return typeof navigator.share === 'function' &&
      navigator.canShare?.({ files: [new File(['<!DOCTYPE html>'], 'puzzle.htm', { type: 'text/html' })] }) === true;
  } catch {
    return false;
  }
})();

let readyToShare = null;  // the file made for the last press, if the share sheet could not open then

// The file made for an earlier press, if it waits.
export const waiting = () => readyToShare;
// The puzzle changed: a file made before is not it.
export function forget() {
  readyToShare = null;
}

export async function share(file) {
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
