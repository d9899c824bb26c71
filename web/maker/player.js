// The puzzle just made, played in a window over the maker: the one file
// straight from its bytes, or a folder's puzzle (the classic page, or the
// modern page as a folder) from the service worker, which serves its files
// under played/ as a web server would.
const $ = (id) => document.getElementById(id);
const player = $('player'), played = $('played');

function show(src) {
  if (played.src.startsWith('blob:')) URL.revokeObjectURL(played.src);
  played.src = src;
  player.showModal();
  played.focus();
}

export function play(name, bytes) {
  show(URL.createObjectURL(new Blob([bytes], { type: 'text/html' })));
}

export async function playFolder(files) {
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
  const page = files.find((f) => f.name.endsWith('.htm')).name;
  show(`played/${id}/${page.split('/').map(encodeURIComponent).join('/')}`);
}

player.addEventListener('close', () => {
  if (played.src.startsWith('blob:')) URL.revokeObjectURL(played.src);
  played.removeAttribute('src');
});
$('close-player').addEventListener('click', () => player.close());
