/*
 * Runs an entry's handler through the dispatcher, provided the entry is enabled and has one.
 */
#include "platform/controls/TMenu.h"

#include "platform/controls/TApplication.h"

void TMenuItem::Click() {
  if (Enabled && OnClick) Application().Dispatch(OnClick);
}
