#include "VelUI/Qt/VelUIDialogsQt.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUILocalization.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelUI/Models/VelUIGuideLayout.h"
#include "VelUI/Qt/VelUIQtSupport.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include <QAbstractItemView>
#include <QColorDialog>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>

namespace VelUI {

namespace {

Uni16String BrowserText(const char* key)
{
  return VelUILocalization::GetString(VelSys::FourCC("wind"), VelSys::FourCC("fibr"), key, "VelUIFramework");
}

QString TypeTitle(FileFilter& filter, uint32_t identifier)
{
  filter.SelectFileType(identifier);
  const VelSys::FileType* type = filter.GetSelectedFileType();
  if (!type || type->GetDescription().empty())
    return ToQString(BrowserText("UNKNOWN FILE TYPE"));
  const std::string key = "BROWSER FILETYPE/" + QString::fromStdString(type->GetDescription()).toUpper().toStdString();
  const Uni16String translated = VelSys::Localization::GetString(key);
  if (translated == ToUni16String(QString::fromStdString(key)))
    return QString::fromStdString(type->GetDescription());
  return ToQString(translated);
}

// Shows a dialog application-modally, calls `shown` once it shows, lets the modal hook answer
// it, and waits for it to end; answers whether it was accepted. Shown, not opened: QDialog::open()
// makes a dialog window-modal, and one without a parent then blocks no window, whose keys and
// menus would go on running commands behind it.
bool RunModal(QDialog& dialog, const std::function<void()>& shown = {})
{
  dialog.setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
  dialog.setResult(0);
  dialog.show();
  if (shown)
    shown();
  RunModalHook(&dialog);
  if (dialog.isVisible())
    loop.exec();
  return dialog.result() == QDialog::Accepted;
}

// Hides the files the browser's filter refuses; folders always show. It reads the half's filter
// through a reference, since the browser may take the filter away while the dialog is up.
class FilterProxy : public QSortFilterProxyModel {
public:
  explicit FilterProxy(FileFilter* const& filter) : mFilter(filter) {}

protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override
  {
    if (!mFilter)
      return true;
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (!files)
      return true;
    const QModelIndex index = files->index(row, 0, parent);
    const QFileInfo info = files->fileInfo(index);
    if (info.isDir())
      return true;
    return mFilter->Accept(VelSys::FileSpec::FromPath(info.absoluteFilePath().toStdString()));
  }

private:
  FileFilter* const& mFilter;
};

// A file dialog that, saving, finishes the chosen name before it accepts: its own question
// about replacing a file is then about the file the caller will write, not the name as typed.
class FileDialog : public QFileDialog {
public:
  using Finish = std::function<QString(const QString& name)>;

  void SetFinish(Finish finish) { mFinish = std::move(finish); }

  // Until the operator types or clicks into the name field, a name the dialog puts there (the
  // proposal, the file the list's selection names once the folder is read, the name that
  // follows a chosen type) is selected up to its extension: typing replaces the name and keeps
  // the extension, as for a new file. Showing selected the whole name; once the folder was
  // read, the list's selection put the same name back unselected, so that "v2" typed after a
  // proposed "rule.pal" made "rule.palv2".
  void SelectNameUntilTyped()
  {
    auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!field)
      return;
    field->installEventFilter(this);
    auto select = [this, field] {
      if (!mTyped)
        SelectName(*field);
    };
    QObject::connect(field, &QLineEdit::textChanged, this, select);
    QObject::connect(field, &QLineEdit::selectionChanged, this, select);
    SelectName(*field);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
      mTyped = true;
    return QFileDialog::eventFilter(watched, event);
  }

  void accept() override
  {
    if (acceptMode() == AcceptSave) {
      if (mFinish)
        FinishName();
      if (!MayReplace())
        return;
    }
    QFileDialog::accept();
  }

private:
  static void SelectName(QLineEdit& field)
  {
    const QString text = field.text();
    const int start = static_cast<int>(text.lastIndexOf(QLatin1Char('/'))) + 1;
    const int dot = static_cast<int>(text.lastIndexOf(QLatin1Char('.')));
    const int end = dot > start ? dot : static_cast<int>(text.size());
    if (end > start && (field.selectionStart() != start || field.selectedText().size() != end - start))
      field.setSelection(start, end - start);
  }

