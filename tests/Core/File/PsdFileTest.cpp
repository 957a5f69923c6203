/*
 * Tests that a layered document file opens as an image layout whose entries are its pixel layers,
 * each named by its enclosing groups and read through a stream of its pixels. Each test builds a
 * document in memory with PsdWriter, writes it under the fixture's root, and opens it by a path
 * without extension through OpenLayout. It then checks the listed infos, the streams and the log
 * that the fixture collects. Cases cover marker layers, seeking, damaged layer data, repeated
 * names, matching a folder layout, extension preference, packs and undecodable files.
 */
#include "Core/File/PsdFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Core/Base/Stream.h"
#include "Core/File/BuildPack.h"
#include "Core/File/ImageFileInfo.h"
#include "tests/Core/File/LayoutFixture.h"
#include "tests/Psd/PsdTestLoad.h"
#include "tools/art/PsdWriter/PsdWriter.h"

namespace {

using testing_support::Names;
using tools::PsdWriter;
using tools::PsdWriterLayer;

// Builds a writer layer with only a name and a placement; the defaults give a 1 by 1 layer at the
// canvas origin, and callers set pixels, opacity or compression on the result.
PsdWriterLayer Layer(const std::string& name, std::int32_t left = 0, std::int32_t top = 0, std::int32_t width = 1,
                     std::int32_t height = 1) {
  PsdWriterLayer layer;
  layer.name = name;
  layer.left = left;
  layer.top = top;
  layer.width = width;
  layer.height = height;
  return layer;
}

// Copies the writer's encoded document into a std::string, the form root_.WriteFile takes here.
std::string Bytes(const PsdWriter& writer) {
  const std::vector<std::uint8_t> bytes = writer.Write();
  return {bytes.begin(), bytes.end()};
}

class PsdFileTest : public testing_support::LayoutFixture {
 protected:
  // Always writes menu.psd, replacing any earlier document, and opens it as menu with no
  // extension, so every test that uses it also exercises the opener's lookup of the .psd file.
  std::unique_ptr<file::ImageContainer> Document(const PsdWriter& writer) {
    root_.WriteFile("menu.psd", Bytes(writer));
    return OpenLayout(u"menu");
  }

