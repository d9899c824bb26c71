// Decodes one picture for the maker's page, in a worker of its own: the
// page ends the worker once the raster is back, or when the picture takes
// longer than the page's deadline, or when the user chooses another picture
// or stops the load. The core is an instance of its own, within the
// module's memory limit, so nothing a picture does reaches the session.
'use strict';
importScripts('tessarine-core.js');

onmessage = async (event) => {
  const { module, name, bytes } = event.data;
  const core = await createTessarine({
    instantiateWasm(imports, done) {
      WebAssembly.instantiate(module, imports).then((i) => done(i));
      return {};
    },
  });
  const put = (data) => {
    const p = core._tess_alloc(data.length + 1);
    core.HEAPU8.set(data, p);
    core.HEAPU8[p + data.length] = 0;
    return p;
  };
  let reply;
  try {
    const file = new Uint8Array(bytes), named = new TextEncoder().encode(name);
    const pf = put(file), pn = put(named);
    const ok = core._tess_decode(pn, pf, file.length);
    core._tess_free(pf);
    core._tess_free(pn);
    if (ok) {
      const width = core._tess_decoded_width(), height = core._tess_decoded_height();
      const at = core._tess_decoded_pixels();
      const pixels = at ? core.HEAPU8.slice(at, at + width * height * 3).buffer : new ArrayBuffer(0);
      reply = { width, height, pixels };
    } else {
      reply = { message: core.UTF8ToString(core._tess_decode_message()) };
    }
  } catch (error) {
    // The module's memory ran out, or the core stopped.
    reply = { failed: String(error?.message ?? error) };
  }
  postMessage(reply, reply.pixels ? [reply.pixels] : []);
};
