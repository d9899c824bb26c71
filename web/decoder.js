// Decodes one picture for the maker's page, in a worker of its own: the
// page ends the worker once the raster is back, or when the picture takes
// longer than the page's deadline, or when the user chooses another picture
// or stops the load. The core is an instance of its own, within the
// module's memory limit, so nothing a picture does reaches the session. The
// file comes as the page's File: its size is checked before a byte is read,
// and it is read once, straight into the core's memory. What the canvas
// shows of the picture first is made in the decoding pass: the view
// itself, sent ahead of the picture (a large one takes a while to copy),
// then the rest with the picture.
import { instantiate } from './maker/core.js';

onmessage = async (event) => {
  const { module, file } = event.data;
  const core = await instantiate(module);
  const c = core.raw;
  const pn = core.place(new TextEncoder().encode(file.name));
  let reply;
  try {
    reply = await (async () => {
      const refusal = core.text(c._tess_file_refusal(pn, file.size));
      if (refusal) return { message: refusal };
      const at = c._tess_file_buffer(file.size);
      let filled = 0;
      try {
        const reader = file.stream().getReader();
        for (;;) {
          const { done, value } = await reader.read();
          if (done) break;
          const take = Math.min(value.length, file.size - filled);
          core.heap.set(value.subarray(0, take), at + filled);  // (the heap anew: memory may have grown)
          filled += take;
        }
      } catch {
        return { message: core.text(c._tess_unreadable(pn)) };
      }
      if (!c._tess_decode(pn, filled)) return { message: core.text(c._tess_decode_message()) };
      const width = c._tess_decoded_width(), height = c._tess_decoded_height();
      // What the canvas will show of it, for the page to show at once,
      // while the picture itself is copied out and on its way.
      const side = c._tess_canvas_side();
      const lookAt = c._tess_first_look();
      if (lookAt) {
        const look = core.bytes(lookAt, side * side * 4).buffer;
        postMessage({ look, side }, [look]);
      }
      const slice = (p, w, h) => (p ? core.bytes(p, w * h * 3).buffer : new ArrayBuffer(0));
      const pixels = slice(c._tess_decoded_pixels(), width, height);
      const factor = c._tess_overview_factor();
      const overview = factor > 1 ? {
        factor, width: Math.floor(width / factor), height: Math.floor(height / factor),
        pixels: slice(c._tess_overview_pixels(), Math.floor(width / factor), Math.floor(height / factor)),
      } : null;
      // What the canvas shows of it first, made in the same pass: the
      // centred square at the canvas's side, and the small copy a framing
      // gesture previews from.
      const render = c._tess_made_render() ? {
        square: [0, 1, 2].map((part) => c._tess_made_square(part)),
        pixels: slice(c._tess_made_render(), side, side),
      } : null;
      const pw = c._tess_made_preview_width(), ph = c._tess_made_preview_height();
      const preview = pw ? { width: pw, height: ph, pixels: slice(c._tess_made_preview(), pw, ph) } : null;
      return { width, height, pixels, overview, render, preview };
    })();
  } catch (error) {
    // The module's memory ran out, or the core stopped.
    reply = { failed: String(error?.message ?? error) };
  }
  postMessage(reply, reply.pixels ? [reply.pixels, ...[reply.overview, reply.render, reply.preview].filter(Boolean).map((r) => r.pixels)] : []);
};