  void FinishName()
  {
    auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QStringList files = selectedFiles();
    if (!field || files.isEmpty())
      return;
    const QFileInfo chosen(files.front());
    if (chosen.isDir()) // the dialog opens a folder rather than accepting it
      return;
    const QString name = chosen.fileName();
    const QString finished = mFinish(name);
    if (finished == name)
      return;
    // A file picked in the list outranks the field: the field is to name the file alone.
    if (auto* list = findChild<QAbstractItemView*>(QStringLiteral("listView")); list && list->selectionModel())
      list->selectionModel()->clear();
    // The field keeps what was typed (a folder, a "~") where the finished name only adds to it.
    const QString typed = field->text();
    if (finished.startsWith(name) && typed.endsWith(name) && !typed.contains(QLatin1Char('"')))
      field->setText(typed + finished.mid(name.size()));
    else
      field->setText(chosen.dir().filePath(finished));
  }

  // A save over a file that exists asks first (the dialog's own question is turned off): Replace,
  // or Cancel, the default, which Return and Escape give and which keeps the file and leaves
  // the dialog up.
  bool MayReplace()
  {
    const QStringList files = selectedFiles();
    if (files.isEmpty())
      return true;
    const QFileInfo chosen(files.front());
    if (!chosen.exists() || chosen.isDir())
      return true;
    QString text = ToQString(BrowserText("REPLACE __FILE__"));
    text.replace(QStringLiteral("__FILE__"), chosen.fileName());
    QMessageBox question(QMessageBox::Warning, windowTitle(), text, QMessageBox::Yes | QMessageBox::Cancel, this);
    QString used;
    question.button(QMessageBox::Yes)->setText(TextWithMnemonic(ToQString(BrowserText("REPLACE")), used));
    question.button(QMessageBox::Cancel)->setText(TextWithMnemonic(ToQString(BrowserText("CANCEL")), used));
    question.setDefaultButton(QMessageBox::Cancel);
    question.setEscapeButton(QMessageBox::Cancel);
    return question.exec() == QMessageBox::Yes;
  }

  Finish mFinish;
  bool mTyped = false;
};

// Qt sizes the columns of the file list on sample texts ("128.88 GB", "mp3Folder") that real
// sizes, types and dates pass, and opens narrow: "110 bytes" showed as "110…tes". Once a folder
// is listed, every column is widened to what it shows and the dialog as far as the columns
// need, within the screen; the name gives way first. Nothing is narrowed, so a column the
// operator widened (Qt keeps the list's header from one dialog to the next) stays as wide.
void FitColumns(QFileDialog& dialog)
{
  auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!details || !details->model() || !details->isVisible())
    return;
  QHeaderView* header = details->header();
  std::vector<int> shown;
  for (int column = 0; column < header->count(); ++column)
    if (!header->isSectionHidden(column))
      shown.push_back(column);
  if (shown.empty())
    return;
  // Qt's own measure of what a column shows (rows and title), read by fitting each column to
  // its contents once, the last one not stretching meanwhile.
  std::map<int, int> content;
  const bool stretch = header->stretchLastSection();
  header->setStretchLastSection(false);
  for (int column : shown) {
    const int before = header->sectionSize(column);
    details->resizeColumnToContents(column);
    content[column] = header->sectionSize(column);
    header->resizeSection(column, before);
  }
  header->setStretchLastSection(stretch);
  // What the list may take: the screen less what the dialog has around the list.
  const QScreen* screen = dialog.screen();
  const int around = dialog.frameGeometry().width() - details->viewport()->width();
  const int room = screen ? std::max(0, screen->availableGeometry().width() - around) : details->viewport()->width();
  int others = 0;
  for (std::size_t i = 1; i < shown.size(); ++i) {
    const int column = shown[i];
    // A stretching last column takes what is left: it counts with what it needs.
    if (stretch && i + 1 == shown.size()) {
      others += content[column];
      continue;
    }
    const int width = std::max(header->sectionSize(column), content[column]);
    if (width > header->sectionSize(column))
      header->resizeSection(column, width);
    others += width;
  }
  const int name = shown.front();
  const int nameWidth = std::max(header->sectionSize(name), std::min(content[name], room - others));
  if (nameWidth > header->sectionSize(name) && (shown.size() > 1 || !stretch))
    header->resizeSection(name, nameWidth);
  const int missing = std::min(nameWidth + others, room) - details->viewport()->width();
  if (missing <= 0)
    return;
  dialog.resize(dialog.width() + missing, dialog.height());
  if (screen) {
    // Grown to the right, it is moved back onto the screen.
    const QRect area = screen->availableGeometry();
    const QRect frame = dialog.frameGeometry();
    if (frame.right() > area.right())
      dialog.move(dialog.x() - std::min(frame.right() - area.right(), std::max(0, frame.left() - area.left())),
                  dialog.y());
  }
}

