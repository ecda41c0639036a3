#include "VelUI/Qt/VelUIToolbarQt.h"
#include "VelUI/Controls/VelUIToolbarControls.h"
#include "VelUI/Core/VelUIResourceManager.h"
#include "VelUI/Qt/VelUIDrawingQt.h"
#include "VelUI/Qt/VelUIQtSupport.h"
#include "VelSys/FourCharCode.h"
#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QLineEdit>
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

} // namespace

VelUIToolbarImpQt::VelUIToolbarImpQt(VelUIToolbar& toolbar) : VelUIToolbarImp(toolbar)
{
  mBar = new QToolBar();
  mBar->setObjectName(QStringLiteral("com.vexo.velui.toolbar.%1").arg(GetID()));
  mBar->setMovable(false);
  SetStyle(mStyle);
}

VelUIToolbarImpQt::~VelUIToolbarImpQt() { delete mBar.data(); }

QToolBar* VelUIToolbarImpQt::GetBar() const { return mBar.data(); }

void* VelUIToolbarImpQt::GetPlatformHandle(const VelUIWindow&) const { return mBar.data(); }

void VelUIToolbarImpQt::SetStyle(VelUIToolbar::Style style)
{
  mStyle = style;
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
      }
    } else {
      QAction* action = mBar->addAction(QString());
      action->setProperty(kItemProperty, id);
      if (type == FourCC("ticb")) {
        auto* icon = static_cast<VelUIToolbarIconButton*>(item);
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
    if (item->GetType() == FourCC("segb")) {
      auto* segmented = static_cast<VelUIToolbarSegmentedButton*>(item);
      const int i = action->property(kPartProperty).toInt();
      const VelUIToolbarSegmentedButton::Behavior behavior = segmented->GetBehavior(i);
      const bool checkable = behavior == VelUIToolbarSegmentedButton::kSelectOne ||
                             behavior == VelUIToolbarSegmentedButton::kSelectAny ||
                             behavior == VelUIToolbarSegmentedButton::kSelectOneMenu ||
                             behavior == VelUIToolbarSegmentedButton::kSelectAnyMenu;
      action->setText(ToQString(segmented->GetLabel(i)));
      action->setToolTip(ToQString(segmented->GetTooltip(i)));
      action->setIcon(IconOf(segmented->GetImageName(i), segmented->GetImagePrefix(i)));
      action->setCheckable(checkable);
      action->setChecked(segmented->IsSet(i));
      action->setEnabled(item->IsEnabled() && segmented->IsEnabled(i));
    } else if (item->GetType() == FourCC("ticb")) {
      auto* icon = static_cast<VelUIToolbarIconButton*>(item);
      action->setText(ToQString(item->GetLabel()));
      action->setToolTip(ToQString(item->GetTooltip()));
      action->setIcon(IconOf(icon->GetImageName(), icon->GetImagePrefix()));
      action->setCheckable(icon->HasPressedState());
      action->setChecked(icon->IsSet());
    } else if (item->GetType() == FourCC("edit") || item->GetType() == FourCC("srch")) {
      auto* field = qobject_cast<QLineEdit*>(mBar->widgetForAction(action));
      if (field) {
        field->setToolTip(ToQString(item->GetTooltip()));
        if (item->GetType() == FourCC("edit"))
          field->setText(ToQString(static_cast<VelUIToolbarEditEntry*>(item)->GetText()));
      }
    }
  }
}

void VelUIToolbarImpQt::Update(VelUIWindow& window)
{
  for (size_t position = 0; position < mShown.size(); ++position) {
    VelUIToolbarItem* item = FindItem(mShown[position]);
    RouteItemUpdate(window, *item);
    Refresh(position);
  }
}

} // namespace VelUI
