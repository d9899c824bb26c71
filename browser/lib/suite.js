// What a test file plays against: puzzles exported into a scratch folder,
// a server on 127.0.0.1 for that folder, and the browser. `url(relative, via)`
// addresses a page in the folder from file:// or over http; close() ends
// it all and removes the folder.
import { rmSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { launch } from './browser.js';
import { workFolder } from './export.js';
import { serve } from './server.js';

export async function startSuite(exportAll) {
  const work = workFolder();
  exportAll(work);
  const server = await serve(work);
  const browser = await launch();
  return {
    work,
    browser,
    url: (relative, via) => (via === 'http' ? server.url(relative) : pathToFileURL(path.join(work, relative)).href),
    close: async () => {
      await browser.close();
      await server.close();
      rmSync(work, { recursive: true, force: true });
    },
  };
}
