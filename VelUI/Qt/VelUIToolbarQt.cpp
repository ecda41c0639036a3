#include "VelUI/Qt/VelUIToolbarQt.h"
#include "VelUI/Controls/VelUIToolbarControls.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIDocument.h"
#include "VelUI/Core/VelUILocalization.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelUI/Core/VelUIResourceManager.h"
#include "VelUI/Qt/VelUIDrawingQt.h"
#include "VelUI/Qt/VelUIMenuQt.h"
#include "VelUI/Qt/VelUIQtSupport.h"
#include "VelSys/FourCharCode.h"
#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QPixmap>
#include <QSizePolicy>
#include <QToolBar>
#include <QWidget>

namespace VelUI {

using VelSys::FourCC;

namespace {

QIcon IconOf(const std::string& name, const std::string& prefix)
{
  if (name.empty())
    return QIcon();
  VelUIResourceManager* resources = VelUIResourceManager::Instance();
  VelUIDrawingImage* image = resources ? resources->GetImage(name, prefix) : nullptr;
  return image ? QIcon(QPixmap::fromImage(ToQImage(*image))) : QIcon();
}

// Each action or widget of the bar carries the identifier of its item and, for segments, the
// segment's index.
constexpr const char* kItemProperty = "veluiItem";
constexpr const char* kPartProperty = "veluiPart";

Uni16String ToolbarText(const char* key)
{
  return VelUILocalization::GetString(FourCC("wind"), FourCC("tlbr"), key, "VelUIFramework");
}

// The menu of one segment, filled by the chain each time before it opens.
class SegmentMenu : public VelUIMenu {
public:
  SegmentMenu(VelUIToolbarItem& item, int segment) : mItem(item), mSegment(segment) {}

protected:
  bool UpdateSelf() override
  {
    Clear();
    RouteToolbarItemMenuUpdate(*this, mItem, mSegment);
    return true;
  }

private:
  VelUIToolbarItem& mItem;
  int mSegment;
};

bool IsSpace(const VelUIToolbarItem& item) { return item.GetType() == FourCC("tare") || item.GetType() == FourCC("tfar"); }

} // namespace

VelUIToolbarImpQt::VelUIToolbarImpQt(VelUIToolbar& toolbar) : VelUIToolbarImp(toolbar)
{
  mBar = new QToolBar();
  mBar->setObjectName(QStringLiteral("com.vexo.velui.toolbar.%1").arg(GetID()));
  mBar->setMovable(false);
  SetStyle(mStyle);
  QObject::connect(mBar, &QWidget::customContextMenuRequested, mBar, [this](const QPoint& at) {
    if (QMenu* menu = CreateCustomizationMenu()) {
      menu->setAttribute(Qt::WA_DeleteOnClose);
      menu->popup(mBar->mapToGlobal(at));
    }
  });
}

void VelUIToolbarImpQt::SetCustomizable(bool customizable)
{
  mCustomizable = customizable;
  if (mBar)
    mBar->setContextMenuPolicy(customizable ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
}

VelUIMenu* VelUIToolbarImpQt::GetMenu(uint32_t id, int part) const
{
  const auto found = mMenus.find({id, part});
  return found == mMenus.end() ? nullptr : found->second.get();
}

void VelUIToolbarImpQt::AttachMenu(QAction* action, uint32_t id, int part, std::unique_ptr<VelUIMenu> menu)
{
  action->setMenu(GetQMenu(menu.get()));
  // A click opens the menu at once: the item has no command of its own to run.
  if (auto* button = qobject_cast<QToolButton*>(mBar->widgetForAction(action)))
    button->setPopupMode(QToolButton::InstantPopup);
  mMenus[{id, part}] = std::move(menu);
}

QMenu* VelUIToolbarImpQt::CreateCustomizationMenu()
{
  if (!mCustomizable || !mBar)
    return nullptr;
  auto* menu = new QMenu(mBar);
  const struct {
    const char* key;
    VelUIToolbar::Style style;
  } styles[] = {{"ICON ONLY", VelUIToolbar::kStyleIconOnly},
                {"LABEL ONLY", VelUIToolbar::kStyleLabelOnly},
                {"ICON AND LABEL", VelUIToolbar::kStyleIconAndLabel}};
  for (const auto& entry : styles) {
    QAction* action = menu->addAction(ToQString(ToolbarText(entry.key)));
    action->setCheckable(true);
    action->setChecked(mStyle == entry.style);
    const VelUIToolbar::Style style = entry.style;
    QObject::connect(action, &QAction::triggered, mBar, [this, style] {
      SetStyle(style);
      UserChangedTheToolbar();
    });
  }
  QAction* small = menu->addAction(ToQString(ToolbarText("USE SMALL SIZE")));
  small->setCheckable(true);
  small->setChecked(mSize == VelUIToolbar::kSizeSmall);
  QObject::connect(small, &QAction::triggered, mBar, [this](bool on) {
    SetSize(on ? VelUIToolbar::kSizeSmall : VelUIToolbar::kSizeNormal);
    UserChangedTheToolbar();
  });
  menu->addSeparator();
  // Spaces and dividers have no name to show them by.
  for (const auto& item : mItems) {
    if (IsSpace(*item) || item->GetType() == FourCC("tdiv"))
      continue;
    Uni16String label = item->GetLabel();
    if (label.empty())
      label = item->GetTooltip();
    QAction* action = menu->addAction(ToQString(label));
    action->setCheckable(true);
    action->setChecked(std::find(mShown.begin(), mShown.end(), item->GetID()) != mShown.end());
    const uint32_t id = item->GetID();
    QObject::connect(action, &QAction::triggered, mBar, [this, id] {
      ToggleItem(id);
      UserChangedTheToolbar();
    });
  }
  menu->addSeparator();
  QAction* defaults = menu->addAction(ToQString(ToolbarText("USE DEFAULT SET")));
  QObject::connect(defaults, &QAction::triggered, mBar, [this] {
    SetVisibleSet(mDefaultSet);
    UserChangedTheToolbar();
  });
  return menu;
}

void VelUIToolbarImpQt::ToggleItem(uint32_t id)
{
  VelUIToolbar::ItemIDs shown = mShown;
  if (const auto at = std::find(shown.begin(), shown.end(), id); at != shown.end()) {
    shown.erase(at);
  } else {
    // After the last shown item that comes before it among the items.
    auto place = shown.begin();
    for (const auto& item : mItems) {
      if (item->GetID() == id)
        break;
      if (const auto found = std::find(shown.begin(), shown.end(), item->GetID()); found != shown.end())
        place = found + 1;
    }
    shown.insert(place, id);
  }
  SetVisibleSet(shown);
}

void VelUIToolbarImpQt::UserChangedTheToolbar() { GetToolbar().SaveState(); }

VelUIToolbarImpQt::~VelUIToolbarImpQt() { delete mBar.data(); }

QToolBar* VelUIToolbarImpQt::GetBar() const { return mBar.data(); }

void* VelUIToolbarImpQt::GetPlatformHandle(const VelUIWindow&) const { return mBar.data(); }

void VelUIToolbarImpQt::SetStyle(VelUIToolbar::Style style)
{
  // Segmented buttons show differently with labels only.
  const bool reshape = (style == VelUIToolbar::kStyleLabelOnly) != (mStyle == VelUIToolbar::kStyleLabelOnly);
  mStyle = style;
  if (reshape)
    Rebuild();
  if (mBar)
    mBar->setToolButtonStyle(style == VelUIToolbar::kStyleLabelOnly      ? Qt::ToolButtonTextOnly
                             : style == VelUIToolbar::kStyleIconAndLabel ? Qt::ToolButtonTextUnderIcon
                                                                         : Qt::ToolButtonIconOnly);
}

void VelUIToolbarImpQt::SetSize(VelUIToolbar::Size size)
{
  mSize = size;
  if (mBar) {
    const int side = size == VelUIToolbar::kSizeSmall ? 24 : 32;
    mBar->setIconSize(QSize(side, side));
  }
}

void VelUIToolbarImpQt::Add(std::unique_ptr<VelUIToolbarItem> item)
{
  if (item)
    mItems.push_back(std::move(item));
}

VelUIToolbarItem* VelUIToolbarImpQt::FindItem(uint32_t id) const
{
  for (const auto& item : mItems)
    if (item->GetID() == id)
      return item.get();
  return nullptr;
}

void VelUIToolbarImpQt::SetDefaultSet(const VelUIToolbar::ItemIDs& ids)
{
  mDefaultSet = ids;
  // The default row shows until a row of its own is set.
  if (!mShownSet) {
    SetVisibleSet(ids);
    mShownSet = false;
  }
}

void VelUIToolbarImpQt::SetVisibleSet(const VelUIToolbar::ItemIDs& ids)
{
  mShownSet = true;
  mShown.clear();
  for (uint32_t id : ids) {
    const VelUIToolbarItem* item = FindItem(id);
    if (item && item->GetType() != FourCC("tdiv"))
      mShown.push_back(id);
  }
  Rebuild();
}

void VelUIToolbarImpQt::Rebuild()
{
  if (!mBar)
    return;
  mBar->clear();
  mMenus.clear();
  for (size_t position = 0; position < mShown.size(); ++position) {
    VelUIToolbarItem* item = FindItem(mShown[position]);
    const uint32_t type = item->GetType();
    const QVariant id = QVariant::fromValue(item->GetID());
    if (type == FourCC("tare") || type == FourCC("tfar")) {
      auto* space = new QWidget();
      if (type == FourCC("tare"))
        space->setFixedWidth(16);
      else
        space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
      mBar->addWidget(space)->setProperty(kItemProperty, id);
    } else if (type == FourCC("edit") || type == FourCC("srch")) {
      auto* field = new QLineEdit();
      const bool search = type == FourCC("srch");
      if (search) {
        auto* searchItem = static_cast<VelUIToolbarSearchField*>(item);
        field->setPlaceholderText(ToQString(searchItem->GetDescriptiveText()));
        field->setClearButtonEnabled(true);
        field->setText(ToQString(searchItem->GetText()));
        QObject::connect(field, &QLineEdit::textEdited, field, [searchItem](const QString& text) {
          searchItem->SetText(ToUni16String(text));
          RouteToolbarItemChanged(*searchItem);
        });
      } else {
        auto* editItem = static_cast<VelUIToolbarEditEntry*>(item);
        field->setText(ToQString(editItem->GetText()));
        QObject::connect(field, &QLineEdit::editingFinished, field, [editItem, field] {
          editItem->SetText(ToUni16String(field->text()));
          RouteToolbarItemChanged(*editItem);
        });
      }
      mBar->addWidget(field)->setProperty(kItemProperty, id);
    } else if (type == FourCC("segb") && mStyle == VelUIToolbar::kStyleLabelOnly) {
      QAction* action = mBar->addAction(QString());
      action->setProperty(kItemProperty, id);
      action->setProperty(kPartProperty, -1);
      AttachMenu(action, item->GetID(), -1, std::make_unique<VelUIToolbarOverflowMenu>(*item));
    } else if (type == FourCC("segb")) {
      auto* segmented = static_cast<VelUIToolbarSegmentedButton*>(item);
      for (int i = 0; i < segmented->GetNumberOfSegments(); ++i) {
        QAction* action = mBar->addAction(QString());
        action->setProperty(kItemProperty, id);
        action->setProperty(kPartProperty, i);
        QObject::connect(action, &QAction::triggered, action, [segmented, i] {
          const unsigned int modifiers = ToModifierBits(QApplication::keyboardModifiers());
          ExecuteToolbarCommand(segmented->GetClickCommandID(i, modifiers));
        });
        if (VelUIToolbarSegmentedButton::HasMenu(segmented->GetBehavior(i)))
          AttachMenu(action, item->GetID(), i, std::make_unique<SegmentMenu>(*item, i));
      }
    } else {
      QAction* action = mBar->addAction(QString());
      action->setProperty(kItemProperty, id);
      if (type == FourCC("ticb")) {
        auto* icon = static_cast<VelUIToolbarIconButton*>(item);
        if (icon->GetBehavior() == VelUIToolbarIconButton::kBehaviorMenu)
          AttachMenu(action, item->GetID(), -1, std::make_unique<VelUIToolbarOverflowMenu>(*item));
        else
          QObject::connect(action, &QAction::triggered, action, [icon] { ExecuteToolbarCommand(icon->GetCommandID()); });
      }
    }
    Refresh(position);
  }
}

void VelUIToolbarImpQt::Refresh(size_t position)
{
  VelUIToolbarItem* item = FindItem(mShown[position]);
  const QVariant id = QVariant::fromValue(item->GetID());
  for (QAction* action : mBar->actions()) {
    if (action->property(kItemProperty) != id)
      continue;
    action->setEnabled(item->IsEnabled());
    if (item->GetType() == FourCC("segb") && action->property(kPartProperty).toInt() < 0) {
      action->setText(ToShownText(item->GetLabel()));
      action->setToolTip(ToToolTip(item->GetTooltip()));
    } else if (item->GetType() == FourCC("segb")) {
      auto* segmented = static_cast<VelUIToolbarSegmentedButton*>(item);
      const int i = action->property(kPartProperty).toInt();
      const VelUIToolbarSegmentedButton::Behavior behavior = segmented->GetBehavior(i);
      const bool checkable = behavior == VelUIToolbarSegmentedButton::kSelectOne ||
                             behavior == VelUIToolbarSegmentedButton::kSelectAny ||
                             behavior == VelUIToolbarSegmentedButton::kSelectOneMenu ||
                             behavior == VelUIToolbarSegmentedButton::kSelectAnyMenu;
      action->setText(ToShownText(segmented->GetLabel(i)));
      action->setToolTip(ToToolTip(segmented->GetTooltip(i)));
      action->setIcon(IconOf(segmented->GetImageName(i), segmented->GetImagePrefix(i)));
      action->setCheckable(checkable);
      action->setChecked(segmented->IsSet(i));
      action->setEnabled(item->IsEnabled() && segmented->IsEnabled(i));
    } else if (item->GetType() == FourCC("ticb")) {
      auto* icon = static_cast<VelUIToolbarIconButton*>(item);
      action->setText(ToShownText(item->GetLabel()));
      action->setToolTip(ToToolTip(item->GetTooltip()));
      action->setIcon(IconOf(icon->GetImageName(), icon->GetImagePrefix()));
      action->setCheckable(icon->HasPressedState());
      action->setChecked(icon->IsSet());
    } else if (item->GetType() == FourCC("edit") || item->GetType() == FourCC("srch")) {
      auto* field = qobject_cast<QLineEdit*>(mBar->widgetForAction(action));
      if (field) {
        field->setToolTip(ToToolTip(item->GetTooltip()));
        if (item->GetType() == FourCC("edit"))
          field->setText(ToQString(static_cast<VelUIToolbarEditEntry*>(item)->GetText()));
      }
    }
  }
}

namespace {

// Asks the chain of the window about a menu item, as a menu of that window would: the whole
// chain for the active or front window, else its focused pane and parents, its document, the
// window and the application's link. Answers whether a link took the item.
bool RouteMenuItemForWindow(VelUIMenuItem& item, VelUIWindow& window)
{
  VelUIApplication* application = gApplication;
  if (!application)
    return false;
  if (&window == application->GetActiveWindow() || &window == VelUIWindowList::GetFrontStandardWindow(0))
    return application->UpdateMenuItem(item);
  for (VelUIPane* pane = window.GetDefaultFocusedPane(); pane; pane = pane->GetParent())
    if (pane->HandleMenuItemUpdate(item))
      return true;
  if (VelUIDocument* document = window.GetDocument(); document && document->HandleMenuItemUpdate(item))
    return true;
  return window.HandleMenuItemUpdate(item) || application->UpdateMenuItem(item);
}

} // namespace

void VelUIToolbarImpQt::Update(VelUIWindow& window)
{
  for (size_t position = 0; position < mShown.size(); ++position) {
    VelUIToolbarItem* item = FindItem(mShown[position]);
    const bool handled = RouteItemUpdate(window, *item);
    Refresh(position);
    if (handled || item->GetType() != FourCC("segb"))
      continue;
    // Nobody answered for the segmented button: each segment with a command is enabled as the
    // window's chain enables that command.
    auto* segmented = static_cast<VelUIToolbarSegmentedButton*>(item);
    const QVariant id = QVariant::fromValue(item->GetID());
    for (QAction* action : mBar->actions()) {
      const int segment = action->property(kPartProperty).toInt();
      if (action->property(kItemProperty) != id || segment < 0 || segmented->GetCommandID(segment) == 0)
        continue;
      VelUIMenuItem scratch(segmented->GetCommandID(segment));
      scratch.SetEnabled(true);
      if (!RouteMenuItemForWindow(scratch, window))
        scratch.SetEnabled(false);
      action->setEnabled(item->IsEnabled() && scratch.IsEnabled());
    }
  }
}

} // namespace VelUI
