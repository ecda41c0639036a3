#include "ProcessorSetupUI/Private/Source/ContainerBrowser.h"

#include "ContainerServer/ContainerServer.h"
#include "PanelKitLib/HalixServerManager.h"
#include "PanelKitLib/Label.h"
#include "Private/Source/ServerControl.h"
#include "ProcessorSetupUI/Private/Source/ServerLists.h"
#include "QMTypes/QMM_TClient.h"
#include "QMTypes/QM_TString.h"
#include "StepKernel/Properties.h"
#include "VelSys/Debug.h"
#include "VelSys/FileSpec.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelSys/Packages.h"
#include "VelUI/Controls/VelUIDrawingBase.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneLightweight.h"
#include "VelUI/Controls/VelUIPanePopup.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneStaticTextLightweight.h"
#include "VelUI/Controls/VelUIPaneTreeView.h"
#include "VelUI/Controls/VelUIPaneTreeViewFrame.h"
#include "VelUI/Controls/VelUITreeSelectors.h"
#include "VelUI/Controls/VelUIYesNoWindow.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIApplicationModalLoop.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIResourceManager.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIModelComparator.h"
#include "VelUI/Models/VelUIModelRenderer.h"
#include "VelUI/Models/VelUIMutableTreeModel.h"
#include "VelUI/Models/VelUIPaneLayout.h"
#include "VelUI/Models/VelUIStringModel.h"
#include "VelUI/Models/VelUIStringModelStrategies.h"
#include "VelUI/Models/VelUITreeModel.h"
#include "VelUI/Models/VelUITreeNode.h"
#include "VelUI/Models/VelUITreeSelection.h"

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

using VelSys::FourCC;

namespace {

constexpr const char* kTable = "ProcessorSetupUI";
constexpr unsigned int kCompareIgnoreCase = 1;
constexpr unsigned int kCompareNames = 11;
constexpr unsigned int kCancelButtonID = 2;
constexpr unsigned int kSelectButtonID = 3;

Uni16String Text(const char* key) { return VelSys::Localization::GetString(key, kTable, std::string()); }

// Path parts without an empty last one: 0 for the container list, 1 for a container.
int PathDepth(const VelSys::FileSpecURL& url)
{
  int parts = url.GetNumberOfPathParts();
  if (parts > 0 && url.GetPathPart(parts - 1).empty())
    --parts;
  return parts;
}

bool SameText(const Uni16String& a, const Uni16String& b, unsigned int options)
{
  return VelSys::Uni16CharCompareWithOptions(a, b, options) == 0;
}

// A container of another server than the connected one carries that server's name.
Uni16String WithForeignServer(const Uni16String& name, const VelSys::FileSpecURL& url)
{
  const Uni16String node = url.GetNodeName();
  const Uni16String server = VelSys::Uni16StringFromUTF8(Halix::ServerManager::Instance()->GetOrbelleEngineServer());
  if (SameText(node, server, kCompareIgnoreCase))
    return name;
  return name + VelSys::Uni16StringFromUTF8("@") + node;
}

// Whether `inner` is `outer` or lies in it: the same server, and `outer`'s path parts first.
bool Holds(const VelSys::FileSpecURL& outer, const VelSys::FileSpecURL& inner)
{
  const int depth = PathDepth(outer);
  if (depth == 0 || PathDepth(inner) < depth || !SameText(outer.GetNodeName(), inner.GetNodeName(), kCompareIgnoreCase))
    return false;
  for (int i = 0; i < depth; ++i)
    if (outer.GetPathPart(i) != inner.GetPathPart(i))
      return false;
  return true;
}

// Whether `url` lies in the folder that holds `container` (beside it or in it), or is that
// folder or one above it.
bool SharesContainerFolder(const VelSys::FileSpecURL& container, const VelSys::FileSpecURL& url)
{
  const int parent = PathDepth(container) - 1;
  if (parent < 0 || !SameText(container.GetNodeName(), url.GetNodeName(), kCompareIgnoreCase))
    return false;
  for (int i = 0; i < std::min(parent, PathDepth(url)); ++i)
    if (container.GetPathPart(i) != url.GetPathPart(i))
      return false;
  return true;
}

// The path parts of the job containers a URL lies in, beside or above: those of the listed
// container that holds it, else the deepest listed container whose folder it shares (a folder
// beside the containers is one of them, a folder above them no place to choose), else 1, a
// container being the first folder of a server path.
int ContainerDepth(const VelSys::FileSpecURL& url)
{
  int depth = 0;
  for (const ServerContainer& container : gServerContainers) {
    if (Holds(container.url, url))
      return PathDepth(container.url);
    if (SharesContainerFolder(container.url, url))
      depth = std::max(depth, PathDepth(container.url));
  }
  return depth > 0 ? depth : 1;
}

// A job container, or a folder above one: never a step's folder.
bool IsContainer(const VelSys::FileSpecURL& url)
{
  const int depth = PathDepth(url);
  return depth > 0 && depth <= ContainerDepth(url);
}

// A job container or a folder in one: where a folder may be made.
bool IsInContainer(const VelSys::FileSpecURL& url)
{
  const int depth = PathDepth(url);
  return depth > 0 && depth >= ContainerDepth(url);
}

// A server's file or folder as a step holds it, whichever way it was reached (the container
// list, a listing, which the server answers with "file" URLs, or a new folder): an "smb" URL
// without user or password, a folder's ending in '/'.
VelSys::FileSpecURL StepURL(const VelSys::FileSpecURL& url, bool folder)
{
  if (!url.IsValid() || url.GetNodeName().empty())
    return url;
  VelSys::FileSpecURL step = url;
  step.SetProtocol(std::string("smb"));
  step.SetUserName(Uni16String());
  step.SetPassword(Uni16String());
  if (folder && !step.IsFolderURL())
    step = VelSys::FileSpecURL(step.GetURLString() + "/");
  return step;
}

// Whether the server that the server manager names takes a connection to its file service;
// asked only when a listing came back empty, to tell an empty folder from a missing server.
bool ServerAnswers()
{
  try {
    QMM_TClient client;
    client.Connect(QM_TString(Halix::ServerManager::Instance()->GetOrbelleEngineServer()), QM_TString("FileServer"),
                   0, 0);
    return true;
  } catch (...) {
    return false;
  }
}

// Names the server asked, or, when none is (the one named does not answer), the one named.
Uni16String ServerNotReachableText()
{
  Uni16String text = Text("Brws/wind/SERVER NOT REACHABLE");
  const Uni16String placeholder = u"__SERVER_NAME__";
  const std::size_t at = text.find(placeholder);
  if (at != Uni16String::npos)
    text.replace(at, placeholder.size(), VelSys::Uni16StringFromUTF8(ServerLists::ShownServer()));
  return text;
}

// The tree ---------------------------------------------------------------------------------

class ContainerBrowserTreeModel;

class ContainerBrowserNode : public VelUI::VelUIStringModel, public VelUI::VelUITreeNode {
public:
  ContainerBrowserNode(const VelSys::FileSpecURL& url, ContainerBrowserTreeModel* model, bool isFolder);
  // The row that says that the folder above it is empty.
  static ContainerBrowserNode* MakeEmptyHint(ContainerBrowserTreeModel* model);

