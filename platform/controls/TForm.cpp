#include "platform/controls/TForm.h"

#include "platform/controls/TApplication.h"
#include "platform/controls/UserInterface.h"

void TForm::DoShow() {
  if (OnShow) Application().Dispatch(OnShow);
}

void TForm::Close() {
  closed_ = true;
  Application().UI().CloseForm(*this);
}