// Fits the columns each time a folder has been listed, once the list has laid its rows out.
void FitColumnsWhenListed(QFileDialog& dialog)
{
  auto* files = qobject_cast<QFileSystemModel*>(dialog.proxyModel() ? dialog.proxyModel()->sourceModel() : nullptr);
  if (!files)
    files = dialog.findChild<QFileSystemModel*>();
  if (!files)
    return;
  QObject::connect(files, &QFileSystemModel::directoryLoaded, &dialog, [&dialog] {
    QTimer::singleShot(0, &dialog, [&dialog] { FitColumns(dialog); });
  });
}

// The caller's custom pane under the panel's own controls: a toolkit window (never shown) lays
// the pane out in a FileBrowserPane, and its content widget is lent to the dialog for the run.
class AccessoryPane {
public:
  AccessoryPane(VelUIFileBrowser& browser, const VelUIPaneProxy& proxy, QFileDialog& dialog)
  {
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid)
      return;
    mWindow = new VelUIWindow(0x203, VelSys::FourCC("NVTM"), nullptr);
    auto* pane = new FileBrowserPane(mWindow->GetWindowPane(), &browser);
    pane->SetGuide(0, VelUIGuideLayout::CreateGuide(0, 10));
    pane->SetGuide(1, VelUIGuideLayout::CreateGuide(0, 10));
    VelUIPane* custom = proxy.Create(pane);
    if (!custom) {
      delete mWindow;
      mWindow = nullptr;
      return;
    }
    auto* paneLayout = new VelUIBorderLayout(0, 0);
    paneLayout->SetCenter(custom, kSizeHintStandard, kSizeHintStandard);
    pane->SetLayout(paneLayout);
    auto* windowLayout = new VelUIBorderLayout(5, 5);
    windowLayout->SetCenter(pane, kSizeHintFill, kSizeHintFill);
    mWindow->GetWindowPane()->SetLayout(windowLayout);
    mWindow->GetWindowPane()->UpdateGeometry();
    mWindow->Pack();
    mContent = static_cast<QWidget*>(GetPaneImp(*mWindow->GetWindowPane())->GetPlatformHandle());
    if (!mContent)
      return;
    mHome = mContent->parentWidget();
    mContent->setMinimumSize(mContent->size());
    grid->addWidget(mContent, grid->rowCount(), 0, 1, grid->columnCount());
    mContent->show();
  }
  // Takes the content back before the dialog would delete it with its children.
  ~AccessoryPane()
  {
    if (mContent && mHome) {
      mContent->hide();
      mContent->setParent(mHome);
    }
    if (mWindow)
      mWindow->DelayedDelete();
  }
  AccessoryPane(const AccessoryPane&) = delete;
  AccessoryPane& operator=(const AccessoryPane&) = delete;

private:
  VelUIWindow* mWindow = nullptr;
  QPointer<QWidget> mContent;
  QPointer<QWidget> mHome;
};

} // namespace

VelUIFileBrowserImpQt::VelUIFileBrowserImpQt(VelUIFileBrowser& browser)
    : VelUIWindowImpQt(browser), VelUIFileBrowserImp(browser)
{
}

VelUIFileBrowserImpQt::~VelUIFileBrowserImpQt() = default;

void VelUIFileBrowserImpQt::Show(VelUIWindow*) { mShown = true; }

void VelUIFileBrowserImpQt::Hide() { mShown = false; }