  Uni16String GetString() const override { return mName; }

  // Lists an unlisted folder from the server once; answers the number of its entries. A folder
  // the server lists as empty gets the empty hint as its one child.
  int BuildFileList();
  // Whether the last listing came back empty because the server did not answer.
  bool ServerFailed() const { return mServerFailed; }
  bool IsEmptyHint() const { return mEmptyHint; }
  // Drops the empty hint before a first entry is added; answers whether there was one.
  bool RemoveEmptyHint()
  {
    if (GetNumberOfChildren() != 1 || !Child(0)->IsEmptyHint())
      return false;
    delete Extract(0);
    return true;
  }
  // Deletes the children, last first, and marks the folder unlisted.
  void Reset();
  void SetURL(const VelSys::FileSpecURL& url) { mURL = url; }

  const VelSys::FileSpecURL& GetURL() const { return mURL; }
  const char* GetImageName() const { return mImageName; }
  bool IsFolder() const { return mIsFolder; }
  bool IsListed() const { return mChildCount >= 0; }
  int GetChildCount() const { return mChildCount; }
  ContainerBrowserNode* Child(int index) const { return static_cast<ContainerBrowserNode*>(GetChild(index)); }
  // Appends a listed child (a new folder) and counts it.
  void AppendChild(ContainerBrowserNode* child)
  {
    Add(child);
    mChildCount = GetNumberOfChildren();
  }

  // Extension (lower case) to image name, from the "Manager_File_*.png" resources.
  static std::map<Uni16String, std::string> sExtensionToImageMap;

private:
  static void LoadExtensionMap();

  VelSys::FileSpecURL mURL;
  ContainerBrowserTreeModel* mTreeModel;
  Uni16String mName;
  const char* mImageName;
  int mChildCount;
  bool mIsFolder;
  bool mEmptyHint = false;
  bool mServerFailed = false;
};

std::map<Uni16String, std::string> ContainerBrowserNode::sExtensionToImageMap;

class ContainerBrowserTreeModel : public VelUI::VelUITreeModel, public VelUI::VelUIMutableTreeModel {
public:
  ContainerBrowserTreeModel() : mRoot(std::make_unique<ContainerBrowserNode>(VelSys::FileSpecURL(), this, true)) {}

  ContainerBrowserNode* GetRoot() const { return mRoot.get(); }
  bool IsFoldersOnly() const { return mFoldersOnly; }
  void SetFoldersOnly(bool foldersOnly) { mFoldersOnly = foldersOnly; }
  // Whether the last listing found the server gone.
  bool ServerFailed() const { return mServerFailed; }
  void SetServerFailed(bool failed) { mServerFailed = failed; }

  VelUI::VelUIModel* GetRootItem() const override { return mRoot.get(); }
  int GetNumberOfChildren(VelUI::VelUIModel* item) const override
  {
    auto* node = dynamic_cast<ContainerBrowserNode*>(item);
    if (!node)
      return 0;
    node->BuildFileList();
    return node->GetNumberOfChildren();
  }
  VelUI::VelUIModel* GetChildItem(VelUI::VelUIModel* item, int index) const override
  {
    auto* node = dynamic_cast<ContainerBrowserNode*>(item);
    if (!node || index < 0 || index >= node->GetNumberOfChildren())
      return nullptr;
    return node->Child(index);
  }
  bool IsLeaf(VelUI::VelUIModel* item) const override
  {
    auto* node = dynamic_cast<ContainerBrowserNode*>(item);
    return !node || !node->IsFolder();
  }
  bool CanInsertChildItem(VelUI::VelUIModel*, int) const override { return false; }
  bool CanExtractChildItem(VelUI::VelUIModel*, int) const override { return false; }
  void InsertChildItem(VelUI::VelUIModel* parent, int index, VelUI::VelUIModel* item) override
  {
    auto* node = dynamic_cast<ContainerBrowserNode*>(parent);
    auto* child = dynamic_cast<ContainerBrowserNode*>(item);
    if (!node || !child)
      return;
    node->Insert(index, child);
    NotifyTreeNodesInserted(node->GetPath(), index, index);
  }
  VelUI::VelUIModel* ExtractChildItem(VelUI::VelUIModel* parent, int index) override
  {
    auto* node = dynamic_cast<ContainerBrowserNode*>(parent);
    if (!node)
      return nullptr;
    auto* child = static_cast<ContainerBrowserNode*>(node->Extract(index));
    NotifyTreeNodesRemoved(node->GetPath(), index, index);
    return child;
  }

private:
  std::unique_ptr<ContainerBrowserNode> mRoot;
  bool mFoldersOnly = false;
  bool mServerFailed = false;
};

ContainerBrowserNode::ContainerBrowserNode(const VelSys::FileSpecURL& url, ContainerBrowserTreeModel* model,
                                           bool isFolder)
    : mURL(url), mTreeModel(model), mName(url.GetName()), mImageName(isFolder ? "Folder" : "File"),
      mChildCount(isFolder ? -1 : 0), mIsFolder(isFolder)
{
  if (IsContainer(url))
    mName = WithForeignServer(mName, url);
  if (isFolder)
    return;
  const std::size_t dot = mName.rfind(u'.');
  if (dot == Uni16String::npos || dot + 1 >= mName.size())
    return;
  const Uni16String extension = VelSys::CreateLowercaseString(mName.substr(dot + 1));
  if (sExtensionToImageMap.empty())
    LoadExtensionMap();
  const auto found = sExtensionToImageMap.find(extension);
  if (found != sExtensionToImageMap.end())
    mImageName = found->second.c_str();
}

ContainerBrowserNode* ContainerBrowserNode::MakeEmptyHint(ContainerBrowserTreeModel* model)
{
  auto* hint = new ContainerBrowserNode(VelSys::FileSpecURL(), model, false);
  hint->mName = Text("Brws/wind/EMPTY");
  hint->mImageName = nullptr;
  hint->mEmptyHint = true;
  return hint;
}

void ContainerBrowserNode::LoadExtensionMap()
{
  // The images ship in the application's resource folder as Manager_File_<extension>.png.
  const VelSys::FileSpec folder = VelSys::Packages::GetInstance().GetResourceFolder();
  if (!folder.IsValid())
    return;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder.GetPath(), error)) {
    const std::string name = entry.path().filename().string();
    const std::string prefix = "Manager_File_", suffix = ".png";
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    const std::string extension = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    sExtensionToImageMap[VelSys::Uni16StringFromUTF8(extension)] = name.substr(8, name.size() - 8 - suffix.size());
  }
}

