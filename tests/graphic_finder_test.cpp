// The graphics found beside a document or a page, as every output looks
// them up: the last part of the DOS name, in any capitals, regular files
// only; and the type of what is taken in, from the file's bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "file_signature.h"
#include "graphic_finder.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using xyw::host::findGraphic;
using xyw::host::GraphicFile;
using xyw::host::graphicFileName;
using xyw::host::imageMimeType;
using xyw::host::kLargestGraphic;
using xyw::host::readGraphic;

const std::string kPng("\x89PNG\r\n\x1a\n rest", 13);
// "BM", the file's size, two reserved words, the pixels' offset, a header
// of 40 bytes.
const std::string kBmp =
    std::string("BM\x46\0\0\0\0\0\0\0\x36\0\0\0\x28", 15) + std::string(11, '\0');
// A PCX header: 0x0A, version 5, encoding 1, 8 bits a pixel, and the rest.
const std::string kPcx = std::string("\x0a\x05\x01\x08", 4) + std::string(124, '\0');

struct Folder : xyw::test::ScratchFolder {
  Folder() : ScratchFolder("xyw-graphics-") {}
};

TEST(GraphicFileName, TakesTheLastPartOfADosPath) {
  const struct {
    const char *name, *file;
  } cases[] = {
      {"PICTURE.PNG", "PICTURE.PNG"},
      {"C:\\ART\\CHART.PCX", "CHART.PCX"},
      {"C:CHART.PCX", "CHART.PCX"},
      {"../../etc/passwd", "passwd"},
      {"http:x.png", "x.png"},
      {"", ""},
      {"C:\\ART\\", ""},
      {".hidden", ""},
      {"..", ""},
      {"ART\\.", ""},
      {"bad\x01name.png", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(graphicFileName(c.name), c.file) << c.name;
  EXPECT_EQ(graphicFileName(std::string(255, 'a')), std::string(255, 'a'));
  EXPECT_EQ(graphicFileName(std::string(256, 'a')), "");
}

TEST(ImageMimeType, ComesFromTheFirstBytes) {
  const struct {
    std::string head;
    const char *type; // null: none
  } cases[] = {
      {kPng, "image/png"},
      {"\xff\xd8\xff\xe0", "image/jpeg"},
      {"GIF87a...", "image/gif"},
      {"GIF89a...", "image/gif"},
      {kBmp, "image/bmp"},
      {std::string("II*\0", 4), "image/tiff"},
      {std::string("MM\0*", 4), "image/tiff"},
      {kPcx, "image/x-pcx"},
      {"\x89PNG", nullptr},          // cut short
      {"BM and some text", nullptr}, // no BMP header
      {kPcx.substr(0, 4), nullptr},  // no whole PCX header
      {"MZ\x90", nullptr},           // a program
      {"plain text", nullptr},
      {"", nullptr},
  };
  for (const auto &c : cases) {
    const char *type = imageMimeType(c.head);
    EXPECT_EQ(type == nullptr ? "" : std::string(type), c.type == nullptr ? "" : c.type) << c.head;
  }
}

TEST(FindGraphic, TheLastPartInAnyCapitalsRegularFilesOnly) {
  Folder folder;
  folder.write("picture.png", kPng);
  folder.write("CHART.PNG", kPng);
  folder.write("Mixed.png", kPng);
  folder.write("twice.png", kPng);
  folder.write("TWICE.png", kPng);
  fs::create_directory(fs::path(folder.path()) / "dir.png");
  const struct {
    const char *name;
    const char *found;
  } cases[] = {
      {"picture.png", "picture.png"}, // as written
      {"PICTURE.PNG", "picture.png"}, // written in capitals, the file in small letters
      {"chart.png", "CHART.PNG"},     // and the other way round
      {"MIXED.PNG", "Mixed.png"},     // neither
      {"Twice.PNG", "TWICE.png"},     // the first in byte order
      {"twice.png", "twice.png"},     // as written comes first
      {"C:\\ART\\PICTURE.PNG", "picture.png"},
      {"dir.png", ""}, // a folder
      {"missing.png", ""},
      {".", ""},
  };
  // Where the file system itself ignores capitals (Windows), the name as
  // written finds the file, and only one of the two "twice" is there.
  const bool blind = fs::exists(fs::path(folder.path()) / "PICTURE.PNG");
  const auto lower = [](std::string s) {
    for (char &ch : s)
      ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    return s;
  };
  for (const auto &c : cases) {
    const std::string found = findGraphic(folder.path(), c.name);
    if (blind)
      EXPECT_EQ(lower(found), lower(c.found)) << c.name;
    else
      EXPECT_EQ(found, c.found) << c.name;
  }
}

TEST(ReadGraphic, TakesInImagesUpToTheLimit) {
  Folder folder;
  folder.write("old.bmp", kBmp);
  folder.write("CHART.PCX", kPcx);
  folder.write("notes.png", "not an image at all");
  {
    std::ofstream big(fs::path(folder.path()) / "big.png", std::ios::binary);
    big << kPng;
  }
  fs::resize_file(fs::path(folder.path()) / "big.png", kLargestGraphic + 1);

  GraphicFile file;
  ASSERT_TRUE(readGraphic(folder.path(), "OLD.BMP", file));
  EXPECT_EQ(file.mimeType, "image/bmp");
  EXPECT_EQ(file.data, kBmp);
  ASSERT_TRUE(readGraphic(folder.path(), "C:\\ART\\chart.pcx", file));
  EXPECT_EQ(file.mimeType, "image/x-pcx");
  EXPECT_FALSE(readGraphic(folder.path(), "notes.png", file));
  EXPECT_FALSE(readGraphic(folder.path(), "big.png", file));
  EXPECT_FALSE(readGraphic(folder.path(), "missing.png", file));
}

} // namespace
