// PNG files written byte by byte, for tests of what a reader does with
// sizes and damage that no image library would write: a file of 16385 x
// 16385 pixels that is a few hundred kilobytes, a header that promises more
// rows than the file holds, a file that ends after its header.
#ifndef KNOB_TEST_PNG_H
#define KNOB_TEST_PNG_H

#include <wx/mstream.h>
#include <wx/zstream.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test_png {

inline std::uint32_t Crc(const std::string& bytes) {
  std::uint32_t c = 0xffffffffu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return c ^ 0xffffffffu;
}

inline std::string Be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
          static_cast<char>(v >> 8), static_cast<char>(v)};
}

inline std::string Chunk(const char* type, const std::string& data) {
  const std::string body = std::string(type, 4) + data;
  return Be32(static_cast<std::uint32_t>(data.size())) + body + Be32(Crc(body));
}

// A grey PNG of one bit per pixel whose header says `width` x `height`,
// with `rows` rows of black pixels in its data (fewer than the header's
// height make a header that lies); with `header_only` the file ends after
// the header.
inline std::string Png(std::uint32_t width, std::uint32_t height,
                       std::uint32_t rows, bool header_only = false) {
  std::string file("\x89PNG\r\n\x1a\n", 8);
  // Width, height, bit depth 1, colour type 0 (grey), deflate, filter 0,
  // no interlace.
  file +=
      Chunk("IHDR", Be32(width) + Be32(height) + std::string("\1\0\0\0\0", 5));
  if (header_only) return file;
  wxMemoryOutputStream packed;
  {
    wxZlibOutputStream zlib(packed, -1, wxZLIB_ZLIB);
    // Each row: filter type 0, then the pixels, all 0.
    const std::vector<char> row(1 + (width + 7) / 8, 0);
    for (std::uint32_t r = 0; r < rows; ++r) zlib.Write(row.data(), row.size());
    zlib.Close();
  }
  std::string data(packed.GetSize(), '\0');
  packed.CopyTo(&data[0], data.size());
  file += Chunk("IDAT", data);
  file += Chunk("IEND", "");
  return file;
}

}  // namespace test_png

#endif  // KNOB_TEST_PNG_H