int ContainerBrowserNode::BuildFileList()
{
  if (mChildCount >= 0)
    return mChildCount;
  std::vector<VelSys::FileSpecURL> urls;
  std::vector<bool> folders;
  GetFilesOnServer(urls, folders, mURL, "*", "*", mTreeModel->IsFoldersOnly() ? 1 : 0);
  while (GetNumberOfChildren() > 0)
    delete Extract(GetNumberOfChildren() - 1);
  for (std::size_t i = 0; i < urls.size() && i < folders.size(); ++i)
    Add(new ContainerBrowserNode(urls[i], mTreeModel, folders[i]));
  mChildCount = GetNumberOfChildren();
  // Nothing listed: an empty folder, or no server. The container list needs no server when it
  // holds containers.
  mServerFailed = mChildCount == 0 && (PathDepth(mURL) > 0 || gServerContainers.empty()) && !ServerAnswers();
  if (mChildCount == 0 && !mServerFailed)
    Add(MakeEmptyHint(mTreeModel));
  return mChildCount;
}

void ContainerBrowserNode::Reset()
{
  while (GetNumberOfChildren() > 0)
    delete Extract(GetNumberOfChildren() - 1);
  mChildCount = -1;
}

class BrowserTreeView : public VelUI::VelUIPaneTreeView {
public:
  using VelUIPaneTreeView::VelUIPaneTreeView;
};

// One row at a time, never the empty hint: a click on it changes nothing, and the arrow keys
// pass over it to the next row in their direction.
class BrowserTreeSelector : public VelUI::VelUITreeSelector {
public:
  BrowserTreeSelector(VelUI::VelUITreeSelection* selection, const ContainerBrowserTreeModel& model)
      : mRows(selection), mModel(model)
  {
  }

  bool OnMouseDown(const std::vector<VelUI::VelUITreePath>& rows, int row,
                   const VelUI::VelUIPane::ClickActionParameters& parameters) override
  {
    return IsHint(rows, row) || mRows.OnMouseDown(rows, row, parameters);
  }
  bool OnKeyDown(const std::vector<VelUI::VelUITreePath>& rows, int row, VelUI::VelUIKeyboardEvent& event) override
  {
    constexpr unsigned int kKeyDown = 125, kKeyUp = 126;
    const int step = event.GetKey() == kKeyDown ? 1 : event.GetKey() == kKeyUp ? -1 : 0;
    while (step != 0 && IsHint(rows, row))
      row += step;
    // Nothing but hints that way: the selection stays.
    if (row < 0 || row >= static_cast<int>(rows.size()) || IsHint(rows, row))
      return event.GetModifiers() == 0;
    return mRows.OnKeyDown(rows, row, event);
  }
  bool OnUpdateMenuItem(const std::vector<VelUI::VelUITreePath>& rows, VelUI::VelUIMenuItem& item) override
  {
    return mRows.OnUpdateMenuItem(rows, item);
  }
  bool OnExecuteMenuItem(const std::vector<VelUI::VelUITreePath>& rows, const VelUI::VelUIMenuItem& item) override
  {
    return mRows.OnExecuteMenuItem(rows, item);
  }

private:
  bool IsHint(const std::vector<VelUI::VelUITreePath>& rows, int row) const;

  VelUI::VelUISingleTreeSelector mRows;
  const ContainerBrowserTreeModel& mModel;
};

bool BrowserTreeSelector::IsHint(const std::vector<VelUI::VelUITreePath>& rows, int row) const
{
  if (row < 0 || row >= static_cast<int>(rows.size()))
    return false;
  const auto* node = dynamic_cast<const ContainerBrowserNode*>(VelUI::GetItem(mModel, rows[static_cast<std::size_t>(row)]));
  return node && node->IsEmptyHint();
}

class BrowserModelComparator : public VelUI::VelUIModelComparator {
public:
  bool Less(const VelUI::VelUIModel& a, const VelUI::VelUIModel& b) override
  {
    const auto* left = dynamic_cast<const ContainerBrowserNode*>(&a);
    const auto* right = dynamic_cast<const ContainerBrowserNode*>(&b);
    if (!left || !right)
      return false;
    return VelSys::Uni16CharCompareWithOptions(left->GetString(), right->GetString(), kCompareNames) == 1;
  }
};

// A row's icon: the image fitted into its standard size (16 by 16), centred, 4 above the middle.
class BrowserPaneImage : public VelUI::VelUIPaneLightweight {
public:
  explicit BrowserPaneImage(VelUI::VelUIPane* parent) : VelUIPaneLightweight(parent, 0u) {}

  void SetImage(VelUI::VelUIDrawingImage* image) { mImage = image; }
  void SetImageSize(unsigned int width, unsigned int height)
  {
    mWidth = width;
    mHeight = height;
  }

  void SetupAlignmentAndFitting()
  {
    SetContentSize(mWidth, mHeight);
    if (!mImage || mImage->GetWidth() == 0 || mImage->GetHeight() == 0)
      return;
    mScaleX = static_cast<double>(mWidth) / mImage->GetWidth();
    mScaleY = static_cast<double>(mHeight) / mImage->GetHeight();
    const Rectangle& bounds = GetLocalBounds();
    const double width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    mTransform = VelSys::TemplateMatrix<double>(mScaleX, 0, 0, mScaleY, (width - mImage->GetWidth() * mScaleX) * 0.5,
                                                (height - mImage->GetHeight() * mScaleY) * 0.5 - 4);
  }

protected:
  void GetStandardSizeSelf(unsigned int& width, unsigned int& height) const override
  {
    width = mWidth;
    height = mHeight;
  }
  void UpdateGeometrySelf() override
  {
    SetupAlignmentAndFitting();
    VelUIPaneLightweight::UpdateGeometrySelf();
  }
  void DrawSelf(const Rectangle&) override
  {
    if (!mImage)
      return;
    VelUI::VelUIDrawing drawing(this, VelUI::VelUIDrawingBase::kOriginTopLeft);
    if (!drawing.Begin())
      return;
    drawing.Save();
    drawing.PrecatTransform(mTransform);
    drawing.DrawImage(*mImage, VelUI::VelUIDrawingBase::RectI(0, 0, static_cast<int>(mImage->GetHeight()),
                                                              static_cast<int>(mImage->GetWidth())));
    drawing.Restore();
    drawing.End();
  }

private:
  VelUI::VelUIDrawingImage* mImage = nullptr; // the image cache's
  unsigned int mHeight = 16;
  unsigned int mWidth = 16;
  VelSys::TemplateMatrix<double> mTransform;
  double mScaleX = 1.0;
  double mScaleY = 1.0;
};

