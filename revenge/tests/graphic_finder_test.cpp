// The graphics found beside a document, as the tool and the LibreOffice
// extension look them up: the last part of the DOS name, case-blind, the
// type from the file's bytes.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "graphic_finder.h"

namespace {

namespace fs = std::filesystem;
using xyw::revenge::Graphic;
using xyw::revenge::graphicFileName;
using xyw::revenge::graphicsBeside;
using xyw::revenge::imageType;

const std::string kPng("\x89PNG\r\n\x1a\n rest", 13);
const std::string kBmp("BM rest");

class Folder {
public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "xyw-graphics-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr)
      path_ = pattern;
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  Folder(const Folder &) = delete;
  Folder &operator=(const Folder &) = delete;

  const fs::path &path() const { return path_; }
  void write(const std::string &name, const std::string &bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  // The path of a document in the folder (it need not exist).
  std::string document() const { return (path_ / "letter.xyw").string(); }

private:
  fs::path path_;
};

TEST(GraphicFileName, TakesTheLastPartOfADosPath) {
  const struct {
    const char *name, *file;
  } cases[] = {
      {"PICTURE.PNG", "PICTURE.PNG"},
      {"C:\\ART\\CHART.PCX", "CHART.PCX"},
      {"C:CHART.PCX", "CHART.PCX"},
      {"../../etc/passwd", "passwd"},
      {"", ""},
      {"C:\\ART\\", ""},
      {".hidden", ""},
      {"ART\\.", ""},
      {"bad\x01name.png", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(graphicFileName(c.name), c.file) << c.name;
  EXPECT_EQ(graphicFileName(std::string(256, 'a')), "");
}

TEST(ImageType, ComesFromTheFirstBytes) {
  const struct {
    std::string head;
    const char *type;
  } cases[] = {
      {kPng, "image/png"},
      {"\xff\xd8\xff\xe0", "image/jpeg"},
      {"GIF87a...", "image/gif"},
      {"GIF89a...", "image/gif"},
      {kBmp, "image/bmp"},
      {std::string("II*\0", 4), "image/tiff"},
      {std::string("MM\0*", 4), "image/tiff"},
      {std::string("\x0a\x05\x01\x08", 4), "image/x-pcx"},
      {"\x89PNG", ""}, // cut short
      {"plain text", ""},
      {"", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(imageType(c.head), c.type) << c.head;
}

TEST(GraphicsBeside, FindsTheFileInAnyOfThreeCases) {
  Folder folder;
  folder.write("picture.png", kPng);
  folder.write("CHART.PNG", kPng);
  folder.write("Mixed.png", kPng);
  const auto find = graphicsBeside(folder.document(), false);
  const struct {
    const char *name;
    bool found;
  } cases[] = {
      {"picture.png", true}, // as written
      {"PICTURE.PNG", true}, // written in capitals, the file in small letters
      {"chart.png", true},   // and the other way round
      {"C:\\ART\\PICTURE.PNG", true},
      {"MIXED.PNG", false}, // neither as written, small nor capital letters
      {"missing.png", false},
  };
  for (const auto &c : cases) {
    Graphic g;
    EXPECT_EQ(find(c.name, g), c.found) << c.name;
    if (c.found) {
      EXPECT_EQ(g.mimeType, "image/png") << c.name;
      EXPECT_EQ(std::string(g.data.begin(), g.data.end()), kPng) << c.name;
    }
  }
}

TEST(GraphicsBeside, TakesOnlyImagesThatAreRegularFiles) {
  Folder folder;
  folder.write("notes.png", "not an image at all");
  folder.write("old.bmp", kBmp);
  fs::create_directory(folder.path() / "dir.png");
  {
    std::ofstream big(folder.path() / "big.png", std::ios::binary);
    big << kPng;
  }
  fs::resize_file(folder.path() / "big.png", (32u << 20) + 1);

  Graphic g;
  const auto any = graphicsBeside(folder.document(), false);
  EXPECT_FALSE(any("notes.png", g));
  EXPECT_FALSE(any("dir.png", g));
  EXPECT_FALSE(any("big.png", g));
  ASSERT_TRUE(any("OLD.BMP", g));
  EXPECT_EQ(g.mimeType, "image/bmp");

  // A reader that shows only the web's images is given none other.
  const auto web = graphicsBeside(folder.document(), true);
  Graphic w;
  EXPECT_FALSE(web("old.bmp", w));
  EXPECT_TRUE(w.data.empty());
}

} // namespace
