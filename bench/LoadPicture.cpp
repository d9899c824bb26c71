// Loads one picture file as the load button does (TPicture::LoadFromFile):
// the process the load benchmark measures, nothing else in it.
//   load_picture FILE
#include "platform/controls/Platform.h"
#include "platform/graphics/PictureDecoding.h"
#include "platform/graphics/TPicture.h"
#include "platform/sysutils/Exceptions.h"

int main(int argc, char** argv) {
  const Env& env = StartProgram(argc, argv);
  if (argc != 2) return 2;
  try {
    TPicture picture;
    picture.LoadFromFile(env.Pictures(), env.Files(), argv[1]);
    return picture.Bitmap() && !picture.Bitmap()->Empty() ? 0 : 1;
  } catch (const Exception&) {
    return 1;
  }
}