class BrowserNodePane : public VelUI::VelUIPaneContainingLightweight {
public:
  explicit BrowserNodePane(VelUI::VelUIPane* parent) : VelUIPaneContainingLightweight(parent, 0u)
  {
    mImage = new BrowserPaneImage(this);
    mText = new VelUI::VelUIPaneStaticTextLightweight(this, 0u);
    // The text shows its node, the model of its colour, through a formatter: without one a
    // model shows as no text at all.
    mText->SetFormatter(new VelUI::VelUIStringModelFormatter);
    // The empty hint is greyed; every other row in the list's text colour.
    mText->SetColorGetter([](const VelUI::VelUIModel& model) {
      const auto* node = dynamic_cast<const ContainerBrowserNode*>(&model);
      const VelUI::VelUIRGBColor text = VelUI::Colors::System(VelUI::SystemColor::kText);
      return node && node->IsEmptyHint()
                 ? VelUI::Colors::Mix(text, VelUI::Colors::System(VelUI::SystemColor::kBase), 0.5f)
                 : text;
    });
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 1, 5);
    box->AddItem(mImage, 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
    box->AddItem(mText, 1, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    SetLayout(box);
  }
  BrowserPaneImage* GetImage() const { return mImage; }
  VelUI::VelUIPaneStaticTextLightweight* GetTextPane() const { return mText; }

private:
  BrowserPaneImage* mImage;
  VelUI::VelUIPaneStaticTextLightweight* mText;
};

class BrowserNodeRenderer : public VelUI::VelUIModelRenderer {
public:
  VelUI::VelUIPane* CreatePane(VelUI::VelUIPane* parent) override { return new BrowserNodePane(parent); }
  void UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* model, const Options&) override
  {
    auto* row = dynamic_cast<BrowserNodePane*>(&pane);
    auto* node = dynamic_cast<ContainerBrowserNode*>(model);
    if (!row || !node)
      return;
    row->GetTextPane()->SetModel(node);
    BrowserPaneImage* image = row->GetImage();
    image->SetImage(nullptr);
    if (node->GetImageName()) {
      VelUI::VelUIDrawingImage* found = VelUI::VelUIResourceManager::Instance()->GetImage(node->GetImageName(), "Manager");
      if (found && found->IsValid()) {
        image->SetImage(found);
        image->SetImageSize(found->GetWidth(), found->GetHeight());
        image->SetupAlignmentAndFitting();
      }
    }
    // Icons are drawn 16 by 16 whatever the resource's size.
    image->SetImageSize(16, 16);
    image->SetupAlignmentAndFitting();
    image->Invalidate();
  }
};

// How many 16-bit units the two texts share from their first.
std::size_t CommonPrefix(const Uni16String& a, const Uni16String& b)
{
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n])
    ++n;
  return n;
}

ContainerBrowserNode* GetMatchingChild(ContainerBrowserNode& node, const Uni16String& name)
{
  ContainerBrowserNode* best = nullptr;
  std::size_t bestLength = 0;
  for (int i = 0; i < node.GetNumberOfChildren(); ++i) {
    ContainerBrowserNode* child = node.Child(i);
    if (child->IsEmptyHint())
      continue;
    const std::size_t length = CommonPrefix(child->GetString(), name);
    if (length > bestLength) {
      best = child;
      bestLength = length;
    }
  }
  return best;
}

// NEW FOLDER's dialog -------------------------------------------------------------------------

class NewFolderWindow : public VelUI::VelUIYesNoWindow {
public:
  explicit NewFolderWindow(Uni16String& name)
      : VelUIYesNoWindow(0x308, FourCC("NFol"), FourCC("NFol"), nullptr), mName(name)
  {
    SetText(Text("NFol/wind/NEW FOLDER"));
    VelUI::VelUIPane* root = GetWindowPane();
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
    box->AddItem(new Halix::Label(root, Text("NFol/wind/FOLDER NAME"), nullptr), 0, VelUI::kSizeHintStandard,
                 VelUI::kSizeHintStandard);
    mEntry = new VelUI::VelUIPaneEditEntry(root, 0u);
    mEntry->SetModel(&mModel);
    box->AddItem(mEntry, 1, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    SetContent(box);
    SetYesButton(VelSys::Localization::GetString("OK"), true);
    SetCancelButton(VelSys::Localization::GetString("CANCEL"), true);
    SetMinAndMaxSize(300, 50, 0, 0);
    Pack();
    Place(nullptr);
    SetDefaultFocusedPane(mEntry);
  }
  ~NewFolderWindow() override { mEntry->SetModel(nullptr); }

  VelUI::VelUIPaneEditEntry* GetEntry() const { return mEntry; }

protected:
  void YesSelf() override
  {
    mEntry->UpdateModel();
    mName = mModel.GetString();
    VelUIYesNoWindow::YesSelf();
  }

private:
  Uni16String& mName;
  VelUI::VelUIPersistentStringModel mModel;
  VelUI::VelUIPaneEditEntry* mEntry = nullptr;
};

// A name that would not make one new folder in the shown one: nothing, ".", ".." or a path.
bool IsUsableFolderName(const Uni16String& name)
{
  if (name.empty() || name == u"." || name == u"..")
    return false;
  return name.find(u'/') == Uni16String::npos;
}

} // namespace

// The window ---------------------------------------------------------------------------------

class ContainerBrowser::Window : public VelUI::VelUIWindow {
public:
  Window(unsigned int layer, unsigned int id);
  ~Window() override;

  void Browse(SelectionType type, const VelSys::FileSpecURL& start, VelSys::FileSpecURL* result,
              const Uni16String& title);
  bool IsSelectionMade() const { return mSelectionMade; }
  bool HasModalLoop() const { return mModalLoop != nullptr; }
  void RunModalLoop();
  const VelSys::FileSpecURL& GetCurrentURL() const { return mCurrentURL; }

  VelUI::VelUIPanePopup* mDirectoryPopup = nullptr;
  BrowserTreeView* mTreeView = nullptr;
  VelUI::VelUIPaneButton* mCancelButton = nullptr;
  VelUI::VelUIPaneButton* mSelectButton = nullptr;
  VelUI::VelUIPaneButton* mNewFolderButton = nullptr;
  VelUI::VelUIPaneStaticText* mMessageText = nullptr;
  VelUI::VelUIPaneStaticText* mStatusText = nullptr;

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;
  void HandleEvent(VelUI::VelUIEvent& event) override;

protected:
  bool DoCloseSelf() override;
  void ShowSelfAfter() override;

private:
  // Whether the URL may be the choice: a file, or in folder mode a folder in a container.
  bool CanChoose(const VelSys::FileSpecURL& url) const;
  void Accept();
  void SetSelectButton(const Uni16String& name, bool open);
  void ChangeSelection(bool select);
  void ChangeDirectory(const Uni16String& childName);
  void BuildDirectoryPopup(const VelSys::FileSpecURL& url);
  bool BuildFileList(const VelSys::FileSpecURL& url);
  void UpdateRoot();
  void NewFolder();
  void UpdateNewFolderButton();
  void SelectPopupItem(int index);
  void SelectNode(ContainerBrowserNode* node);
  void SelectFirstRow();
  void ShowServerStatus();
  // Forgets what was listed from a server named before and shows the container list of the
  // one named now (nothing, while it is not reached).
  void ShowContainerListAnew();
  // The server did not answer a request of the operator's: the status line says so, and the
  // operator is told at once.
  void ReportServerGone();
  ContainerBrowserNode* SelectedNode() const;

