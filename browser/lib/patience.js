// How long a test waits for something before it calls it failed: a helper
// program (an X server, a window manager, a WebDriver), a browser, or the
// page under test. Long enough that only a hang reaches it on a machine
// however busy; shorter than a test's own limit (the runner's, 15 minutes),
// so that the failure is said with what was seen; the lane's cap bounds the
// whole run. In milliseconds.
export const patience = Number(process.env.TESSARINE_PATIENCE ?? 600) * 1000;
