#pragma once
// The maker in the browser: the main window's logic without a window, run
// as the command-line exporter runs it, the page being its user interface.
// The page hands over what the user does; the session answers with the
// canvas as the window shows it, the messages the window would show, and
// the puzzle as a zip of the folder the export writes.
//
// Pictures are decoded apart (DecodePicture below), in an instance of the
// module of their own that the page drops afterwards, so that the memory a
// large picture takes to decode is given back; the session takes the
// decoded raster.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/graphics/TBitmap.h"
#include "platform/sysutils/Cp932.h"

class TForm1;
class HeadlessInterface;

class WebSession {
 public:
  // The window-shown step: the blank canvas. The fonts must be there.
  WebSession();
  ~WebSession();

  void SetText(const std::string& utf8);
  void Fit();
  void Clear();
  void SetPuzzle(bool modern, int grid, bool numbers);
  // A raster of `width` x `height` to fill (nullptr for no pixels, and with
  // a message when the program cannot hold one that large); UsePicture then
  // makes it the canvas as a load does.
  std::uint8_t* PictureBuffer(int width, int height);
  void UsePicture();
  // Exports as the save dialog answered `name` would: true with the zip
  // ready, false when the export was refused or failed (see Messages).
  bool Export(const std::string& name, std::uint16_t dos_date, std::uint16_t dos_time);
  const std::string& Zip() const { return zip_; }
  const std::string& ZipName() const { return zip_name_; }

  // The canvas as the window shows it: 360 x 360 RGBA, stretched with whole
  // pixels; the panel's face where there is no picture.
  const std::uint8_t* View();
  // Whether the canvas holds a loaded picture, which can be fitted.
  bool HasPicture() const;
  // The messages shown since the last call, UTF-8, one a line.
  std::string TakeMessages();

 private:
  std::unique_ptr<HeadlessInterface> ui_;
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<TBitmap> pending_;
  std::string zip_, zip_name_;
  std::uint8_t view_[360 * 360 * 4];
};

// Decodes a picture file named `name` (its extension says its kind) as the
// load button does: the raster, or nullptr with the message the window
// would show in `message` (UTF-8).
std::unique_ptr<TBitmap> DecodePictureFile(const std::string& name, std::string bytes, std::string* message);
