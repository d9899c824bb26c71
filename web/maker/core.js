// The core (the C++ compiled to WebAssembly) as both workers use it: an
// instance made from the module the page compiled once, and bytes and
// strings in and out of its memory.
import createTessarine from '../tessarine-core.js';

export async function instantiate(module) {
  const raw = await createTessarine({
    instantiateWasm(imports, done) {
      WebAssembly.instantiate(module, imports).then((instance) => done(instance));
      return {};
    },
  });
  return new Core(raw);
}

class Core {
  constructor(raw) {
    this.raw = raw;
  }

  // The memory as it is now (it may grow with any call).
  get heap() {
    return this.raw.HEAPU8;
  }

  // A zero-ended copy of `bytes` in the core's memory, for good (in an
  // instance that is dropped after one use); its pointer.
  place(bytes) {
    const p = this.raw._tess_alloc(bytes.length + 1);
    this.heap.set(bytes, p);
    this.heap[p + bytes.length] = 0;
    return p;
  }

  // Runs fn(pointer, length) with `bytes` in the core's memory, zero-ended,
  // for the call only.
  withBytes(bytes, fn) {
    const p = this.place(bytes);
    try {
      return fn(p, bytes.length);
    } finally {
      this.raw._tess_free(p);
    }
  }

  // The same with a string as UTF-8.
  withText(text, fn) {
    return this.withBytes(new TextEncoder().encode(text), fn);
  }

  // The same with a string as UTF-16 code units (little-endian), as the
  // page's strings hold it: fn(pointer, units).
  withUtf16(text, fn) {
    const bytes = new Uint8Array(text.length * 2);
    for (let i = 0; i < text.length; i++) {
      const c = text.charCodeAt(i);
      bytes[2 * i] = c & 0xff;
      bytes[2 * i + 1] = c >> 8;
    }
    return this.withBytes(bytes, (p) => fn(p, text.length));
  }

  // The zero-ended UTF-8 string at `pointer`.
  text(pointer) {
    return this.raw.UTF8ToString(pointer);
  }

  // `units` UTF-16 code units at `pointer`.
  utf16(pointer, units) {
    let text = '';
    for (let i = 0; i < units; i++) text += String.fromCharCode(this.heap[pointer + 2 * i] | (this.heap[pointer + 2 * i + 1] << 8));
    return text;
  }

  // A copy of `length` bytes at `pointer`, its own buffer to hand over.
  bytes(pointer, length) {
    return this.heap.slice(pointer, pointer + length);
  }
}
