/*
 * Checks how content is prepared for transfer: MIME data turns it into bytes and back, a data
 * object holds one entry per format, and a clipboard passes whole data objects to its platform
 * half. Ownership runs through these tests, because whoever receives an object by raw pointer also
 * has to delete it. CountedMimeData makes that visible by adding to the test's own counter when it
 * is destroyed, so a test can tell the exact step at which something was let go.
 */
#include "VelUI/Core/VelUIClipboard.h"
#include "VelUI/Core/VelUIClipboardImp.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Core/VelUIMimeData.h"
#include "VelUI/Testing/VelUIRecordingImpFactory.h"
#include "VelSys/FileSpecURL.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

using namespace VelUI;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Counts its destruction in `deleted`.
class CountedMimeData : public VelUIPersistentMimeData {
public:
  CountedMimeData(const std::string& format, int& deleted) : VelUIPersistentMimeData({}, format), mDeleted(deleted) {}
  ~CountedMimeData() override { ++mDeleted; }

private:
  // Held by reference, so the counter has to outlive this object.
  int& mDeleted;
};

std::vector<std::string> URLTexts(const VelUIFileSpecMimeData& data)
{
  std::vector<std::string> texts;
  for (const VelSys::FileSpecURL& url : data.GetFileSpecURLs())
    texts.push_back(url.GetFullPath());
  return texts;
}

} // namespace

TEST(VelUIFileSpecMimeData, WritesOneURLPerLineAndReadsThemBack)
{
  VelUIFileSpecMimeData files;
  files.AddFileSpecURL(VelSys::FileSpecURL("file:///tmp/a%20b.pal"));
  files.AddFileSpec(VelSys::FileSpec::FromPath("/tmp/c.pal"));
  EXPECT_EQ(files.GetFormat(), "text/uri-list");
  const Bytes bytes = files.GetData();
  EXPECT_EQ(bytes, BytesOf("file:///tmp/a%20b.pal\nfile:///tmp/c.pal\n"));

  VelUIFileSpecMimeData read;
  read.SetData(bytes);
  EXPECT_EQ(URLTexts(read), URLTexts(files));
  EXPECT_TRUE(VelUIFileSpecMimeData().GetData().empty());
}

TEST(VelUIFileSpecMimeData, ReadingKeepsOnlyValidLinesAndTheLastLineWithoutALineFeed)
{
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
    {"empty", "", {}},
    {"last line unterminated", "file:///x\nfile:///y", {"file:///x", "file:///y"}},
    {"blank and invalid lines skipped", "\n\nnot a url\nfile:///z\n\n", {"file:///z"}},
    {"nothing valid", "a\nb\n", {}},
  };
  for (const Case& c : cases) {
    VelUIFileSpecMimeData data;
    data.AddFileSpecURL(VelSys::FileSpecURL("file:///old")); // replaced by what is read
    data.SetData(BytesOf(c.bytes));
    EXPECT_EQ(URLTexts(data), c.expected) << c.what;
  }
}

TEST(VelUIPointerMimeData, CarriesThePointerAndIgnoresContentOfAnotherLength)
{
  int object = 0;
  const Bytes bytes = VelUIPointerMimeData(&object).GetData();
  EXPECT_EQ(bytes.size(), sizeof(void*));
  VelUIPointerMimeData read;
  EXPECT_EQ(read.GetFormat(), std::string(kMimeTypePointer));
  read.SetData(bytes);
  EXPECT_EQ(read.GetPointer(), &object);
  // Four bytes are too few for a 64-bit pointer, and sizeof(void*) + 1 is one too many. Both are
  // filled with 0xFF, so if either were taken in, the pointer would no longer equal the address of
  // object.
  read.SetData(Bytes(4, 0xFF));
  read.SetData(Bytes(sizeof(void*) + 1, 0xFF));
  EXPECT_EQ(read.GetPointer(), &object);
}

TEST(VelUIPersistentMimeData, KeepsACopyOfItsBytes)
{
  Bytes original = BytesOf("abc");
  VelUIPersistentMimeData data(original, "application/x-test");
  // Emptying the source vector would show in GetData if the constructor had kept a reference to
  // it.
  original.clear();
  EXPECT_EQ(data.GetData(), BytesOf("abc"));
  data.SetData(BytesOf("de"));
  EXPECT_EQ(data.GetData(), BytesOf("de"));
}

