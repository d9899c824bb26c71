/*
 * Holds the one application object and the route from event handlers to the user interface.
 * Dispatch runs a handler and turns its exceptions into an error box, except EAbort, which ends it
 * silently; Post does the same later through the interface. Waiting, posting and the busy cursor
 * also work with no interface attached, but showing an error needs one.
 */
#include "platform/controls/TApplication.h"

#include <new>
#include <stdexcept>

#include "platform/controls/UserInterface.h"
#include "platform/graphics/PictureDecoding.h"
#include "platform/sysutils/Exceptions.h"
#include "platform/sysutils/PathPieces.h"

TApplication& Application() {
  static TApplication application;
  return application;
}

UserInterface& TApplication::UI() {
  if (!ui_) throw std::logic_error("no user interface attached to the application");
  return *ui_;
}

bool TApplication::WaitForDecoding(DecodeJob& job) {
  if (!ui_) return job.Wait(-1);
  if (ui_->WaitFor([&](int milliseconds) { return job.Wait(milliseconds); })) return true;
  // The interface gave up before the job was over, so the job is stopped before the caller hears
  // false.
  job.Abandon();
  return false;
}

void TApplication::Dispatch(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const EAbort&) {
    // stopped by the user: nothing to say
  } catch (...) {
    ShowException(MessageOfCurrentException());
  }
}

void TApplication::Post(std::function<void()> handler) {
  // The closure owns the handler, which may run after Post has returned.
  auto run = [this, handler = std::move(handler)] { Dispatch(handler); };
  if (ui_)
    ui_->Post(run);
  else
    run();
}

void TApplication::ShowException(const AnsiString& message) { UI().ShowErrorBox(Title, ErrorBoxText(message)); }

AnsiString TApplication::TitleFromExeName(const std::string& exe_path) {
  std::string name = ExtractFileName(exe_path);
  name = name.substr(0, name.find('.'));
  AnsiString title = Utf8ToAnsi(name);
  for (size_t i = 1; i < title.size(); ++i)
    if (title[i] >= 'A' && title[i] <= 'Z') title[i] = static_cast<char>(title[i] - 'A' + 'a');
  return title;
}

AnsiString TApplication::ErrorBoxText(const AnsiString& message) {
  size_t last = 0;
  // Steps by whole characters to find the last one's first byte. "Failed" gets a full stop;
  // "Done." and "Stop!" stay, as "." and "!" are not greater than ".".
  for (size_t pos = 0; pos < message.size(); pos += Cp932CharLength(message, pos)) last = pos;
  if (!message.empty() && static_cast<unsigned char>(message[last]) > '.') return message + ".";
  return message;
}

TBusyCursor::TBusyCursor() {
  if (Application().HasUserInterface()) Application().UI().SetBusy(true);
}

TBusyCursor::~TBusyCursor() {
  // The check matters here too: UI() throws without an interface, and a throw from a destructor
  // ends the program.
  if (Application().HasUserInterface()) Application().UI().SetBusy(false);
}
