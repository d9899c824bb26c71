/* The floor of a PNG load: libpng's own simplified reader turning the file
 * into one RGB raster in memory, nothing else.
 *   png_floor FILE */
#include <png.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, argv[1])) return 1;
  image.format = PNG_FORMAT_RGB;
  png_bytep raster = malloc(PNG_IMAGE_SIZE(image));
  if (!raster || !png_image_finish_read(&image, NULL, raster, 0, NULL)) return 1;
  free(raster);
  return 0;
}
