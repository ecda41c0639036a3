/*
 * Keeps a toolbar of page buttons in step with a stack of pages. The position of an action in the
 * bar is the index of its page, so insertion and removal change both at the same place. A click
 * goes through the action group to HitBarButton, which turns the action back into a position and
 * selects that page. CheckSelected then copies the stack's selection to the buttons, so the stack
 * decides which button is checked. The bar is made with the first page inserted.
 */
#include "VelUI/Qt/VelUIPreferencesWindowQt.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Core/VelUIResourceManager.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Qt/VelUIDrawingQt.h"
#include "VelUI/Qt/VelUIPaneQt.h"
#include "VelUI/Qt/VelUIQtSupport.h"
#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QToolBar>

namespace VelUI {

VelUIPreferencesWindowImpQt::VelUIPreferencesWindowImpQt(VelUIWindow& window)
    : VelUIWindowImpQt(window), mPages(window)
{
}

VelUIPreferencesWindowImpQt::~VelUIPreferencesWindowImpQt() = default;

QToolBar* VelUIPreferencesWindowImpQt::GetBar() const { return mBar.data(); }

void VelUIPreferencesWindowImpQt::MakeBar()
{
  // Made once; later insertions reuse the pane and its bar.
  if (mBarPane)
    return;
  mBarPane = new VelUIPaneContaining(GetWindow().GetWindowPane(), 0u);
  // The Qt widget is reached through the pane's implementation half. Without one there is no bar,
  // but the pane still gets its height and goes to the page stack.
  auto* half = dynamic_cast<VelUIPaneImpQt*>(mBarPane->GetImp());
  QWidget* holder = half ? half->GetWidget() : nullptr;
  if (holder) {
    mBar = new QToolBar(holder);
    mBar->setObjectName(QStringLiteral("com.vexo.velui.preferencesbar"));
    mBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    mBar->setMovable(false);
    mBar->setFloatable(false);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mBar);
    // A child of the bar, so it is destroyed with it, as the connection is.
    mButtons = new QActionGroup(mBar);
    mButtons->setExclusive(true);
    QObject::connect(mButtons, &QActionGroup::triggered, mBar, [this](QAction* action) { HitBarButton(action); });
  }
  FitBarHeight();
  mPages.SetBarPane(mBarPane);
}

void VelUIPreferencesWindowImpQt::FitBarHeight()
{
  // The bar's height, at least that of a row of text buttons; a button with its image and its
  // label under it makes the bar taller than the empty bar measured.
  const int height = mBar ? std::max(mBar->sizeHint().height(), 32) : 32;
  mBarPane->SetLayout(new VelUIAreaLayout(0, static_cast<unsigned int>(height)));
}

VelUIPaneContaining* VelUIPreferencesWindowImpQt::InsertTabPage(int position, const Uni16String& label,
                                                               const std::string& imageName,
                                                               const std::string& imagePrefix)
{
  // A position equal to the count is allowed and appends the page.
  if (position < 0 || position > mPages.GetCount())
    return nullptr;
  MakeBar();
  VelUIPaneContaining* page = mPages.Insert(position, label);
  if (page && mBar) {
    // An action whose parent is a QActionGroup joins that group by itself, so its clicks reach
    // HitBarButton.
    auto* action = new QAction(ToQString(label), mButtons);
    action->setCheckable(true);
    if (VelUIResourceManager* resources = VelUIResourceManager::Instance())
      if (VelUIDrawingImage* image = resources->GetImage(imageName, imagePrefix))
        action->setIcon(QIcon(QPixmap::fromImage(ToQImage(*image))));
    // Taken before the new action goes in, so it still shows the old order. With two pages,
    // position 1 inserts before the second action, and position 2 finds none and appends.
    const QList<QAction*> actions = mBar->actions();
    mBar->insertAction(position < actions.size() ? actions[position] : nullptr, action);
    // A toolbar's buttons take no focus; these choose the page, so Tab reaches them (Space picks).
    if (QWidget* button = mBar->widgetForAction(action))
      button->setFocusPolicy(Qt::TabFocus);
    FitBarHeight();
  }
  return page;
}

void VelUIPreferencesWindowImpQt::RemoveTabPage(int position)
{
  // When the stack refuses the removal the buttons stay too, which keeps positions and pages
  // matched.
  if (!mPages.Remove(position) || !mBar)
    return;
  const QList<QAction*> actions = mBar->actions();
  if (position < actions.size()) {
    // Taken out of the bar and the group before it is deleted; the later actions move down one
    // place, as their pages do.
    QAction* action = actions[position];
    mBar->removeAction(action);
    mButtons->removeAction(action);
    delete action;
  }
  CheckSelected();
}

void VelUIPreferencesWindowImpQt::SelectTabPage(int position)
{
  mPages.Select(position);
  CheckSelected();
}

void VelUIPreferencesWindowImpQt::HitBarButton(QAction* action)
{
  // An action that is not in the bar gives -1 and selects nothing.
  const int position = static_cast<int>(mBar->actions().indexOf(action));
  if (position >= 0 && GetWindow().GetWindowPane()->IsEnabled())
    mPages.Select(position);
  // A refused click leaves the shown page's button checked.
  CheckSelected();
}

// Safe to call from HitBarButton: setChecked does not emit triggered, so no further click is
// handled.
void VelUIPreferencesWindowImpQt::CheckSelected()
{
  if (!mBar)
    return;
  const QList<QAction*> actions = mBar->actions();
  const int selected = mPages.GetSelected();
  for (int i = 0; i < actions.size(); ++i)
    actions[i]->setChecked(i == selected);
}

} // namespace VelUI
