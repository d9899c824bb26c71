// Writes puzzle folders with the command-line exporter.
import { execFileSync } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const exporter = process.env.TESSARINE_EXPORT ?? path.join(root, 'build/tessarine-export');
export const fixtures = path.join(root, 'tests/fixtures');
export const site = process.env.TESSARINE_SITE ?? path.join(root, 'build-web');

export function workFolder() {
  return mkdtempSync(path.join(tmpdir(), 'tessarine-browser-'));
}

// Exports a puzzle named `name` into `folder`, with TEXT typed (none when
// null) and more options for the exporter if given; returns the export
// folder.
export function exportPuzzle(folder, name, text = '春夏秋冬', options = []) {
  const typed = text === null ? [] : ['--text', text];
  execFileSync(exporter, [...options, ...typed, path.join(folder, `${name}.htm`)], { stdio: 'pipe' });
  return path.join(folder, name);
}
