// The messages between the maker's page and its session's worker, each
// named once for both sides: what the page asks (Ask) and what the worker
// tells (Tell), as the `type` of a message.
export const Ask = Object.freeze({
  module: 'module',             // {module}: the core, compiled once
  text: 'text',                 // {value}: the text field's text, to stamp
  keepLine: 'keep-line',        // {id, before, after}: a pasted edit of the text field
  keepMessage: 'keep-message',  // {id, value}: the sender's message as typed
  picture: 'picture',           // {width, height, pixels, overview}: a decoded picture
  tooSlow: 'too-slow',          // a picture's decoding passed its deadline
  failed: 'failed',             // {reason}: a decoding worker stopped
  fit: 'fit',
  pointer: 'pointer',           // {kind, x, y}: pressed (0), moved (1), let go (2)
  zoom: 'zoom',                 // {factor, x, y}: a quick zoom
  settle: 'settle',             // the zooms over: shown exactly
  key: 'key',                   // {key}: a key that moves or zooms the frame
  clear: 'clear',
  puzzle: 'puzzle',             // {page, grid, numbers, singleFile, message}
  export: 'export',             // {name, seed, purpose}: to save ('download') or send ('share')
  play: 'play',                 // {name, seed}
});

export const Tell = Object.freeze({
  ready: 'ready',               // {accept}: the core is up; the picture kinds it reads
  view: 'view',                 // {side, pixels, hasPicture, frame, blank}: the canvas
  message: 'message',           // {text}: what the window would say
  busy: 'busy',                 // {value}: at work, or done with a request
  download: 'download',         // {name, bytes}: to save
  share: 'share',               // {name, bytes}: to send
  play: 'play',                 // {name, bytes}: the one file, to play
  playFolder: 'play-folder',    // {files}: a folder's files, to play
  kept: 'kept',                 // {id, text, cursor}: the text field's edit as its rule keeps it
  keptMessage: 'kept-message',  // {id, text, count}: the sender's message as kept, its characters
  stamped: 'stamped',           // {notes}: what of the text is not stamped as typed, in words; '' for all
});