void VelUIFileBrowserImpQt::SetFileSpec(const VelSys::FileSpec& spec)
{
  mFileName.clear();
  if (spec.IsValid() && !spec.IsFolder() && !spec.GetPath().empty() && spec.GetPath().back() != '/')
    mFileName = spec.GetName();
  mStart = spec;
}

QStringList VelUIFileBrowserImpQt::TypeTitles(FileFilter* filter, int type)
{
  QStringList titles;
  if (!filter)
    return titles;
  // A save dialog names its one type too: the dialog would say "All files" otherwise.
  const std::vector<uint32_t> identifiers = filter->GetFileTypeIdentifiers();
  if (identifiers.empty())
    return titles;
  if (type != kTypeSave && identifiers.size() >= 2)
    titles << ToQString(BrowserText("ALL READABLE DOCUMENTS")) << QStringLiteral("-");
  for (uint32_t identifier : identifiers)
    titles << TypeTitle(*filter, identifier);
  if (type != kTypeSave)
    titles << QStringLiteral("-") << ToQString(BrowserText("ALL DOCUMENTS"));
  return titles;
}

void VelUIFileBrowserImpQt::SelectTypeAt(FileFilter* filter, int type, int index)
{
  if (!filter)
    return;
  const std::vector<uint32_t> identifiers = filter->GetFileTypeIdentifiers();
  const int n = static_cast<int>(identifiers.size());
  const int k = type != kTypeSave && n >= 2 ? 2 : 0;
  if (k == 2 && index >= 0 && index <= 1) {
    filter->SelectFileType(FileFilter::kAllTypes);
    return;
  }
  const int i = index - k;
  if (i >= 0 && i < n)
    filter->SelectFileType(identifiers[static_cast<size_t>(i)]);
  else
    filter->SelectFileType(FileFilter::kNoType);
}

Uni16String VelUIFileBrowserImpQt::SaveName(const Uni16String& typed, FileFilter* filter, bool preserveExtension)
{
  if (!preserveExtension || !filter)
    return typed;
  const std::vector<uint32_t> identifiers = filter->GetFileTypeIdentifiers();
  if (identifiers.empty())
    return typed;
  const QString name = ToQString(typed);
  const QString extension = QFileInfo(name).suffix();
  if (extension.isEmpty())
    return VelSys::createFileName(typed, identifiers.front(), Uni16String(), Uni16String(), false);
  const VelSys::FileType* first = VelSys::GetFileTypeForIdentifier(identifiers.front());
  if (first && !first->HasExtension(extension.toStdString()) && first->HasDefaultExtension())
    return ToUni16String(name + QLatin1Char('.') + QString::fromStdString(first->GetDefaultExtension()));
  return typed;
}