  // From the bottom: a background, the group menu holding the group button
  // holding play, a centre marker, a box marker, and a stray group end.
  static PsdWriter Example() {
    PsdWriter writer(200, 100);
    PsdWriterLayer back = Layer("back", 0, 0, 2, 1);
    // Two pixel words for the 2 by 1 layer, read back later as eight bytes; opacity 200 is checked
    // unchanged both in the info and in the opened image.
    back.pixels = {0x80112233u, 0xFF445566u};
    back.opacity = 200;
    writer.AddLayer(back);
    writer.BeginGroup();
    writer.BeginGroup();
    writer.AddLayer(Layer("play", 5, 6, 7, 8));
    writer.EndGroup("button");
    writer.EndGroup("menu");
    writer.AddLayer(Layer("title|center", 10, 20, 101, 50));
    writer.AddLayer(Layer("hit|box", 1, 2, 3, 4));
    // This group start has no matching EndGroup and sits top-most; it yields no listed image,
    // which is why the count stays 4.
    writer.BeginGroup();
    return writer;
  }
};

TEST_F(PsdFileTest, LayersAreNamedByTheirGroupsFromTheTopDown) {
  const auto layout = Document(Example());
  ASSERT_NE(dynamic_cast<file::PsdFile*>(layout.get()), nullptr);
  // Four images from nine entries: group starts and ends are entries but not images.
  ASSERT_EQ(layout->GetImageCount(), 4);
  const Names expected = {u"hit|box", u"title|center", u"menu/button/play", u"back"};
  // Index counts every entry from the bottom: back is 0, the two group starts are 1 and 2, play is
  // 3, the ends of button and menu are 4 and 5, title|center is 6 and hit|box is 7.
  const int indices[] = {7, 6, 3, 0};
  for (int i = 0; i < 4; ++i) {
    const base::ImageInfo* layer = layout->GetImageInfo(i);
    EXPECT_EQ(layer->name, expected[static_cast<std::size_t>(i)]);
    EXPECT_EQ(layer->index, indices[i]) << "the entry's place in the document";
    EXPECT_TRUE(layer->fromDocument);
    // FindImageInfo must return the very object GetImageInfo gives for that slot.
    EXPECT_EQ(layout->FindImageInfo(layer->name), layer);
  }

  const base::ImageInfo* play = layout->FindImageInfo(u"menu/button/play");
  EXPECT_TRUE(play->drawable);
  EXPECT_EQ(play->rect.x, 5.0f);
  EXPECT_EQ(play->rect.y, 6.0f);
  EXPECT_EQ(play->rect.width, 7.0f);
  EXPECT_EQ(play->rect.height, 8.0f);
  EXPECT_EQ(layout->FindImageInfo(u"back")->opacity, 200);

  // A |box marker is not drawn but keeps its full rectangle.
  const base::ImageInfo* box = layout->FindImageInfo(u"hit|box");
  EXPECT_FALSE(box->drawable);
  EXPECT_EQ(box->rect.x, 1.0f);
  EXPECT_EQ(box->rect.height, 4.0f);

  const base::ImageInfo* centre = layout->FindImageInfo(u"title|center");
  EXPECT_FALSE(centre->drawable);
  // A |center marker collapses to a point at its middle with integer halving: 10 + 101 / 2 = 60
  // across and 20 + 50 / 2 = 45 down.
  EXPECT_EQ(centre->rect.x, 60.0f);
  EXPECT_EQ(centre->rect.y, 45.0f);
  EXPECT_EQ(centre->rect.width, 0.0f);
  EXPECT_EQ(centre->rect.height, 0.0f);
}

TEST_F(PsdFileTest, ALayersStreamHoldsItsPixels) {
  const auto layout = Document(Example());
  int index = -1;
  std::unique_ptr<file::ImageFileInfo> image(layout->OpenImage(u"back", file::ImageContainer::GetImageExtensions(),
                                                               file::ImageContainer::GetImageExtensionCount(), &index));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(index, 0) << "the empty extension";
  EXPECT_EQ(image->GetPath(), u"back");
  // Layers of a document count as archive entries, not loose files.
  EXPECT_TRUE(image->IsFromArchive());
  EXPECT_EQ(image->GetImageInfo().opacity, 200);

  std::unique_ptr<base::Stream> stream(image->OpenStream());
  ASSERT_NE(stream, nullptr);
  ASSERT_EQ(stream->GetSize(), 8u);
  std::uint8_t bytes[8] = {};
  ASSERT_EQ(stream->Read(bytes, 8), 8u);
  // The 2 by 1 layer gives 8 bytes, and each 32-bit pixel is laid out lowest byte first, so each
  // word's bytes run in reverse of how it is written above.
  const std::uint8_t expected[8] = {0x33, 0x22, 0x11, 0x80, 0x66, 0x55, 0x44, 0xFF};
  EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + 8), std::vector<std::uint8_t>(expected, expected + 8));

  // A group is not an image, an unknown name gives no stream, and a layer offers neither a stream
  // creator nor an image file of its own.
  EXPECT_EQ(std::unique_ptr<file::ImageFileInfo>(layout->OpenImage(u"menu", nullptr, 0, nullptr)), nullptr);
  EXPECT_EQ(std::unique_ptr<base::Stream>(layout->OpenStream(u"nothing")), nullptr);
  EXPECT_EQ(layout->CreateStreamCreator(u"back"), nullptr);
  EXPECT_FALSE(layout->ImageFileExists(u"back"));
}

// The texture's reader asks where the stream stands; a seek back gives the
// layer again from its first row.
TEST_F(PsdFileTest, ALayersStreamSeeksBackToItsStart) {
  PsdWriter writer(4, 4);
  // A 3 by 2 layer with six one-word pixels gives 24 bytes.
  PsdWriterLayer layer = Layer("strip", 0, 0, 3, 2);
  layer.pixels = {1, 2, 3, 4, 5, 6};
  layer.compression = 2;
  writer.AddLayer(layer);
  const auto layout = Document(writer);
  std::unique_ptr<base::Stream> stream(layout->OpenStream(u"strip"));
  ASSERT_NE(stream, nullptr);
  ASSERT_EQ(stream->GetSize(), 24u);
  std::uint32_t words[6] = {};
  ASSERT_EQ(stream->Read(words, 16), 16u);
  // Seeking by 0 from the current place reports the position, which is 16 after the first read.
  EXPECT_EQ(stream->Seek(0, base::kSeekCurrent), 16u);
  EXPECT_EQ(stream->Seek(4, base::kSeekBegin), 4u);
  // From byte 4, exactly 20 bytes remain: the five words after the first, which leaves the stream
  // at its end.
  ASSERT_EQ(stream->Read(words, 20), 20u);
  EXPECT_EQ(std::vector<std::uint32_t>(words, words + 5), (std::vector<std::uint32_t>{2, 3, 4, 5, 6}));
  EXPECT_TRUE(stream->IsEnd());
  // Reading at the end gives 0 bytes.
  EXPECT_EQ(stream->Read(words, 4), 0u);
}

