/*
 * Checks a pane that shows one file reference as text and takes a dropped file or folder. The
 * fixture creates the pane under the inherited root and makes a temporary folder with a real
 * directory and a real file, since the drop tests depend on what exists on disk. Tests change the
 * path, format, type or model, then compare the shown text, the tooltip and the message codes
 * gathered in the log. Drops go through a helper that plays both the drag and the release.
 */
#include "TextControlsTestSupport.h"
#include "VelUI/Controls/VelUIPaneStaticPath.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Core/VelUIDragParameters.h"
#include "VelUI/Core/VelUIMimeData.h"
#include "VelUI/Models/VelUIModelFormatter.h"
#include "VelUI/Models/VelUIModelLocator.h"
#include "VelUI/Models/VelUIURLModel.h"
#include <cstdio>
#include <filesystem>
#include <memory>

using namespace VelUI;
using namespace VelUIControlsTest;

namespace {

class URLLocator : public VelUIModelLocator {
public:
  VelSys::FileSpecURL GetURL(const VelUIModel& model) const override
  {
    return static_cast<const VelUIURLModel&>(model).GetURL();
  }
};

class FixedFormatter : public VelUIModelFormatter {
public:
  Uni16String GetString(const VelUIModel&) const override { return u"(none)"; }
};

// Remembers the reference of each 'fild'.
class DropLog : public VelSys::Listener {
public:
  bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long code, VelSys::BroadcastParameter* parameter) override
  {
    // The code is tested first because the cast below expects a parameter that holds a single
    // FileSpecURL; other messages are passed over.
    if (code == kFileDroppedMessage)
      dropped.push_back(dynamic_cast<VelSys::BroadcastSingleParameter<VelSys::FileSpecURL>*>(parameter)->GetValue());
    return true;
  }
  std::vector<VelSys::FileSpecURL> dropped;
};

class StaticPathTest : public ControlsTest {
protected:
  StaticPathTest()
  {
    path = new VelUIPaneExtendedStaticPath(root.get(), FourCC("path"));
    path->AddListener(&log);
    // The process id keeps test processes that run at the same time apart. Tests within one
    // process reuse the name, so the destructor has to remove the folder.
    folder = std::filesystem::temp_directory_path() / ("velui-path-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Jobs");
    // Opening for writing and closing at once leaves an empty file; the tests need only its
    // existence.
    std::FILE* f = std::fopen((folder / "plan.txt").c_str(), "w");
    std::fclose(f);
  }
  ~StaticPathTest() override
  {
    path->SetModel(nullptr);
    std::filesystem::remove_all(folder);
  }
  Uni16String Shown() const { return path->GetStaticText()->GetText(); }
  static VelSys::FileSpecURL URLOf(const std::filesystem::path& p)
  {
    return VelSys::FileSpecURL(VelSys::FileSpec::FromPath(p.string()));
  }
  std::unique_ptr<VelUIDataObject> Files(const std::vector<std::filesystem::path>& files) const
  {
    auto data = std::make_unique<VelUIDataObject>();
    auto* list = new VelUIFileSpecMimeData();
    // The references all go into one mime object, so two files make one entry with two URLs, not
    // two entries.
    for (const auto& file : files)
      list->AddFileSpecURL(URLOf(file));
    data->AddMimeData(list);
    return data;
  }
  bool Drop(const VelUIDataObject& data, TransferAction action = kTransferCopy)
  {
    // The drag offers copy and move whatever action the drop uses, so a move is turned down by
    // Drop itself and not by the offer.
    VelUIDragParameter drag(&data, {0, 0}, nullptr, kTransferCopy | kTransferMove);
    const bool entered = path->DragEnter(drag);
    VelUIDropParameter drop(&data, {0, 0}, action, nullptr);
    const bool dropped = path->Drop(drop);
    EXPECT_EQ(entered, path->CanAcceptDrop(data));
    return dropped;
  }

  VelUIPaneExtendedStaticPath* path = nullptr;
  MessageLog log;
  std::filesystem::path folder;
};

} // namespace