  VelSys::FileSpecURL* mResultURL = nullptr;
  std::unique_ptr<ContainerBrowserTreeModel> mTreeModel;
  std::vector<Uni16String> mDirectoryNames;
  bool mSelectionMade = false;
  bool mChangingDirectory = false;
  bool mSettingPopup = false;
  VelSys::FileSpecURL mCurrentURL;
  VelSys::FileSpecURL mStartURL;
  VelSys::FileSpecURL mDirectoryURL;
  std::string mListedServer; // whose folders the window lists
  SelectionType mSelectionType = kSelectFile;
  std::unique_ptr<VelUI::VelUIApplicationModalLoop> mModalLoop;
  VelUI::VelUITreeSelection* mTreeSelection = nullptr;
  VelUI::VelUIPaneLayout* mNewFolderItem = nullptr; // owned by the layout
  VelUI::VelUIPaneLayout* mStatusItem = nullptr;    // owned by the layout
};

ContainerBrowser::Window::Window(unsigned int layer, unsigned int id)
    : VelUIWindow(layer | 0x1000, id, nullptr), mTreeModel(std::make_unique<ContainerBrowserTreeModel>())
{
  SetModalModeKeyword(id);
  VelUI::VelUIPane* root = GetWindowPane();
  auto* border = new VelUI::VelUIBorderLayout(15, 5);

  auto* top = new VelUI::VelUIBoxLayout(VelUI::kVertical, 0, 5);
  if ((layer & 0xFFF) == 0x307) {
    mMessageText = new VelUI::VelUIPaneStaticText(root, 0u, Uni16String(), VelUI::kTextAlignCenter);
    top->AddItem(mMessageText, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  }
  auto* popupRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
  mDirectoryPopup = new VelUI::VelUIPanePopup(root, 0u);
  popupRow->AddItem(mDirectoryPopup, 1, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  top->AddItem(popupRow, 0);
  mStatusText = new VelUI::VelUIPaneStaticText(root, 0u, Uni16String(), VelUI::kTextAlignLeft);
  mStatusText->SetTextMultilined(true);
  // A hidden pane would still take its row in the box; the item leaves it out.
  mStatusItem = new VelUI::VelUIPaneLayout(mStatusText, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  mStatusItem->SetVisible(false);
  top->AddItem(mStatusItem, 0);
  border->SetTop(top);

  mTreeView = new BrowserTreeView(root, 0u);
  border->SetCenter(mTreeView, VelUI::kSizeHintFill, VelUI::kSizeHintFill);

  auto* bottom = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
  mNewFolderButton = new VelUI::VelUIPaneButton(root, 0u, Text("Brws/wind/NEW FOLDER"));
  mNewFolderItem = new VelUI::VelUIPaneLayout(mNewFolderButton, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  bottom->AddItem(mNewFolderItem, 0);
  mCancelButton = new VelUI::VelUIPaneButton(root, kCancelButtonID, VelSys::Localization::GetString("CANCEL"));
  bottom->AddItem(mCancelButton, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  mSelectButton = new VelUI::VelUIPaneButton(root, kSelectButtonID, Text("Brws/wind/SELECT"));
  bottom->AddItem(mSelectButton, 1, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  border->SetBottom(bottom);
  root->SetLayout(border);
  SetRejectPaneID(kCancelButtonID);

  mTreeView->SetNumberOfColumns(1);
  mTreeView->SetRenderer(0, new BrowserNodeRenderer);
  mTreeView->SetComparator(0, new BrowserModelComparator);
  mTreeView->SetSelectionMode(1);
  mTreeView->SetSelector(new BrowserTreeSelector(mTreeView->GetSelection(), *mTreeModel));
  mTreeView->SetShowRoot(false);
  mTreeView->SetModel(mTreeModel.get());
  mTreeSelection = mTreeView->GetSelection();

  mDirectoryPopup->AddListener(this);
  mTreeView->AddListener(this);
  mTreeSelection->AddListener(this);
  mCancelButton->AddListener(this);
  mSelectButton->AddListener(this);
  mNewFolderButton->AddListener(this);
  // A server found gone is listed again once it answers.
  ServerControl::Instance()->AddListener(this);

  SetHideOnClose(true);
  SetMinAndMaxSize(300, 200, 0, 0);
  Pack();
  // Room for a few levels of folders and a named SELECT button until the user sizes it.
  SetSize(460, 360);
  SetRestoreWindowLayoutOptions(kRestoreLayoutOneGroup | kRestoreLayoutSize);
  RestoreLayout();
  Place(nullptr);
}

ContainerBrowser::Window::~Window()
{
  StopListening();
  mTreeView->SetModel(nullptr);
}

void ContainerBrowser::Window::ShowSelfAfter()
{
  VelUIWindow::ShowSelfAfter();
  if (mModalLoop && GetWindowKind() == 8)
    mModalLoop->StartModalLoop();
}

bool ContainerBrowser::Window::DoCloseSelf()
{
  if (mModalLoop)
    mModalLoop->QuitModalLoop();
  return VelUIWindow::DoCloseSelf();
}

void ContainerBrowser::Window::Browse(SelectionType type, const VelSys::FileSpecURL& start,
                                      VelSys::FileSpecURL* result, const Uni16String& title)
{
  mSelectionType = type;
  mResultURL = result;
  SetSelectButton(Uni16String(), false);
  mNewFolderItem->SetVisible(type == kSelectFolder);
  GetWindowPane()->UpdateGeometry();

  mChangingDirectory = false;
  mSelectionMade = false;
  mCurrentURL.MakeInvalid();
  mTreeModel->SetFoldersOnly(type == kSelectFolder);

  mStartURL = start;
  ServerLists::ForgetOtherServers();
  mListedServer = ServerLists::ShownServer();
  // Where the stored folder lies is told by the server's containers, read now when no list
  // was read yet. Without them and without a server that answers, no level of its path is
  // known to lie in a container: the browser starts at the container list.
  bool placeKnown = PathDepth(mStartURL) > 0;
  if (placeKnown && gServerContainers.empty()) {
    placeKnown = !Halix::ServerManager::Instance()->GetOrbelleEngineServer().empty();
    if (placeKnown)
      ContainerServerUpdate();
    placeKnown = placeKnown && (!gServerContainers.empty() || ServerAnswers());
  }
  if (placeKnown) {
    // A container (kept by an older list) shows in the container list, where it cannot be chosen.
    const bool container = IsContainer(mStartURL);
    if (!container)
      mCurrentURL = mStartURL;
    VelSys::FileSpecURL folder = mStartURL;
    folder.ToParent();
    // The container list is the URL without any path.
    if (container || PathDepth(folder) == 0)
      folder = VelSys::FileSpecURL();
    BuildDirectoryPopup(folder);
    BuildFileList(folder);
    mTreeSelection->SuspendNotifications();
    mTreeSelection->Clear();
    // A folder above the containers has no row among them.
    if (!container || PathDepth(mStartURL) == ContainerDepth(mStartURL))
      SelectNode(GetMatchingChild(*mTreeModel->GetRoot(), container ? WithForeignServer(mStartURL.GetName(), mStartURL)
                                                                    : mStartURL.GetName()));
    mTreeSelection->ResumeNotifications();
    if (type == kSelectFolder)
      mSelectButton->SetEnabled(!container && !mTreeModel->ServerFailed());
  } else {
    BuildDirectoryPopup(VelSys::FileSpecURL());
    BuildFileList(VelSys::FileSpecURL());
    UpdateNewFolderButton();
    // The container list holds nothing to choose as a folder.
    if (type == kSelectFolder)
      mSelectButton->SetEnabled(false);
  }
  SelectPopupItem(0);
  SetText(title);
  if (mMessageText)
    mMessageText->SetText(title);
  mSelectionMade = false;
  ShowServerStatus();

  if (!mModalLoop && (GetWindowLayer() & 0xFFFF) == 0x1308)
    mModalLoop = std::make_unique<VelUI::VelUIApplicationModalLoop>(this);
  SetDefaultFocusedPane(mTreeView);
}

void ContainerBrowser::Window::RunModalLoop()
{
  RestoreLayout();
  // Showing runs the loop, which ends when the window closes.
  if (VelUI::gApplication)
    VelUI::gApplication->DoShowModalWindow(this, nullptr);
  SaveLayout();
  if (mSelectionMade && mResultURL)
    *mResultURL = mCurrentURL;
}

bool ContainerBrowser::Window::CanChoose(const VelSys::FileSpecURL& url) const
{
  if (!url.IsValid() || PathDepth(url) == 0)
    return false;
  return mSelectionType != kSelectFolder || !IsContainer(url);
}

void ContainerBrowser::Window::Accept()
{
  // Nothing that may be chosen: the window closes as CANCEL closes it.
  if (!CanChoose(mCurrentURL)) {
    DoClose();
    return;
  }
  mSelectionMade = true;
  mCurrentURL = StepURL(mCurrentURL, mSelectionType == kSelectFolder);
  if (mResultURL)
    *mResultURL = mCurrentURL;
  DoClose();
}

void ContainerBrowser::Window::SetSelectButton(const Uni16String& name, bool open)
{
  Uni16String title = Text(open ? "Brws/wind/OPEN" : "Brws/wind/SELECT");
  if (!name.empty())
    title += u" \"" + name + u"\"";
  mSelectButton->SetText(title);
}

ContainerBrowserNode* ContainerBrowser::Window::SelectedNode() const
{
  if (mTreeSelection->IsEmpty())
    return nullptr;
  return dynamic_cast<ContainerBrowserNode*>(VelUI::GetItem(*mTreeModel, *mTreeSelection->Begin()));
}

void ContainerBrowser::Window::SelectPopupItem(int index)
{
  mSettingPopup = true;
  mDirectoryPopup->SelectItem(index);
  mSettingPopup = false;
}

void ContainerBrowser::Window::SelectNode(ContainerBrowserNode* node)
{
  if (!node)
    return;
  const VelUI::VelUITreePath path = node->GetPath();
  mTreeSelection->SetSelected(path, true);
  mTreeSelection->SetAnchorPath(path);
  mTreeSelection->SetLeadPath(path);
  mTreeView->ScrollTo(path);
}

void ContainerBrowser::Window::SelectFirstRow()
{
  mTreeSelection->SuspendNotifications();
  mTreeSelection->Clear();
  // The empty hint is no row to start on.
  for (const VelUI::VelUITreePath& row : mTreeView->GetFrame()->GetRowPaths()) {
    const auto* node = dynamic_cast<ContainerBrowserNode*>(VelUI::GetItem(*mTreeModel, row));
    if (!node || node->IsEmptyHint())
      continue;
    mTreeSelection->SetSelected(row, true);
    mTreeSelection->SetAnchorPath(row);
    mTreeSelection->SetLeadPath(row);
    mTreeView->ScrollTo(row);
    break;
  }
  mTreeSelection->ResumeNotifications();
}

void ContainerBrowser::Window::UpdateNewFolderButton()
{
  // A folder is made in a container, never above one, and never where the server does not
  // answer.
  if (mSelectionType == kSelectFolder)
    mNewFolderButton->SetEnabled(IsInContainer(mDirectoryURL) && !mTreeModel->ServerFailed());
}

void ContainerBrowser::Window::BuildDirectoryPopup(const VelSys::FileSpecURL& url)
{
  mDirectoryURL = url;
  mDirectoryNames.clear();
  // The folders down to the container, then the container list: nothing above a container.
  if (IsInContainer(url)) {
    const int container = ContainerDepth(url) - 1;
    for (int i = PathDepth(url) - 1; i >= container; --i) {
      Uni16String name = url.GetPathPart(i);
      if (i == container)
        name = WithForeignServer(name, url);
      mDirectoryNames.push_back(name);
    }
  }
  mDirectoryNames.push_back(Text("Brws/wind/CONTAINERS"));
  mSettingPopup = true;
  mDirectoryPopup->Clear();
  mDirectoryPopup->SetStringList(mDirectoryNames);
  mSettingPopup = false;
}

bool ContainerBrowser::Window::BuildFileList(const VelSys::FileSpecURL& url)
{
  ContainerBrowserNode* root = mTreeModel->GetRoot();
  if (root->GetURL() != url) {
    root->SetURL(url);
    root->Reset();
  }
  mTreeView->SuspendUpdating();
  const int count = root->BuildFileList();
  mTreeModel->SetServerFailed(root->ServerFailed());
  mTreeView->SetModel(mTreeModel.get());
  mTreeView->ResumeUpdating();
  SelectFirstRow();
  mTreeView->SetFocus();
  ShowServerStatus();
  return count > 0 || mSelectionType == kSelectFile;
}

void ContainerBrowser::Window::ShowServerStatus()
{
  const bool failed = mTreeModel->ServerFailed();
  UpdateNewFolderButton();
  if (failed) {
    // Nothing can be chosen from a server that does not answer; its rows are gone.
    SetSelectButton(Uni16String(), false);
    mSelectButton->MakeAcceptButton(false);
    SetAcceptPaneID(0);
    mSelectButton->SetEnabled(false);
  }
  if (failed == mStatusItem->IsVisible())
    return;
  if (failed)
    mStatusText->SetText(ServerNotReachableText());
  mStatusItem->SetVisible(failed);
  GetWindowPane()->UpdateGeometry();
}

void ContainerBrowser::Window::ShowContainerListAnew()
{
  ServerLists::ForgetOtherServers();
  mListedServer = ServerLists::ShownServer();
  mCurrentURL.MakeInvalid();
  ContainerBrowserNode* root = mTreeModel->GetRoot();
  root->SetURL(VelSys::FileSpecURL());
  root->Reset();
  mDirectoryURL = VelSys::FileSpecURL();
  ChangeDirectory(Uni16String());
}

void ContainerBrowser::Window::ReportServerGone()
{
  mTreeModel->SetServerFailed(true);
  ShowServerStatus();
  VelSys::debug("%s", VelSys::UTF8FromUni16String(ServerNotReachableText()).c_str());
}

void ContainerBrowser::Window::UpdateRoot()
{
  ContainerBrowserNode* root = mTreeModel->GetRoot();
  root->Reset();
  mTreeView->SuspendUpdating();
  root->BuildFileList();
  mTreeModel->SetServerFailed(root->ServerFailed());
  mTreeView->SetModel(mTreeModel.get());
  mTreeView->ResumeUpdating();
  SelectFirstRow();
  ShowServerStatus();
}

void ContainerBrowser::Window::ChangeSelection(bool select)
{
  ContainerBrowserNode* node = SelectedNode();
  if (!node || node->IsEmptyHint())
    return;
  // A container is opened, never chosen.
  const bool container = IsContainer(node->GetURL());
  if (node->IsFolder()) {
    if (mSelectionType == kSelectFolder && !container) {
      if (select) {
        Accept();
        return;
      }
      mCurrentURL = node->GetURL();
    }
  } else {
    mCurrentURL = node->GetURL();
    if (mSelectionType == kSelectFile) {
      Accept();
      return;
    }
  }
  VelSys::FileSpecURL target = node->GetURL();
  if (node->IsFolder() && !target.IsFolderURL())
    target = VelSys::FileSpecURL(target.GetURLString() + "/");
  BuildDirectoryPopup(target);
  if (BuildFileList(target) || container)
    SelectPopupItem(0);
  else
    Accept();
  UpdateNewFolderButton();
}

void ContainerBrowser::Window::ChangeDirectory(const Uni16String& childName)
{
  if (mChangingDirectory)
    return;
  mChangingDirectory = true;
  mDirectoryNames.clear();
  UpdateNewFolderButton();
  if (PathDepth(mDirectoryURL) == 0) {
    ContainerBrowserNode* root = mTreeModel->GetRoot();
    if (!root->GetURL().GetURLString().empty()) {
      root->SetURL(VelSys::FileSpecURL());
      root->Reset();
    }
    BuildFileList(VelSys::FileSpecURL());
    mTreeModel->NotifyRootNodeUpdated();
    mTreeView->SetFocus();
    if (mSelectionType == kSelectFolder) {
      // Nothing here is a folder to choose, not even the one left (Ctrl+W).
      mSelectButton->SetEnabled(false);
      mCurrentURL.MakeInvalid();
    }
    mDirectoryURL = VelSys::FileSpecURL();
    mDirectoryNames.assign(1, Text("Brws/wind/CONTAINERS"));
    mSettingPopup = true;
    mDirectoryPopup->Clear();
    mDirectoryPopup->SetStringList(mDirectoryNames);
    mSettingPopup = false;
  } else {
    BuildDirectoryPopup(mDirectoryURL);
    if (mSelectionType == kSelectFolder) {
      const bool choosable = CanChoose(mDirectoryURL);
      if (choosable)
        mCurrentURL = mDirectoryURL;
      else
        mCurrentURL.MakeInvalid();
      mSelectButton->SetEnabled(choosable);
    }
    BuildFileList(mDirectoryURL);
  }
  if (ContainerBrowserNode* child = GetMatchingChild(*mTreeModel->GetRoot(), childName)) {
    mTreeSelection->SuspendNotifications();
    mTreeSelection->Clear();
    SelectNode(child);
    mTreeSelection->ResumeNotifications();
  }
  SelectPopupItem(0);
  mChangingDirectory = false;
}

void ContainerBrowser::Window::NewFolder()
{
  // The server went away since the folder was listed: no name is asked for.
  if (!ServerAnswers()) {
    ReportServerGone();
    return;
  }
  Uni16String name;
  auto* dialog = new NewFolderWindow(name);
  // Kind 8: showing runs the dialog's loop until it is answered; the answer stays readable
  // until the dialog's delayed deletion.
  if (VelUI::gApplication)
    VelUI::gApplication->DoShowModalWindow(dialog, nullptr);
  const bool yes = dialog->GetAnswer() == VelUI::kAnswerYes;
  if (!yes)
    return;
  const VelSys::FileSpecURL parent = mTreeModel->GetRoot()->GetURL();
  // Only a plain name makes one new folder here: an empty name makes none, ".", ".." or a path
  // would reach elsewhere.
  if (!IsUsableFolderName(name) || !CreateFolderOnServer(parent, VelSys::UTF8FromUni16String(name))) {
    if (IsUsableFolderName(name) && !ServerAnswers())
      ReportServerGone();
    else
      VelSys::debug("%s", VelSys::UTF8FromUni16String(Text("Brws/wind/CREATE FOLDER FAILED")).c_str());
    return;
  }
  VelSys::FileSpecURL url = parent;
  if (!url.IsFolderURL())
    url = VelSys::FileSpecURL(url.GetURLString() + "/");
  url.ToChild(name, true);
  ContainerBrowserNode* root = mTreeModel->GetRoot();
  if (root->RemoveEmptyHint())
    mTreeModel->NotifyTreeNodesRemoved(root->GetPath(), 0, 0);
  root->AppendChild(new ContainerBrowserNode(url, mTreeModel.get(), true));
  const int index = root->GetNumberOfChildren() - 1;
  mTreeModel->NotifyTreeNodesInserted(root->GetPath(), index, index);
  mTreeSelection->Clear();
  SelectNode(root->Child(index));
}

bool ContainerBrowser::Window::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                   VelSys::BroadcastParameter* parameter)
{
  if (sender == mTreeSelection && message == FourCC("tslc") && !mTreeSelection->IsEmpty()) {
    ContainerBrowserNode* node = SelectedNode();
    const bool folderMode = mSelectionType == kSelectFolder;
    if (!node || node->IsEmptyHint() || (folderMode && IsContainer(node->GetURL()))) {
      // Nothing to choose: no row, the empty hint, or a container, which is only opened.
      mSelectButton->MakeAcceptButton(false);
      SetAcceptPaneID(0);
      SetSelectButton(Uni16String(), false);
      mSelectButton->SetEnabled(false);
    } else {
      mSelectButton->MakeAcceptButton(false);
      SetAcceptPaneID(0);
      if (node->IsFolder() && folderMode) {
        mSelectButton->SetEnabled(true);
        SetAcceptPaneID(kSelectButtonID);
        SetSelectButton(node->GetString(), false);
        mCurrentURL = node->GetURL();
      } else if (folderMode) {
        mSelectButton->SetEnabled(false);
      } else if (node->IsFolder()) {
        SetSelectButton(node->GetString(), true);
        mSelectButton->SetEnabled(true);
      } else {
        mSelectButton->SetEnabled(true);
        SetAcceptPaneID(kSelectButtonID);
        SetSelectButton(node->GetString(), false);
      }
    }
  } else if (sender == mTreeView && message == FourCC("pclc")) {
    auto* click = dynamic_cast<VelUI::VelUIPane::BroadcastClickActionParameters*>(parameter);
    if (click && click->GetClickCount() == 2 && mTreeView->GetPath(click->GetMouseLocation(), true).IsValid())
      ChangeSelection(false);
  } else if (message == FourCC("phit") && sender == mCancelButton) {
    DoClose();
    return true;
  } else if (message == FourCC("phit") && sender == mSelectButton) {
    ChangeSelection(true);
    return true;
  } else if (message == FourCC("phit") && sender == mNewFolderButton) {
    NewFolder();
    return true;
  } else if (message == FourCC("modc") && sender == ServerControl::Instance()) {
    const ServerControl* server = ServerControl::Instance();
    if (IsVisible() && ServerLists::ShownServer() != mListedServer) {
      // Another server is named: nothing listed from the one before stays.
      ShowContainerListAnew();
    } else if (mTreeModel->ServerFailed() && IsVisible() && !server->IsChecking() && server->IsServerAnswering()) {
      // As F5 does.
      ContainerServerUpdate();
      UpdateRoot();
    }
  } else if (message == FourCC("pvlu") && sender == mDirectoryPopup && !mSettingPopup) {
    const int levels = mDirectoryPopup->GetSelectedItem();
    if (levels >= 0) {
      if (levels > 0 && levels + 1 >= static_cast<int>(mDirectoryNames.size())) {
        // The last entry is the container list, however deep the container lies.
        mDirectoryURL = VelSys::FileSpecURL();
      } else {
        for (int i = 0; i < levels; ++i)
          mDirectoryURL.ToParent();
        if (levels > 0)
          mDirectoryURL.SetName(Uni16String());
      }
      const Uni16String child = levels > 0 && levels - 1 < static_cast<int>(mDirectoryNames.size())
                                    ? mDirectoryNames[static_cast<std::size_t>(levels - 1)]
                                    : Uni16String();
      ChangeDirectory(child);
    }
  }
  return VelUIWindow::ListenToMessageSelf(sender, message, parameter);
}

void ContainerBrowser::Window::HandleEvent(VelUI::VelUIEvent& event)
{
  auto* key = dynamic_cast<VelUI::VelUIKeyboardEvent*>(&event);
  if (key && event.GetType() == FourCC("keyd")) {
    constexpr unsigned int kCommand = 0x100, kDown = 0x7D, kUp = 0x7E, kF5 = 0x60;
    const bool command = (key->GetModifiers() & kCommand) != 0;
    const Uni16Char c = key->GetChar();
    if (command && (c == u'w' || c == u'W')) {
      event.Handled();
      Accept();
      return;
    }
    if (command && key->GetKey() == kDown) {
      event.Handled();
      ChangeSelection(false);
      return;
    }
    if (command && key->GetKey() == kUp) {
      event.Handled();
      if (PathDepth(mDirectoryURL) > 0) {
        Uni16String child = mDirectoryURL.GetName();
        if (IsContainer(mDirectoryURL)) {
          // Above a container is the container list, whose rows carry the server's name.
          child = WithForeignServer(child, mDirectoryURL);
          mDirectoryURL = VelSys::FileSpecURL();
        } else {
          mDirectoryURL.ToParent();
          mDirectoryURL.SetName(Uni16String());
        }
        ChangeDirectory(child);
      }
      return;
    }
    if ((command && (c == u'r' || c == u'R')) || (!command && key->GetKey() == kF5)) {
      event.Handled();
      if (ServerLists::ShownServer() != mListedServer) {
        ShowContainerListAnew();
        return;
      }
      ContainerServerUpdate();
      UpdateRoot();
      return;
    }
  }
  VelUIWindow::HandleEvent(event);
}

// The browser --------------------------------------------------------------------------------

ContainerBrowser::ContainerBrowser(unsigned int layer, unsigned int id)
    : mLayer(layer), mWindow(new Window(layer, id != 0 ? id : FourCC("AXbr")))
{
}

ContainerBrowser::~ContainerBrowser()
{
  if (mWindow) {
    if (mWindow->IsVisible())
      mWindow->Hide();
    mWindow->DelayedDelete();
  }
}

void ContainerBrowser::SetFilterOnExtension(const std::string&) {}

void ContainerBrowser::BrowseURL(SelectionType type, const StepKernel::FileProperty& start,
                                 VelUI::VelUIModalizableObject* host, VelUI::VelUIModalizableObjectNotifier* notifier)
{
  mSelectionType = type;
  Uni16String title = mMessage;
  if (title.empty())
    title = Text(type == kSelectFolder ? "Brws/wind/SELECT FOLDER" : "Brws/wind/SELECT FILE");
  mWindow->Browse(type, start.GetURL(), &mResultURL, title);
  if (mWindow->HasModalLoop()) {
    mWindow->RunModalLoop();
    return;
  }
  if (mLayer != 0x308 && host)
    host->DoShowModalWindow(mWindow, notifier);
}

bool ContainerBrowser::UserSelectedFile() const { return mWindow && mWindow->IsSelectionMade(); }

std::string ContainerBrowser::GetSelectedFile() const
{
  std::string path = StepKernel::FileProperty(mResultURL).GetGenericPath();
  if (mSelectionType == kSelectFolder && !path.empty() && path.back() != '/')
    path += '/';
  return path;
}

std::string ContainerBrowser::GetSelectedFileRelative() const { return GetSelectedFile(); }

void ContainerBrowser::GetSelectedURL(StepKernel::FileProperty& property) const { property.SetURL(mResultURL); }

void ContainerBrowser::SetMessage(const Uni16String& message) { mMessage = message; }

VelUI::VelUIWindow* ContainerBrowser::GetWindow() const { return mWindow; }

VelUI::VelUIPanePopup* ContainerBrowser::GetDirectoryPopup() const { return mWindow->mDirectoryPopup; }
VelUI::VelUIPaneTreeView* ContainerBrowser::GetTreeView() const { return mWindow->mTreeView; }
VelUI::VelUIPaneButton* ContainerBrowser::GetSelectButton() const { return mWindow->mSelectButton; }
VelUI::VelUIPaneButton* ContainerBrowser::GetCancelButton() const { return mWindow->mCancelButton; }
VelUI::VelUIPaneButton* ContainerBrowser::GetNewFolderButton() const { return mWindow->mNewFolderButton; }
VelUI::VelUIPaneStaticText* ContainerBrowser::GetServerStatusText() const { return mWindow->mStatusText; }

Halix::RemoteFileBrowserInterface* CreateContainerBrowser(HalixRemoteEditPath*, unsigned int layer)
{
  return new ContainerBrowser(layer, 0);
}
