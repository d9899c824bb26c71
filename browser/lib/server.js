// A small static file server on 127.0.0.1 for the exported folders and the
// maker's site. Pages go out as text/html with no charset, as a plain web
// server sends them. It keeps what it sent (`served`: address and bytes),
// whoever asked, the page or its service worker.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import path from 'node:path';

const types = {
  '.htm': 'text/html', '.html': 'text/html', '.jpg': 'image/jpeg', '.png': 'image/png', '.js': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json', '.ttf': 'font/ttf',
  '.txt': 'text/plain; charset=utf-8',
};

// `slow` names paths the server answers only after so many milliseconds,
// as a slow link would.
export async function serve(root, { slow = {} } = {}) {
  const served = [];
  const server = createServer(async (request, response) => {
    try {
      const pathname = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
      if (slow[pathname]) await new Promise((resolve) => setTimeout(resolve, slow[pathname]));
      // A folder's address serves its index.html, as static servers do.
      const file = path.resolve(root, '.' + pathname + (pathname.endsWith('/') ? 'index.html' : ''));
      if (!file.startsWith(path.resolve(root) + path.sep)) throw new Error('outside');
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream' });
      response.end(body);
      served.push({ path: pathname, bytes: body.length });
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    served,
    url: (relative) => `http://127.0.0.1:${port}/` + relative.split(path.sep).map(encodeURIComponent).join('/'),
    // Ends at once: connections a browser keeps open are cut.
    close: () => new Promise((resolve) => { server.close(resolve); server.closeAllConnections(); }),
  };
}