// Damage within a layer's compressed data is found only as its rows are
// decoded: the stream ends there, and the log says which layer of which
// document.
TEST_F(PsdFileTest, ALayerDamagedMidwayEndsItsStreamAndSaysSo) {
  PsdWriter writer(8, 8);
  writer.AddLayer(Layer("whole", 0, 0, 2, 2));
  // Taller than a band, its damage past the first.
  writer.AddLayer(psd_test::TornLayer("torn", 4, 48, 24));
  const auto layout = Document(writer);
  ASSERT_EQ(layout->GetImageCount(), 2) << "the layout still lists it";
  std::unique_ptr<base::Stream> stream(layout->OpenStream(u"torn"));
  ASSERT_NE(stream, nullptr);
  std::vector<std::uint8_t> bytes(stream->GetSize());
  // Cleared after opening, so the log holds only what decoding the rows reports.
  log_.clear();
  // Whole rows up to where the data gives out, within its good part.
  const std::uint32_t read = stream->Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  EXPECT_GT(read, 0u);
  // The read is no more than the layer's full size and a multiple of 4 * 4 = 16 bytes, so only
  // whole rows come back.
  EXPECT_LE(read, 24u * 4 * 4);
  EXPECT_EQ(read % (4 * 4), 0u);
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find(u"menu.psd:torn"), base::WString::npos) << "names the layer in its document";
  // Once damaged, the stream stays ended and does not log again.
  EXPECT_EQ(stream->Read(bytes.data(), 4), 0u);
  EXPECT_EQ(log_.size(), 1u) << "said once";

  std::unique_ptr<base::Stream> whole(layout->OpenStream(u"whole"));
  ASSERT_NE(whole, nullptr);
  // 16 bytes are the 2 by 2 layer's four words.
  EXPECT_EQ(whole->Read(bytes.data(), 16), 16u) << "the other layers are unharmed";
}

TEST_F(PsdFileTest, CountsEachNameOnce) {
  PsdWriter single(4, 4);
  single.AddLayer(Layer("only"));
  EXPECT_EQ(Document(single)->GetImageCount(), 1);

  PsdWriter twice(4, 4);
  twice.AddLayer(Layer("a", 1));
  // Added later, so this layer lies above the first a.
  twice.AddLayer(Layer("a", 2));
  const auto layout = Document(twice);
  ASSERT_EQ(layout->GetImageCount(), 1);
  EXPECT_EQ(layout->FindImageInfo(u"a")->rect.x, 2.0f) << "the top-most layer of a name is read first";
}

// The same layout as a document and as a layer folder answers every query
// alike.
TEST_F(PsdFileTest, ListsLikeTheSameLayoutAsAFolder) {
  PsdWriter writer(50, 50);
  writer.AddLayer(Layer("top"));
  writer.BeginGroup();
  writer.AddLayer(Layer("close"));
  writer.EndGroup("Button");
  writer.BeginGroup();
  writer.BeginGroup();
  writer.AddLayer(Layer("z"));
  writer.AddLayer(Layer("y"));
  writer.EndGroup("x");
  writer.AddLayer(Layer("play_normal"));
  writer.EndGroup("button");
  const auto document = Document(writer);
  // The folder's list names the same five layers top-down by their group paths, matching the
  // document's stack.
  root_.WriteFile("folder/layers.xml", R"(<Layers><Layer name="button/play_normal"/><Layer name="button/x/y"/>
      <Layer name="button/x/z"/><Layer name="Button/close"/><Layer name="top"/></Layers>)");
  const auto folder = OpenLayout(u"folder");
  ASSERT_EQ(folder->GetImageCount(), 5);
  ASSERT_EQ(document->GetImageCount(), 5);

  // The paths cover the root, two groups that differ only by case, a trailing separator, a nested
  // group and an image name used as a folder.
  for (const base::WString path : {u"", u"button", u"Button/", u"button/x", u"top"}) {
    for (const bool recursive : {false, true}) {
      for (const bool relative : {false, true}) {
        EXPECT_EQ(ImageNames(*document, path, recursive, relative), ImageNames(*folder, path, recursive, relative));
      }
    }
    EXPECT_EQ(FolderNames(*document, path), FolderNames(*folder, path));
    EXPECT_EQ(document->HasFolder(path), folder->HasFolder(path));
  }
  // Groups that differ only by case stay distinct, with upper case sorted first.
  EXPECT_EQ(FolderNames(*document, u""), (Names{u"Button", u"button"}));
  // HasImage is compared on an upper-cased name and on mixed-case paths.
  for (const base::WString name : {u"TOP", u"button/x/y", u"Button/close"})
    EXPECT_EQ(document->HasImage(name), folder->HasImage(name));
}

