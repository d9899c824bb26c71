/*
 * Serves a decoding child before anything else, then installs the waiter for decode jobs. The
 * application is looked up at each wait, so its user interface may be set later.
 */
#include "platform/controls/Platform.h"

#include "platform/controls/TApplication.h"
#include "platform/controls/UserInterface.h"

void StartProgram(int argc, char** argv) {
  ServeAsDecodingChild(argc, argv);
  SetDecodeWaiter([](DecodeJob& job) {
    TApplication& application = Application();
    if (!application.HasUserInterface()) return job.Wait(-1);
    if (application.UI().WaitFor([&](int milliseconds) { return job.Wait(milliseconds); })) return true;
    // The interface stopped waiting before the job was done, so the job is given up.
    job.Abandon();
    return false;
  });
}
