/*
 * Tests the layout read from a folder's layers.xml, whose Layer elements give each image's name,
 * rectangle, opacity, index and optional atlas placement. Each test writes the list under the
 * fixture's root, opens the folder through OpenLayout, and checks the listed infos and the folder
 * and image queries. It also checks how OpenImage finds a layer's own file by trying extensions.
 * An unreadable or missing list yields an empty layout plus a log line, while a path that does not
 * exist yields no layout at all. Packs are covered by building one and deleting the loose files.
 */
#include "Core/File/PsdFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Core/Base/Stream.h"
#include "Core/File/BuildPack.h"
#include "Core/File/ImageFileInfo.h"
#include "tests/Core/File/LayoutFixture.h"

namespace {

using testing_support::Names;

class PsdFolderTest : public testing_support::LayoutFixture {
 protected:
  // Writes the list as menu/layers.xml, replacing any earlier one, and opens the folder menu.
  std::unique_ptr<file::ImageContainer> Layout(const std::string& layers) {
    root_.WriteFile("menu/layers.xml", layers);
    return OpenLayout(u"menu");
  }

  // Wraps the elements in the Layers root that the reader requires.
  static std::string Layers(const std::string& elements) { return "<Layers>" + elements + "</Layers>"; }
};

TEST_F(PsdFolderTest, ReadsEachLayersRectangleOpacityAndIndex) {
  // Covers explicit values, a negative x, defaults, and opacities above and below the range.
  const auto layout = Layout(Layers(R"(<Layer name="back" x="1" y="2" width="30" height="40" opacity="128" ind="7"/>
                                       <Layer name="button/play" x="-5" y="6" width="7" height="8"/>
                                       <Layer name="loud" opacity="999"/><Layer name="quiet" opacity="-3"/>)"));
  ASSERT_NE(dynamic_cast<file::PsdFolder*>(layout.get()), nullptr);
  ASSERT_EQ(layout->GetImageCount(), 4);

  const base::ImageInfo* back = layout->GetImageInfo(0);
  EXPECT_EQ(back->name, u"back");
  EXPECT_EQ(back->rect.x, 1.0f);
  EXPECT_EQ(back->rect.y, 2.0f);
  EXPECT_EQ(back->rect.width, 30.0f);
  EXPECT_EQ(back->rect.height, 40.0f);
  EXPECT_EQ(back->opacity, 128);
  EXPECT_EQ(back->index, 7);
  EXPECT_TRUE(back->drawable);
  // Read from a folder, the info is marked as neither from a document nor in an atlas.
  EXPECT_FALSE(back->fromDocument);
  EXPECT_FALSE(back->inAtlas);

  const base::ImageInfo* play = layout->GetImageInfo(1);
  EXPECT_EQ(play, layout->FindImageInfo(u"button/play"));
  EXPECT_EQ(play->rect.x, -5.0f);
  EXPECT_EQ(play->opacity, 255) << "no opacity: fully opaque";
  EXPECT_EQ(play->index, 1) << "no index: the layer's position";
  EXPECT_EQ(layout->FindImageInfo(u"loud")->opacity, 255) << "opacity is kept within 0-255";
  // -3 is clamped up to 0, as 999 is clamped down to 255.
  EXPECT_EQ(layout->FindImageInfo(u"quiet")->opacity, 0);
  // One past the last index gives null.
  EXPECT_EQ(layout->GetImageInfo(4), nullptr);
}

TEST_F(PsdFolderTest, ALayerWithoutNameEndsTheList) {
  // The third Layer has no name, so reading stops there and c is never listed even though it
  // follows.
  const auto layout = Layout(Layers(R"(<Layer name="a"/><Layer name="b"/><Layer x="1"/><Layer name="c"/>)"));
  ASSERT_EQ(layout->GetImageCount(), 2);
  EXPECT_EQ(layout->GetImageInfo(1)->name, u"b");
  EXPECT_EQ(layout->FindImageInfo(u"c"), nullptr);
}

TEST_F(PsdFolderTest, AtlasLayersGetTheirRectangleInTheAtlas) {
  // a has full coordinates, b has two that are not finite numbers, and c reaches its atlas through
  // .. and . segments.
  const auto layout = Layout(Layers(R"(<Layer name="a" atlas="sheet.png" tu1="0.25" tv1="0.5" tu2="0.75" tv2="1.0"/>
                                       <Layer name="b" atlas="sheet.png" tu1="nan" tv2="1e300"/>
                                       <Layer name="c" atlas="../shared/./sheet.png"/>)"));
  const base::ImageInfo* a = layout->FindImageInfo(u"a");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->inAtlas);
  // An atlas path is resolved against the layout folder, here menu.
  EXPECT_EQ(a->atlasPath, u"menu/sheet.png");
  // x and width follow tu1 and tu2: 0.25, and 0.75 − 0.25 = 0.5; the v pair gives y 0 rather than
  // tv1's 0.5, and a height of 1.0 − 0.5 = 0.5.
  EXPECT_EQ(a->atlasRect.x, 0.25f);
  EXPECT_EQ(a->atlasRect.y, 0.0f);
  EXPECT_EQ(a->atlasRect.width, 0.5f);
  EXPECT_EQ(a->atlasRect.height, 0.5f);

  const base::ImageInfo* b = layout->FindImageInfo(u"b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->atlasRect.x, 0.0f) << "coordinates that are not numbers give the whole atlas";
  EXPECT_EQ(b->atlasRect.y, 0.0f);
  EXPECT_EQ(b->atlasRect.width, 1.0f);
  EXPECT_EQ(b->atlasRect.height, 1.0f);
  // menu/../shared/./sheet.png reduces to shared/sheet.png.
  EXPECT_EQ(layout->FindImageInfo(u"c")->atlasPath, u"shared/sheet.png")
      << "an atlas that layouts share has one name whatever folder names it";
}

TEST_F(PsdFolderTest, ARepeatedNameKeepsTheFirstDescriptionInBothPlaces) {
  const auto layout = Layout(Layers(R"(<Layer name="a" x="1"/><Layer name="a" x="2"/>)"));
  // Both entries still count, but each slot points to the first a's info, with x 1.
  ASSERT_EQ(layout->GetImageCount(), 2);
  EXPECT_EQ(layout->GetImageInfo(0), layout->GetImageInfo(1));
  EXPECT_EQ(layout->GetImageInfo(1)->rect.x, 1.0f);
}

TEST_F(PsdFolderTest, AnUnreadableListGivesAnEmptyLayout) {
  struct Case {
    const char* what;
    const char* text;
    bool logged;
  };
  // Each bad list gives an empty layout and is logged.
  const Case cases[] = {
      {"not XML", "<Layers><Layer name=\"a\">", true},
      {"no Layers element", "<Other><Layer name=\"a\"/></Other>", true},
      {"empty file", "", true},
  };
  for (const Case& c : cases) {
    log_.clear();
    const auto layout = Layout(c.text);
    ASSERT_NE(layout, nullptr) << c.what;
    EXPECT_EQ(layout->GetImageCount(), 0) << c.what;
    EXPECT_EQ(!log_.empty(), c.logged) << c.what;
  }

  // A folder that holds files but no layers.xml.
  root_.WriteFile("bare/image.png", "");
  log_.clear();
  const auto bare = OpenLayout(u"bare");
  ASSERT_NE(bare, nullptr) << "a folder without a list is an empty layout";
  EXPECT_EQ(bare->GetImageCount(), 0);
  ASSERT_EQ(log_.size(), 1u) << "as a missing layout is, a missing list is logged";
  // The log line names the list that was looked for.
  EXPECT_NE(log_.front().find(u"bare/layers.xml"), base::WString::npos);
}

TEST_F(PsdFolderTest, ListsImagesAndGroupsUnderAFolder) {
  const auto layout = Layout(Layers(R"(<Layer name="button/play_normal"/><Layer name="button/x/y"/>
                                       <Layer name="Button/close"/><Layer name="top"/><Layer name="button/x/z"/>
                                       <Layer name="text/title"/>)"));
  struct Case {
    const char16_t* folder;
    bool recursive;
    bool relative;
    Names expected;
  };
  const Case cases[] = {
      {u"button", false, false, {u"button/play_normal"}},
      {u"BUTTON\\", false, true, {u"play_normal"}},
      {u"button/", true, false, {u"button/play_normal", u"button/x/y", u"button/x/z"}},
      {u"button/x", true, true, {u"y", u"z"}},
      {u"", false, false, {u"top"}},
      {u"none", true, false, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ImageNames(*layout, c.folder, c.recursive, c.relative), c.expected)
        << std::string(c.folder, c.folder + std::char_traits<char16_t>::length(c.folder));
  }

  // Root groups are sorted with Button before button and text; button lists only its subgroup x.
  EXPECT_EQ(FolderNames(*layout, u""), (Names{u"Button", u"button", u"text"}));
  EXPECT_EQ(FolderNames(*layout, u"button"), (Names{u"x"}));
  Names relative;
  ASSERT_EQ(layout->ListFolders(u"button", relative, true), QL_OK);
  EXPECT_EQ(relative, (Names{u"x"})) << "a group is named by its part below the folder";

  // A folder is there when a group lies below it, as ListFolders would show.
  EXPECT_TRUE(layout->HasFolder(u"BUTTON"));
  // button/x holds only images, so it does not count as a folder.
  EXPECT_FALSE(layout->HasFolder(u"button/x"));
  // An upper-cased query still finds top.
  EXPECT_TRUE(layout->HasImage(u"TOP"));
  EXPECT_FALSE(layout->HasImage(u"Button/close")) << "only lower-case names can be found this way";
}

TEST_F(PsdFolderTest, OpenImageFindsTheLayersFileUnderTheFirstExtensionThatExists) {
  root_.WriteFile("menu/button/play.png", "PNG!");
  root_.WriteFile("menu/button/play.tga", "TGA");
  const auto layout = Layout(Layers(R"(<Layer name="button/play" x="3"/><Layer name="lost"/>
                                       <Layer name="sheet/a" atlas="sheet.png"/>)"));
  const base::WString* extensions = file::ImageContainer::GetImageExtensions();
  const int count = file::ImageContainer::GetImageExtensionCount();

  int index = -1;
  // Both play.png and play.tga exist; index reports the place of the first extension tried that
  // exists, 4 here, and the path gains that extension.
  std::unique_ptr<file::FileInfo> found(layout->Open(u"button/play", extensions, count, &index));
  auto* image = dynamic_cast<file::ImageFileInfo*>(found.get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(index, 4);
  EXPECT_EQ(image->GetPath(), u"button/play.png");
  // GetName drops both the folder and the extension.
  EXPECT_EQ(image->GetName(), u"play");
  EXPECT_FALSE(image->IsFromArchive());
  EXPECT_EQ(image->GetImageInfo().rect.x, 3.0f);
  std::unique_ptr<base::Stream> stream(image->OpenStream());
  ASSERT_NE(stream, nullptr);
  char bytes[4] = {};
  EXPECT_EQ(stream->Read(bytes, 4), 4u);
  EXPECT_EQ(std::string(bytes, 4), "PNG!");

  // A listed layer with no file on disk gives null, as does a name that is not listed.
  EXPECT_EQ(std::unique_ptr<file::ImageFileInfo>(layout->OpenImage(u"lost", extensions, count, &index)), nullptr)
      << "a layer without its file";
  EXPECT_EQ(std::unique_ptr<file::ImageFileInfo>(layout->OpenImage(u"unknown", nullptr, 0, nullptr)), nullptr);

  index = -1;
  // An atlas layer is opened with no file lookup, so its path is the layer name and index is left
  // untouched.
  std::unique_ptr<file::ImageFileInfo> atlas(layout->OpenImage(u"sheet/a", extensions, count, &index));
  ASSERT_NE(atlas, nullptr) << "an atlas layer needs no file of its own";
  EXPECT_EQ(atlas->GetPath(), u"sheet/a");
  EXPECT_EQ(index, -1);

  // ImageFileExists checks for the layer's own file, which is found for play and absent for lost.
  EXPECT_TRUE(layout->ImageFileExists(u"button/play"));
  EXPECT_FALSE(layout->ImageFileExists(u"lost"));
}

// A trailing separator on the folder must not double it: names in a pack are
// matched exactly.
TEST_F(PsdFolderTest, ReadsAFolderInsideAPackWhateverItsPathEndsWith) {
  root_.WriteFile("kp/menu/layers.xml", Layers(R"(<Layer name="play"/><Layer name="a" atlas="sheet.png"/>)"));
  root_.WriteFile("kp/menu/play.png", "PNG!");
  ASSERT_EQ(BuildPack(u"kp", u"data.dat"), QL_OK);
  std::filesystem::remove_all(root_.Path() / "kp");
  file::FileManager::Instance()->mounts[u"kp/"] = u"data.dat";

  // The trailing / is in the opened path on purpose.
  const auto layout = OpenLayout(u"kp/menu/");
  ASSERT_NE(layout, nullptr);
  ASSERT_EQ(layout->GetImageCount(), 2);
  // The atlas path joins folder and file with a single separator, matching the pack's entry names
  // exactly.
  EXPECT_EQ(layout->FindImageInfo(u"a")->atlasPath, u"kp/menu/sheet.png");
  int index = -1;
  std::unique_ptr<file::ImageFileInfo> image(layout->OpenImage(u"play", file::ImageContainer::GetImageExtensions(),
                                                               file::ImageContainer::GetImageExtensionCount(), &index));
  ASSERT_NE(image, nullptr);
  // Index 4 as for loose files, but the image now comes from the archive.
  EXPECT_EQ(index, 4);
  EXPECT_TRUE(image->IsFromArchive());
  std::unique_ptr<base::Stream> stream(image->OpenStream());
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->GetSize(), 4u);
}

// A path with neither a folder nor a document behind it gives no layout, unlike a folder that is
// missing its list.
TEST_F(PsdFolderTest, TheOpenerMakesNothingOfAMissingPath) { EXPECT_EQ(OpenLayout(u"nowhere"), nullptr); }

}  // namespace