TEST_F(PsdFileTest, TheOpenerPrefersTheDocumentWithItsExtension) {
  PsdWriter withExtension(4, 4);
  withExtension.AddLayer(Layer("from_psd"));
  PsdWriter bare(4, 4);
  bare.AddLayer(Layer("from_bare"));
  root_.WriteFile("screen.psd", Bytes(withExtension));
  // A file named screen with no extension also holds a document, but screen.psd is the one opened.
  root_.WriteFile("screen", Bytes(bare));
  root_.WriteFile("other", Bytes(bare));
  EXPECT_NE(OpenLayout(u"screen")->FindImageInfo(u"from_psd"), nullptr);
  EXPECT_EQ(OpenLayout(u"screen")->GetPath(), u"screen.psd");
  // With no .psd beside it, the bare file is read as a document.
  EXPECT_NE(OpenLayout(u"other")->FindImageInfo(u"from_bare"), nullptr);
}

TEST_F(PsdFileTest, ReadsADocumentInsideAPack) {
  root_.WriteFile("kp/screens/menu.psd", Bytes(Example()));
  ASSERT_EQ(BuildPack(u"kp", u"data.dat"), QL_OK);
  // Deleting the source folder means the layout can only be read through the pack mounted at kp/.
  std::filesystem::remove_all(root_.Path() / "kp");
  file::FileManager::Instance()->mounts[u"kp/"] = u"data.dat";

  const auto layout = OpenLayout(u"kp/screens/menu");
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->GetImageCount(), 4);
  std::unique_ptr<base::Stream> stream(layout->OpenStream(u"back"));
  ASSERT_NE(stream, nullptr);
  // The same 8 bytes as the back layer read from a loose file.
  EXPECT_EQ(stream->GetSize(), 8u);
}

// Nothing draws a layered document's merged picture, so damage confined to
// it costs no layer; the layout opened again reads the same pixels.
TEST_F(PsdFileTest, ALayoutWithADamagedMergedPictureStillServesItsLayers) {
  std::string bytes = Bytes(Example());
  // The merged picture's compression code, before its three planes.
  bytes[bytes.size() - 200 * 100 * 3 - 1] = 9;
  root_.WriteFile("menu.psd", bytes);
  for (int opening = 0; opening < 2; ++opening) {
    const auto layout = OpenLayout(u"menu");
    ASSERT_EQ(layout->GetImageCount(), 4);
    std::unique_ptr<base::Stream> stream(layout->OpenStream(u"back"));
    ASSERT_NE(stream, nullptr);
    std::uint8_t pixels[8] = {};
    ASSERT_EQ(stream->Read(pixels, 8), 8u);
    // These are the first and last bytes of back's two pixel words, as in the loose-file test.
    EXPECT_EQ(pixels[0], 0x33);
    EXPECT_EQ(pixels[7], 0xFF);
  }
}

TEST_F(PsdFileTest, ADocumentThatCannotBeDecodedIsAnEmptyLayoutAndSaysSo) {
  // Starts like a document header but ends long before any layer data.
  root_.WriteFile("broken.psd", "8BPS but not much more");
  const auto layout = OpenLayout(u"broken");
  ASSERT_NE(layout, nullptr);
  // The failure gives an empty layout rather than none, and only the log shows it.
  EXPECT_EQ(layout->GetImageCount(), 0);
  EXPECT_EQ(layout->GetImageInfo(0), nullptr);
  EXPECT_FALSE(log_.empty());
}

}  // namespace
