#pragma once
// Program start on the window toolkit, with no toolkit type in sight: reads
// the screen's resolution, creates the main window through `create_form`
// (given the platform's services with the toolkit's own settings store, and
// the window font's text height) and runs the event loop until the main
// window is closed. One realisation per toolkit (platform/qt,
// platform/win32), chosen by CMake.
#include <functional>
#include <memory>

#include "platform/controls/TForm.h"
#include "platform/graphics/Env.h"

using FormFactory = std::function<std::unique_ptr<TForm>(const Env& env, int text_height)>;

int RunApplication(const Env& env, int argc, char** argv, const FormFactory& create_form);
