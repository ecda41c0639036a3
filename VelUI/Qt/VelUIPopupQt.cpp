/*
 * Keeps a popup pane's strings in a list and shows them in a QComboBox. Insertions go to both at
 * the same position, so one index names a string and its row. A pick by the user arrives through
 * the box's activated signal at OnItemPicked, which compares it with the remembered index before
 * telling the pane. Insertions, clearing and selection by the program run with the box's signals
 * blocked. Until Create has made the box, methods that would touch it skip that step.
 */
#include "VelUI/Qt/VelUIPopupQt.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Qt/VelUIDrawingQt.h"
#include "VelUI/Qt/VelUIPlatformQt.h"
#include "VelUI/Qt/VelUIQtSupport.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QStandardItemModel>
#include <QWheelEvent>
#include <algorithm>

namespace VelUI {

namespace {

// A popup button: the value changes only by a pick in the open list. A closed popup leaves the
// wheel to the view around it (a pane scrolled under a resting pointer keeps its values), and
// the keys that would step through the items, or type-ahead, open the list instead.
class PopupComboBox : public QComboBox {
public:
  PopupComboBox() { setFocusPolicy(Qt::StrongFocus); }

protected:
  void wheelEvent(QWheelEvent* event) override { event->ignore(); }
  void keyPressEvent(QKeyEvent* event) override
  {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      // With Control held the key is ignored, so Qt offers it to the parent widget and the list
      // stays closed.
      if (event->modifiers() & Qt::ControlModifier) {
        event->ignore();
      } else {
        showPopup();
        event->accept();
      }
      return;
    default:
      break;
    }
    const QString text = event->text();
    // Space goes on to QComboBox, which opens the list itself. Enter's carriage return is not
    // printable and goes there too.
    if (!text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier) &&
        event->key() != Qt::Key_Space) {
      showPopup();
      // An empty box opens no list, so the key is passed on only when the view shows. The copy
      // makes the key that opened the list also the first letter of the view's own search.
      if (view()->isVisible()) {
        QKeyEvent search(event->type(), event->key(), event->modifiers(), text);
        QCoreApplication::sendEvent(view(), &search);
      }
      event->accept();
      return;
    }
    QComboBox::keyPressEvent(event);
  }
};

QStandardItem* ItemAt(const QComboBox* box, int index)
{
  // The model a QComboBox makes for itself is a QStandardItemModel. A null box, another kind of
  // model or an index outside the rows gives null.
  auto* model = box ? qobject_cast<QStandardItemModel*>(box->model()) : nullptr;
  return model && index >= 0 && index < model->rowCount() ? model->item(index) : nullptr;
}

} // namespace

bool VelUIPanePopupImpQt::Create(VelUIPane*, const VelSys::TemplateRectangle<int>& bounds)
{
  if (!GetWidget()) {
    auto* box = new PopupComboBox;
    box->setEditable(false);
    // The signal comes for a user's pick, even of the item already shown, and not for
    // setCurrentIndex. With the box as context, the connection ends with the box.
    QObject::connect(box, &QComboBox::activated, box, [this](int index) { OnItemPicked(index); });
    SetWidget(box);
  }
  SetControlRectangle(bounds);
  return true;
}

QComboBox* VelUIPanePopupImpQt::GetComboBox() const { return static_cast<QComboBox*>(GetWidget()); }

void VelUIPanePopupImpQt::OnItemPicked(int index)
{
  if (index == mPrevious && !mReportsRepeatedChoice)
    return;
  // Stored before the pane is told, so that a handler calling SelectItem has the last word on the
  // remembered index.
  mPrevious = index;
  GetPane().DoValueFieldChanged();
}

void VelUIPanePopupImpQt::SetBordered(bool bordered)
{
  if (QComboBox* box = GetComboBox())
    box->setFrame(bordered);
}

void VelUIPanePopupImpQt::Clear()
{
  mStrings.clear();
  mStandardSize.reset();
  if (QComboBox* box = GetComboBox()) {
    const QSignalBlocker blocker(box);
    box->clear();
  }
}

void VelUIPanePopupImpQt::InsertStringList(int index, const std::vector<Uni16String>& strings)
{
  mStandardSize.reset();
  const bool wasEmpty = mStrings.empty();
  // An index outside the list moves to the nearer end: with 3 strings, 7 appends and -2 inserts at
  // the front.
  index = std::clamp(index, 0, static_cast<int>(mStrings.size()));
  mStrings.insert(mStrings.begin() + index, strings.begin(), strings.end());
  QComboBox* box = GetComboBox();
  if (!box)
    return;
  const QSignalBlocker blocker(box);
  // Read before the insertions, because the box may move its current index as rows come in.
  const int selected = box->currentIndex();
  int position = index;
  for (const Uni16String& string : strings) {
    if (string.empty())
      box->insertSeparator(position);
    else
      box->insertItem(position, ToShownText(string));
    ++position;
  }
  // A list that was empty starts on its first item. Otherwise the same item stays selected: with
  // item 1 selected, two strings inserted at 1 move it to 3, while inserted at 2 they leave it at
  // 1. No selection, -1, stays as it is.
  if (wasEmpty && !strings.empty()) {
    box->setCurrentIndex(0);
    mPrevious = 0;
  } else if (selected >= index) {
    box->setCurrentIndex(selected + static_cast<int>(strings.size()));
  } else {
    box->setCurrentIndex(selected);
  }
}

void VelUIPanePopupImpQt::SetImage(int index, const VelUIDrawingImage* image)
{
  QComboBox* box = GetComboBox();
  if (!box || index < 0 || index >= box->count())
    return;
  // Stays empty for a null image or one without pixels, which takes away the item's earlier icon.
  QIcon icon;
  if (image) {
    const QImage pixels = ToQImage(*image);
    if (!pixels.isNull())
      icon = QIcon(QPixmap::fromImage(pixels));
  }
  box->setItemIcon(index, icon);
}

void VelUIPanePopupImpQt::SetItemEnabled(int index, bool enabled)
{
  if (QStandardItem* item = ItemAt(GetComboBox(), index))
    item->setEnabled(enabled);
}

bool VelUIPanePopupImpQt::IsItemEnabled(int index) const
{
  const QStandardItem* item = ItemAt(GetComboBox(), index);
  return item && item->isEnabled();
}

void VelUIPanePopupImpQt::SelectItem(int index)
{
  if (QComboBox* box = GetComboBox()) {
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(index < -1 || index >= box->count() ? -1 : index);
  }
  // After SelectItem(2) a user's pick of 2 is silent, unless repeated choices are reported, and a
  // pick of 3 is reported.
  mPrevious = index;
}

int VelUIPanePopupImpQt::GetSelectedItem() const
{
  QComboBox* box = GetComboBox();
  return box ? box->currentIndex() : -1;
}

VelSys::TemplateRectangle<int> VelUIPanePopupImpQt::GetStandardSize() const
{
  if (mStandardSize)
    return *mStandardSize;
  const unsigned int size = GetThemeControlSize(GetPane());
  int widest = 0;
  for (const Uni16String& string : mStrings)
    widest = std::max(widest, GetTextSize(string, size).right);
  // The right edge already holds the 3 that GetTextSize adds: a widest text of 60 gives 63 and a
  // width of 110.
  const int width = mStrings.empty() ? 47 : 47 + widest;
  mStandardSize = VelSys::TemplateRectangle<int>{0, 0, size == 2 ? 25 : 22, width};
  return *mStandardSize;
}

} // namespace VelUI
