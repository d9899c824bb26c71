// Decodes one picture for the maker's page, in a worker of its own: the
// page ends the worker once the raster is back, or when the picture takes
// longer than the page's deadline, or when the user chooses another picture
// or stops the load. The core is an instance of its own, within the
// module's memory limit, so nothing a picture does reaches the session. The
// file comes as the page's File: its size is checked before a byte is read,
// and it is read once, straight into the core's memory.
'use strict';
importScripts('tessarine-core.js');

onmessage = async (event) => {
  const { module, file } = event.data;
  const core = await createTessarine({
    instantiateWasm(imports, done) {
      WebAssembly.instantiate(module, imports).then((i) => done(i));
      return {};
    },
  });
  const named = new TextEncoder().encode(file.name);
  const pn = core._tess_alloc(named.length + 1);
  core.HEAPU8.set(named, pn);
  core.HEAPU8[pn + named.length] = 0;
  let reply;
  try {
    const refusal = core.UTF8ToString(core._tess_file_refusal(pn, file.size));
    if (refusal) {
      reply = { message: refusal };
    } else {
      const at = core._tess_file_buffer(file.size);
      let filled = 0;
      try {
        const reader = file.stream().getReader();
        for (;;) {
          const { done, value } = await reader.read();
          if (done) break;
          const take = Math.min(value.length, file.size - filled);
          core.HEAPU8.set(value.subarray(0, take), at + filled);  // (HEAPU8 anew: memory may have grown)
          filled += take;
        }
      } catch {
        reply = { message: core.UTF8ToString(core._tess_unreadable(pn)) };
      }
      if (!reply && core._tess_decode(pn, filled)) {
        const width = core._tess_decoded_width(), height = core._tess_decoded_height();
        const slice = (p, w, h) => (p ? core.HEAPU8.slice(p, p + w * h * 3).buffer : new ArrayBuffer(0));
        const pixels = slice(core._tess_decoded_pixels(), width, height);
        const factor = core._tess_overview_factor();
        const overview = factor > 1 ? {
          factor, width: Math.floor(width / factor), height: Math.floor(height / factor),
          pixels: slice(core._tess_overview_pixels(), Math.floor(width / factor), Math.floor(height / factor)),
        } : null;
        reply = { width, height, pixels, overview };
      } else if (!reply) {
        reply = { message: core.UTF8ToString(core._tess_decode_message()) };
      }
    }
  } catch (error) {
    // The module's memory ran out, or the core stopped.
    reply = { failed: String(error?.message ?? error) };
  }
  postMessage(reply, reply.pixels ? [reply.pixels, ...(reply.overview ? [reply.overview.pixels] : [])] : []);
};