TEST(VelUIDataObject, HoldsOneDataPerFormatInBytewiseOrder)
{
  int deleted = 0;
  {
    VelUIDataObject object;
    object.AddMimeData(nullptr);
    EXPECT_EQ(object.GetNumberOfFormats(), 0u);

    auto* first = new CountedMimeData(kMimeTypeUriList, deleted);
    object.AddMimeData(first);
    object.AddMimeData(first); // the same object again stays held
    EXPECT_EQ(deleted, 0);
    // A different object for a format already held replaces the earlier one, which is deleted at
    // once: the count reaches 1 while the data object is still alive.
    auto* second = new CountedMimeData(kMimeTypeUriList, deleted);
    object.AddMimeData(second);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(object.GetMimeData(kMimeTypeUriList), second);

    object.AddMimeData(new CountedMimeData(kMimeTypePointer, deleted));
    EXPECT_EQ(object.GetNumberOfFormats(), 2u);
    // The pointer data was added last yet comes first, since the order follows the bytes of the
    // format names. Index 2 is one past the end and gives an empty string rather than failing.
    EXPECT_EQ(object.GetFormat(0), kMimeTypePointer);
    EXPECT_EQ(object.GetFormat(1), kMimeTypeUriList);
    EXPECT_EQ(object.GetFormat(2), "");
    EXPECT_TRUE(object.HasFormat(kMimeTypePointer));
    EXPECT_FALSE(object.HasFormat(kMimeTypeUnicodeText));
    EXPECT_EQ(object.GetMimeData(kMimeTypeUnicodeText), nullptr);
  }
  // One deletion from the replacement plus the two entries still held when the data object ended
  // make 3.
  EXPECT_EQ(deleted, 3);
}

TEST(VelUIMimeTypes, RegistersInOrderAndTwiceWhenAskedTwice)
{
  // The registered types live outside this test, so it counts from the size it finds instead of
  // assuming an empty list.
  const std::size_t before = GetMimeTypes().size();
  RegisterMimeType("application/x-velui-test");
  RegisterMimeType("application/x-velui-test");
  ASSERT_EQ(GetMimeTypes().size(), before + 2);
  EXPECT_EQ(GetMimeTypes()[before], "application/x-velui-test");
  EXPECT_EQ(GetMimeTypes()[before + 1], "application/x-velui-test");
}

TEST(VelUIClipboard, HandsDataObjectsToItsOwnHalf)
{
  VelUIRecordingImpFactory factory;
  // Installed before the clipboards are asked for their halves, because the casts below give null
  // for anything but recording halves.
  VelUIImpFactory::SetInstance(&factory);
  VelUIClipboard* clipboard = VelUIClipboard::Instance();
  VelUIFindPasteboard* find = VelUIFindPasteboard::Instance();
  EXPECT_EQ(VelUIClipboard::Instance(), clipboard);
  auto* clipboardHalf = dynamic_cast<VelUIRecordingClipboardImp*>(clipboard->GetImp());
  auto* findHalf = dynamic_cast<VelUIRecordingClipboardImp*>(find->GetImp());
  ASSERT_TRUE(clipboardHalf && findHalf);
  EXPECT_NE(static_cast<VelUIClipboardImp*>(clipboardHalf), static_cast<VelUIClipboardImp*>(findHalf));

  int deleted = 0;
  auto* first = new VelUIDataObject;
  first->AddMimeData(new CountedMimeData("application/x-first", deleted));
  clipboard->SetData(first);
  EXPECT_EQ(clipboard->GetData(), first);
  EXPECT_EQ(find->GetData(), nullptr);
  clipboard->SetData(new VelUIDataObject); // the half lets go of the first
  EXPECT_EQ(deleted, 1);
  clipboard->SetData(nullptr);
  // The factory is a local, so the global pointer to it is cleared before it goes out of scope.
  VelUIImpFactory::SetInstance(nullptr);
}

// A clipboard on a platform without one takes nothing in and gives nothing out.
class BareClipboard : public VelUIClipboardBase {
public:
  BareClipboard() : VelUIClipboardBase(nullptr) {}
};

TEST(VelUIClipboard, WithoutAHalfDropsWhatItIsGiven)
{
  int deleted = 0;
  auto* data = new VelUIDataObject;
  data->AddMimeData(new CountedMimeData("application/x-lost", deleted));
  BareClipboard clipboard;
  clipboard.SetData(data);
  // Counted while the clipboard still exists: with no half to pass the object to, SetData deletes
  // it itself and does not leave that to the destructor.
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(clipboard.GetData(), nullptr);
}
