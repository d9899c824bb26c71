#pragma once
// Program start on the window toolkit, with no toolkit type in sight: reads
// the screen's resolution, creates the main window through `create_form`
// (given the window font's text height) and runs the event loop until the
// main window is closed.
#include <functional>
#include <memory>

#include "platform/controls/TForm.h"

using FormFactory = std::function<std::unique_ptr<TForm>(int text_height)>;

int RunApplication(int argc, char** argv, const FormFactory& create_form);
