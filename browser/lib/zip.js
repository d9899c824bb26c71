// Reads a zip archive of stored entries (as the maker writes them) as a
// strict unzipper would: every entry's local header and central-directory
// record must agree (signature, method, CRC-32, sizes, name), its bytes
// must match the CRC-32, and its stored date and time must be a real
// moment. Returns the entries' names, bytes and modification times, in
// order.
import { crc32 } from 'node:zlib';

// A DOS date and time as a local Date; throws on a field out of range.
function dosMoment(date, time, name) {
  const year = 1980 + (date >> 9), month = (date >> 5) & 15, day = date & 31;
  const hour = time >> 11, minute = (time >> 5) & 63, second = (time & 31) * 2;
  const moment = new Date(year, month - 1, day, hour, minute, second);
  if (month < 1 || month > 12 || day < 1 || moment.getDate() !== day || hour > 23 || minute > 59 || second > 59) {
    throw new Error(`${name}: stored date ${year}-${month}-${day} ${hour}:${minute}:${second} is no moment`);
  }
  return moment;
}

export function readZip(buffer) {
  const view = new DataView(buffer.buffer, buffer.byteOffset, buffer.byteLength);
  let end = buffer.length - 22;
  while (end >= 0 && view.getUint32(end, true) !== 0x06054b50) end--;
  if (end < 0) throw new Error('no end of central directory');
  const count = view.getUint16(end + 10, true);
  let at = view.getUint32(end + 16, true);
  const entries = [];
  for (let i = 0; i < count; i++) {
    if (view.getUint32(at, true) !== 0x02014b50) throw new Error('bad central directory');
    const method = view.getUint16(at + 10, true);
    const time = view.getUint16(at + 12, true), date = view.getUint16(at + 14, true);
    const crc = view.getUint32(at + 16, true);
    const compressed = view.getUint32(at + 20, true), size = view.getUint32(at + 24, true);
    const nameLength = view.getUint16(at + 28, true);
    const extra = view.getUint16(at + 30, true), comment = view.getUint16(at + 32, true);
    const offset = view.getUint32(at + 42, true);
    const name = buffer.subarray(at + 46, at + 46 + nameLength).toString('utf8');
    if (method !== 0 || compressed !== size) throw new Error(`${name}: compressed`);

    if (view.getUint32(offset, true) !== 0x04034b50) throw new Error(`${name}: no local header at ${offset}`);
    const local = {
      method: view.getUint16(offset + 8, true),
      time: view.getUint16(offset + 10, true),
      date: view.getUint16(offset + 12, true),
      crc: view.getUint32(offset + 14, true),
      compressed: view.getUint32(offset + 18, true),
      size: view.getUint32(offset + 22, true),
      name: buffer.subarray(offset + 30, offset + 30 + view.getUint16(offset + 26, true)).toString('utf8'),
    };
    const central = { method, time, date, crc, compressed, size, name };
    for (const field of Object.keys(central)) {
      if (local[field] !== central[field]) {
        throw new Error(`${name}: local ${field} ${local[field]}, central directory ${central[field]}`);
      }
    }
    const start = offset + 30 + view.getUint16(offset + 26, true) + view.getUint16(offset + 28, true);
    const bytes = buffer.subarray(start, start + size);
    if (bytes.length !== size) throw new Error(`${name}: cut short`);
    if (crc32(bytes) >>> 0 !== crc) throw new Error(`${name}: CRC mismatch`);
    entries.push({ name, bytes, modified: dosMoment(date, time, name) });
    at += 46 + nameLength + extra + comment;
  }
  return entries;
}