TEST_F(StaticPathTest, ShowsTheFullPathOrTheNameWithThePathAsTooltip)
{
  EXPECT_EQ(path->GetClassID(), FourCC("spat"));
  EXPECT_EQ(path->GetPathFormat(), VelUIPaneStaticPath::kFormatFullPath);
  const VelSys::FileSpecURL jobs(std::string("file:///data/My%20Jobs/"));
  path->SetPath(jobs);
  EXPECT_EQ(Shown(), u"/data/My Jobs/");
  EXPECT_EQ(path->GetStaticText()->GetTooltip(), u"");
  EXPECT_EQ(Codes(log), "pval");
  // Setting an equal path sends nothing: the log still holds the single 'pval' of the first call.
  path->SetPath(jobs);
  EXPECT_EQ(Codes(log), "pval");

  path->SetPathFormat(VelUIPaneStaticPath::kFormatName);
  EXPECT_EQ(Shown(), u"My Jobs");
  EXPECT_EQ(path->GetStaticText()->GetTooltip(), u"/data/My Jobs/");
  path->SetPathFormat(VelUIPaneStaticPath::kFormatFullPath);
  EXPECT_EQ(Shown(), u"/data/My Jobs/");
  EXPECT_EQ(path->GetStaticText()->GetTooltip(), u"");

  path->SetPath(VelSys::FileSpecURL(std::string("smb://server/share/a.pdf")));
  EXPECT_EQ(Shown(), u"smb://server/share/a.pdf");
  // With a format outside the enum the shown text is left alone: the path moves on to b.pdf while
  // the pane still reads a.pdf.
  path->SetPathFormat(VelUIPaneStaticPath::Format(7));
  path->SetPath(VelSys::FileSpecURL(std::string("smb://server/share/b.pdf")));
  EXPECT_EQ(Shown(), u"smb://server/share/a.pdf");
}

TEST_F(StaticPathTest, ANewTypeEmptiesTheCurrentPath)
{
  path->SetPath(URLOf(folder / "plan.txt"));
  log.messages.clear();
  // The pane takes files from the start, so this is no change and sends nothing. Switching to
  // folders empties the path with one 'pval'; switching back finds it already empty and stays
  // silent.
  path->SetPathType(VelUIPaneStaticPath::kTypeFile);
  EXPECT_EQ(Codes(log), "");
  path->SetPathType(VelUIPaneStaticPath::kTypeFolder);
  EXPECT_FALSE(path->GetPathAsFileSpecURL().IsValid());
  EXPECT_EQ(Shown(), u"");
  EXPECT_EQ(Codes(log), "pval");
  path->SetPathType(VelUIPaneStaticPath::kTypeFile);
  EXPECT_EQ(Codes(log), "pval");
}

TEST_F(StaticPathTest, FollowsAModelThroughItsLocatorAndFormatter)
{
  VelUIPersistentURLModel model;
  path->SetLocator(new URLLocator());
  path->SetFormatter(new FixedFormatter());
  path->SetModel(&model);
  // The model holds no URL yet, so the formatter supplies the text. Once a URL arrives, the path
  // is shown instead of the formatter's fixed string.
  EXPECT_EQ(Shown(), u"(none)");
  log.messages.clear();
  model.SetURL(URLOf(folder / "plan.txt"));
  EXPECT_EQ(path->GetPathAsFileSpec().GetPath(), (folder / "plan.txt").string());
  EXPECT_EQ(Shown(), VelSys::Uni16StringFromUTF8((folder / "plan.txt").string()));
  EXPECT_EQ(Codes(log), ""); // a model's change is not the caller's
}

TEST_F(StaticPathTest, TakesOneExistingReferenceOfItsKind)
{
  DropLog drops;
  path->AddListener(&drops);
  EXPECT_FALSE(Drop(*Files({folder / "Jobs"})));
  // The same file given twice still counts as two references.
  EXPECT_FALSE(Drop(*Files({folder / "plan.txt", folder / "plan.txt"})));
  EXPECT_FALSE(Drop(*Files({folder / "missing.txt"})));
  EXPECT_FALSE(Drop(*Files({folder / "plan.txt"}), kTransferMove));
  EXPECT_TRUE(drops.dropped.empty());
  EXPECT_TRUE(Drop(*Files({folder / "plan.txt"})));
  ASSERT_EQ(drops.dropped.size(), 1u);
  EXPECT_EQ(drops.dropped[0], URLOf(folder / "plan.txt"));
  // The owner decides: the pane's own path stays.
  EXPECT_FALSE(path->GetPathAsFileSpecURL().IsValid());

  path->SetPathType(VelUIPaneStaticPath::kTypeFolder);
  EXPECT_TRUE(Drop(*Files({folder / "Jobs"})));
  EXPECT_FALSE(Drop(*Files({folder / "plan.txt"})));
  VelUIDataObject nothing;
  EXPECT_FALSE(Drop(nothing));
}
