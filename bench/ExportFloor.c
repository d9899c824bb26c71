/* The floor of an export as a whole process: what any program must do to
 * write the blank puzzle, and nothing else. It creates the folder, encodes
 * the sixteen white 90 x 90 tiles and the yellow one with libjpeg at the
 * export's settings (defaults, quality 90, baseline tables) and writes them
 * with a page of the classic page's size. With --text it also opens the
 * stamp's font file and renders the four glyphs of 春夏秋冬 once with
 * FreeType, as the stamp does.
 *   export_floor [--text] OUTPUT_FOLDER */
#include <ft2build.h>
#include FT_FREETYPE_H
#include <jpeglib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

static int write_file(const char* path, const void* bytes, size_t size) {
  FILE* f = fopen(path, "wbx");
  if (!f) return 0;
  int ok = fwrite(bytes, 1, size, f) == size;
  return fclose(f) == 0 && ok;
}

static int write_tile(const char* path, const unsigned char* rgb) {
  struct jpeg_compress_struct c;
  struct jpeg_error_mgr err;
  unsigned char* out = NULL;
  unsigned long size = 0;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = c.image_height = 90;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 90, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < 90) {
    JSAMPROW row = (JSAMPROW)rgb + c.next_scanline * 270;
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  int ok = write_file(path, out, size);
  free(out);
  return ok;
}

static int render_stamp(void) {
  static const unsigned long kCodes[] = {0x6625, 0x590F, 0x79CB, 0x51AC}; /* 春夏秋冬 */
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) ||
      FT_New_Face(library, "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", 0, &face))
    return 0;
  FT_Set_Pixel_Sizes(face, 0, 173);
  for (int i = 0; i < 4; ++i) FT_Load_Char(face, kCodes[i], FT_LOAD_RENDER);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return 1;
}

int main(int argc, char** argv) {
  const int text = argc == 3 && strcmp(argv[1], "--text") == 0;
  const char* folder = argv[argc - 1];
  static unsigned char white[90 * 270], yellow[90 * 270];
  static char page[5400];
  char path[4096];
  if (mkdir(folder, 0777) != 0) return 1;
  if (text && !render_stamp()) return 1;
  memset(white, 255, sizeof white);
  for (size_t i = 0; i < sizeof yellow; i += 3) yellow[i] = yellow[i + 1] = 255, yellow[i + 2] = 0;
  for (int n = 0; n <= 16; ++n) {
    snprintf(path, sizeof path, "%s/q%d.jpg", folder, n);
    if (!write_tile(path, n == 0 ? yellow : white)) return 1;
  }
  memset(page, 'x', sizeof page);
  snprintf(path, sizeof path, "%s/q.htm", folder);
  return write_file(path, page, sizeof page) ? 0 : 1;
}
