/*
 * Hands each dialog to the application's user interface, so callers work the same with a window or
 * without one.
 */
#include "platform/controls/Dialogs.h"

#include "platform/controls/TApplication.h"
#include "platform/controls/UserInterface.h"

bool TSaveDialog::Execute() { return Application().UI().ExecuteSaveDialog(*this); }

bool TOpenDialog::Execute() { return Application().UI().ExecuteOpenDialog(*this); }

void ShowMessage(const AnsiString& text) { Application().UI().ShowMessage(Application().Title, text); }