void VelUIFileBrowserImpQt::Browse(int type, VelUIWindow*, unsigned int options, unsigned int)
{
  mType = type;
  FileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  if (!mMessage.empty())
    dialog.setWindowTitle(ToShownText(mMessage));
  switch (type) {
  case kTypeSave:
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true); // FileDialog asks itself
    break;
  case kTypeChooseFolder:
  case kTypeCreateFolder:
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    break;
  default:
    dialog.setFileMode((options & kOptionMultiple) != 0 ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    break;
  }
  dialog.setOption(QFileDialog::ReadOnly, type != kTypeSave && type != kTypeChooseFolder && type != kTypeCreateFolder);
  if (type == kTypeSave && (options & kOptionPreserveExtension) != 0)
    dialog.SetFinish([this](const QString& name) { return ToQString(SaveName(ToUni16String(name), mFilter, true)); });
  auto* proxy = new FilterProxy(mFilter);
  dialog.setProxyModel(proxy);
  FitColumnsWhenListed(dialog);

  if (mStart.IsValid()) {
    VelSys::FileSpec folder = mStart.IsFolder() ? mStart : mStart.GetParent();
    if (folder.IsValid() && folder.IsFolder())
      dialog.setDirectory(QString::fromStdString(folder.GetPath()));
  }
  if (!mFileName.empty()) {
    if (type == kTypeSave && mFilter && !mFilter->GetFileTypeIdentifiers().empty())
      mFileName = VelSys::createFileName(mFileName, mFilter->GetFileTypeIdentifiers().front(), Uni16String(), Uni16String(), false);
    dialog.selectFile(ToQString(mFileName));
  }

  // The type list, separators left out: entry i of the dialog is entry rows[i] of the list.
  const QStringList titles = type == kTypeCreateFolder ? QStringList() : TypeTitles(mFilter, type);
  std::vector<int> rows;
  QStringList shown;
  QStringList nameFilters;
  for (int i = 0; i < titles.size(); ++i) {
    if (titles[i].startsWith(QLatin1Char('-')))
      continue;
    rows.push_back(i);
    shown << titles[i];
    // The proxy decides what shows; the pattern lets every name through.
    nameFilters << titles[i] + QStringLiteral(" (*)");
  }
  if (!nameFilters.isEmpty()) {
    dialog.setNameFilters(nameFilters);
    SelectTypeAt(mFilter, type, 0);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&, proxy](const QString& selected) {
      // With the details hidden the dialog reports the title alone.
      auto at = nameFilters.indexOf(selected);
      if (at < 0)
        at = shown.indexOf(selected);
      if (at >= 0) {
        SelectTypeAt(mFilter, type, rows[static_cast<size_t>(at)]);
        if (type == kTypeSave && mFilter) {
          const QStringList current = dialog.selectedFiles();
          if (!current.isEmpty()) {
            const Uni16String name = ToUni16String(QFileInfo(current.front()).fileName());
            dialog.selectFile(ToQString(VelSys::createFileName(name, mFilter->GetSelectedFileTypeIdentifier(),
                                                               Uni16String(), Uni16String(), false)));
          }
        }
      }
      proxy->invalidate();
    });
  }

  // Creating folders shows no custom pane.
  std::optional<AccessoryPane> accessory;
  if (type != kTypeCreateFolder)
    accessory.emplace(GetBrowser(), mProxy, dialog);

  if (gApplication)
    gApplication->StartModalMode();
  mRunning = &dialog;
  const bool accepted = RunModal(dialog, [&] {
    if (type == kTypeSave)
      dialog.SelectNameUntilTyped();
  });
  mRunning = nullptr;
  accessory.reset();
  if (gApplication)
    gApplication->EndModalMode();

  mChosen.clear();
  if (accepted) {
    // A save's name was finished before the dialog accepted it.
    QStringList files = dialog.selectedFiles();
    if (type == kTypeSave && files.size() > 1)
      files = files.mid(0, 1);
    for (const QString& file : files)
      mChosen.push_back(VelSys::FileSpec::FromPath(file.normalized(QString::NormalizationForm_C).toStdString()));
  }
  OnDialogClosed();
  VelUIWindowList::UpdateWindowCommandChain();
}

void VelUIFileBrowserImpQt::Cancel()
{
  if (mRunning)
    mRunning->reject();
}

bool VelUIColorPickerImpQt::Pick()
{
  QColorDialog dialog;
  dialog.setOption(QColorDialog::DontUseNativeDialog, true);
  dialog.setCurrentColor(QColor::fromRgbF(mColor.Red(), mColor.Green(), mColor.Blue()));
  if (!RunModal(dialog))
    return false;
  const QColor chosen = dialog.selectedColor().toRgb();
  mColor = VelUIRGBColor(static_cast<float>(chosen.redF()), static_cast<float>(chosen.greenF()),
                         static_cast<float>(chosen.blueF()));
  return true;
}

VelUIDialogImpFactoryQt* VelUIDialogImpFactoryQt::Get()
{
  static VelUIDialogImpFactoryQt factory;
  return &factory;
}

void VelUIDialogImpFactoryQt::Install()
{
  if (!GetInstalled())
    SetInstance(Get());
}

std::unique_ptr<VelUIWindowImp> VelUIDialogImpFactoryQt::CreateFileBrowserImp(VelUIFileBrowser* browser)
{
  return std::make_unique<VelUIFileBrowserImpQt>(*browser);
}

std::unique_ptr<VelUIColorPickerImp> VelUIDialogImpFactoryQt::CreateColorPickerImp(VelUIColorPicker*)
{
  return std::make_unique<VelUIColorPickerImpQt>();
}

namespace {

// The toolkit's dialogs take these halves unless a program or test installs others.
[[maybe_unused]] const bool sRegistered = [] {
  VelUIDialogImpFactoryQt::Install();
  return true;
}();

} // namespace

} // namespace VelUI
