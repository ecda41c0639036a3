/*
 * Puts Qt widgets behind the toolkit's group, hyperlink, list header, progress, radio, scroll,
 * slider, spin, search and web view panes. Each Create builds its widget through EnsureWidget;
 * later calls cast GetWidget() back to the Qt type and allow for it being null. Setters carry pane
 * state into the widget, and Qt's signals travel the other way as hits, value changes or direct
 * calls on the pane. The list header differs: it paints its columns itself in a plain pane widget
 * and finds mouse targets through tracker zones rebuilt from the column list. Rectangles are given
 * as top, left, bottom, right.
 */
#include "VelUI/Qt/VelUIPaneControlsQt.h"
#include "VelUI/Controls/VelUIPaneEditText.h"
#include "VelUI/Controls/VelUIPaneHyperlink.h"
#include "VelUI/Controls/VelUIPaneListHeader.h"
#include "VelUI/Controls/VelUIPaneSpinButton.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIPaneWebView.h"
#include "VelUI/Qt/VelUIPlatformQt.h"
#include "VelUI/Qt/VelUIQtSupport.h"
#include <QAction>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QStyleOptionHeader>
#include <QStyleFactory>
#include <QStylePainter>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace VelUI {

namespace {

// Reads the modifiers from the application, because QRadioButton's clicked signal carries no event
// to take them from.
unsigned int CurrentModifiers() { return ToModifierBits(QGuiApplication::keyboardModifiers()) & kModifierMask; }

// Makes `widget` the half's native widget (unless it has one) and places it.
template <typename Widget, typename Make>
Widget* EnsureWidget(VelUIPaneImpQt& half, const VelSys::TemplateRectangle<int>& bounds, Make make)
{
  // Runs make() only when there is no widget yet, so a repeated Create keeps the existing widget
  // and only places it again.
  if (!half.GetWidget())
    half.SetWidget(make());
  half.SetControlRectangle(bounds);
  // The cast is unchecked: Widget must be the class, or a base class, of whatever make() returned
  // when the widget was first set.
  return static_cast<Widget*>(half.GetWidget());
}

// A text that a press makes the pane's hit.
class HyperlinkLabel : public QLabel {
public:
  // The label keeps a reference to the pane, so the pane must outlive it.
  explicit HyperlinkLabel(VelUIPane& pane) : mPane(pane) { setCursor(Qt::PointingHandCursor); }

protected:
  void mousePressEvent(QMouseEvent* event) override
  {
    // Only the left button makes a hit; other buttons get QLabel's own handling. The left press is
    // accepted first so Qt does not pass it on to the parent widget, and nothing touches the event
    // after DoHitAction has run the pane's code.
    if (event->button() != Qt::LeftButton) {
      QLabel::mousePressEvent(event);
      return;
    }
    event->accept();
    mPane.DoHitAction({0, ToModifierBits(event->modifiers()) & kModifierMask});
  }

private:
  VelUIPane& mPane;
};

// A group box with a bold title whose children keep the regular font, drawn as the style sheet
// "QGroupBox { font-weight: bold; }" draws it: the frame by the style, the title centred in the
// larger of the style's and the common style's title boxes. A style sheet itself would make every
// widget inside the box match its rules whenever it is polished.
class BoldTitleGroupBox : public QGroupBox {
protected:
  void paintEvent(QPaintEvent*) override
  {
    // The bold font goes to the painter and the style option, not to the widget, because child
    // widgets inherit the font of the widget they sit in.
    QFont bold = font();
    bold.setBold(true);
    QStylePainter painter(this);
    painter.setFont(bold);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    // The style sizes the title box from these metrics; with the regular font's metrics the box
    // would be too narrow for the bold title.
    option.fontMetrics = QFontMetrics(bold);
    // The frame is drawn from a copy without the label part, while the text stays in the option so
    // the style can still allow for a title when it places the frame. The title itself is drawn
    // separately below.
    QStyleOptionGroupBox frame = option;
    frame.subControls &= ~QStyle::SC_GroupBoxLabel;
    painter.drawComplexControl(QStyle::CC_GroupBox, frame);
    if (option.text.isEmpty())
      return;
    // One instance serves every box and is created at the first paint that has a title.
    // QStyleFactory::create returns null for a style it does not know, hence the test before its
    // use.
    static QStyle* const common = QStyleFactory::create(QStringLiteral("Windows"));
    // The position comes from the widget's own style; only the size may grow. Width and height are
    // compared separately, so boxes of 60 by 14 and 56 by 16 give 60 by 16.
    QRect label = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    if (common)
      label.setSize(label.size().expandedTo(common->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this).size()));
    int alignment = Qt::AlignCenter | Qt::TextShowMnemonic;
    // When the style does not underline shortcuts, the mnemonic is still parsed, so its ampersand
    // is not shown, but no underline is drawn.
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
      alignment |= Qt::TextHideMnemonic;
    QPalette palette = option.palette;
    // A text colour set in the option replaces the palette's; an invalid colour means none was
    // given.
    if (option.textColor.isValid())
      palette.setColor(QPalette::WindowText, option.textColor);
    style()->drawItemText(&painter, label, alignment, palette, option.state & QStyle::State_Enabled, option.text,
                          QPalette::WindowText);
  }
};

} // namespace

// Groups ----------------------------------------------------------------------------------------

bool VelUIPaneGroupImpQt::Create(VelUIPane*, const VelSys::TemplateRectangle<int>& bounds)
{
  EnsureWidget<QGroupBox>(*this, bounds, [] { return new QGroupBox; });
  return true;
}

// The title is filled from the stored text here, since SetText may have been called while there
// was no box to show it.
bool VelUIPaneLabelledGroupImpQt::Create(VelUIPane*, const VelSys::TemplateRectangle<int>& bounds)
{
  QGroupBox* box = EnsureWidget<QGroupBox>(*this, bounds, [] { return new BoldTitleGroupBox; });
  box->setTitle(ToShownText(VelUIPaneImpQt::GetText()));
  return true;
}

QGroupBox* VelUIPaneLabelledGroupImpQt::GetBox() const { return static_cast<QGroupBox*>(GetWidget()); }

// The base class keeps the text exactly as given, and the box receives only the form made by
// ToShownText. GetText therefore never has to read the title back from the widget.
void VelUIPaneLabelledGroupImpQt::SetText(const Uni16String& text)
{
  VelUIPaneImpQt::SetText(text);
  if (QGroupBox* box = GetBox())
    box->setTitle(ToShownText(text));
}

Uni16String VelUIPaneLabelledGroupImpQt::GetText() const
{
  // The title as set; the box shows it masked.
  return VelUIPaneImpQt::GetText();
}

VelSys::TemplateRectangle<int> VelUIPaneLabelledGroupImpQt::GetInsets() const
{
  // Only the top inset depends on the title: 24 with one and 4 without. The test uses the stored
  // text, so the insets are right before the box exists too.
  const bool titled = !GetText().empty();
  return {titled ? 24 : 4, 4, 4, 4};
}

bool VelUIPaneDividerImpQt::Create(VelUIPane*, const VelSys::TemplateRectangle<int>& bounds,
                                   VelUIPaneDivider::Orientation orientation)
{
  // A QFrame with a line shape draws just a line inside its rectangle, so the orientation chooses
  // the shape while the bounds decide the length.
  auto* line = EnsureWidget<QFrame>(*this, bounds, [] { return new QFrame; });
  line->setFrameShape(orientation == VelUIPaneDivider::kVertical ? QFrame::VLine : QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return true;
}

// Hyperlinks ------------------------------------------------------------------------------------

bool VelUIPaneHyperlinkImpQt::Create(VelUIPane*, const VelSys::TemplateRectangle<int>& bounds)
{
  // The label is made as a HyperlinkLabel for its press handling but used as a QLabel afterwards,
  // as no other member needs the derived type.
  VelUIPane& pane = GetPane();
  auto* label = EnsureWidget<QLabel>(*this, bounds, [&pane] { return new HyperlinkLabel(pane); });
  QFont font = label->font();
  font.setUnderline(true);
  label->setFont(font);
  // Plain text stops QLabel from detecting markup, so a text such as "<b>x</b>" appears literally
  // instead of being laid out as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setText(ToShownText(VelUIPaneImpQt::GetText()));
  UpdateColor();
  return true;
}

// Applies the pane's colour to the label, or blue when the pane is not a VelUIPaneHyperlink or has
// no colour set. Without a label it does nothing, and Create calls it again once there is one.
void VelUIPaneHyperlinkImpQt::UpdateColor()
{
  auto* label = static_cast<QLabel*>(GetWidget());
  if (!label)
    return;
  QColor color(Qt::blue);
  if (auto* link = dynamic_cast<VelUIPaneHyperlink*>(&GetPane()); link && link->GetColor())
    color = QColor::fromRgbF(link->GetColor()->red, link->GetColor()->green, link->GetColor()->blue);
  // The palette is copied, changed and set back, so only the text colour differs from what the
  // label had.
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
}

void VelUIPaneHyperlinkImpQt::SetText(const Uni16String& text)
{
  VelUIPaneImpQt::SetText(text);
  if (auto* label = static_cast<QLabel*>(GetWidget()))
    label->setText(ToShownText(text));
}

// The height is fixed at 17 and the width is the text's advance plus 3, so a text 80 pixels wide
// gives 83. Before Create the application's default font is measured instead of the label's
// underlined one.
VelSys::TemplateRectangle<int> VelUIPaneHyperlinkImpQt::GetStandardSize() const
{
  const QWidget* label = GetWidget();
  const QFontMetrics metrics = label ? label->fontMetrics() : QFontMetrics(QFont());
  return {0, 0, 17, metrics.horizontalAdvance(ToQString(GetText())) + 3};
}

// List header -----------------------------------------------------------------------------------

VelUIPaneListHeaderImpQt::VelUIPaneListHeaderImpQt(VelUIPaneListHeader& header)
    : VelUIPaneListHeaderImp(header), VelUIPaneImpQt(header)
{
}

VelUIPaneListHeaderImpQt::~VelUIPaneListHeaderImpQt()
{
  // The zones' functions capture this object and reach into mColumns, so the zones are dropped
  // before the columns.
  mTracker.Clear();
  mColumns.clear();
}

bool VelUIPaneListHeaderImpQt::Create(VelUIPane*, const VelSys::TemplateRectangle<int>& bounds)
{
  VelUIPane& pane = GetPane();
  EnsureWidget<QWidget>(*this, bounds, [&pane] { return new VelUIPaneWidgetQt(pane); });
  RebuildZones();
  return true;
}

// The range check for the column methods: a negative index or one past the end throws
// std::out_of_range. RemoveColumn and SetColumnInfo call it just for the check, before they touch
// the vector. The reference it returns lasts only until columns are inserted or removed.
const ColumnHeaderImpInfo& VelUIPaneListHeaderImpQt::Column(int index) const
{
  if (index < 0 || index >= static_cast<int>(mColumns.size()))
    throw std::out_of_range("no such header column");
  return mColumns[static_cast<std::size_t>(index)];
}

// Called after a change to the columns, so that the mouse zones and the picture follow it. During
// a resize drag the zones are left alone, because rebuilding would delete the one whose function
// is running; the end of the drag queues the rebuild instead.
void VelUIPaneListHeaderImpQt::Changed()
{
  if (!mResizing)
    RebuildZones();
  InvalidateRect(nullptr);
}

void VelUIPaneListHeaderImpQt::Clear()
{
  mColumns.clear();
  // -1 stands for no selection; it matches no index in Draw or GetStandardColumnWidth, so no
  // column gets the arrow.
  mSelected = -1;
  Changed();
}

void VelUIPaneListHeaderImpQt::InsertColumn(int index, const ColumnHeaderImpInfo& info)
{
  // An index out of range is pulled in rather than refused: with three columns, 9 appends at 3 and
  // -1 inserts at the front.
  index = std::clamp(index, 0, static_cast<int>(mColumns.size()));
  mColumns.insert(mColumns.begin() + index, info);
  // Keeps the selection on the same column: with column 2 selected, an insertion at 1 makes it 3.
  // With no selection, -1 is below every clamped index and stays.
  if (mSelected >= index)
    ++mSelected;
  Changed();
}

void VelUIPaneListHeaderImpQt::RemoveColumn(int index)
{
  Column(index);
  mColumns.erase(mColumns.begin() + index);
  // With column 2 selected, removing column 0 makes the selection 1, still the same column.
  // Removing the selected column moves the selection to the one before it, and from column 0 to
  // -1, none.
  if (mSelected >= index)
    --mSelected;
  Changed();
}

// Sets the selection without calling OnSelectedColumnChanged, which only a click does. The index
// is not checked; one that matches no column simply leaves every column unmarked.
void VelUIPaneListHeaderImpQt::SelectColumn(int index)
{
  mSelected = index;
  InvalidateRect(nullptr);
}

void VelUIPaneListHeaderImpQt::SetColumnInfo(int index, const ColumnHeaderImpInfo& info)
{
  Column(index);
  mColumns[static_cast<std::size_t>(index)] = info;
  Changed();
}

ColumnHeaderImpInfo VelUIPaneListHeaderImpQt::GetColumnInfo(int index) const { return Column(index); }

namespace {

// The title's box in a header cell: 5 from the cell's left, 3 from its right; a sort arrow of
// half the header's height takes 4 more.
constexpr int kTitleLeft = 5;
// The 5 on the left and 3 on the right together. Draw and GetStandardColumnWidth must use the same
// sum, or a column of standard width would have its title cut.
constexpr int kTitleMargins = 8;
constexpr int kArrowGap = 4;
constexpr int kStandardHeaderHeight = 17;

} // namespace

int VelUIPaneListHeaderImpQt::GetStandardColumnWidth(int index) const
{
  // Wide enough that Draw shows the whole title, with the sort arrow of the sorted column: in the
  // font it draws with, and rounded up, since Draw cuts a title that is a fraction of a pixel too
  // wide for its box.
  const QString text = ToShownText(Column(index).GetText());
  // The theme's font has to be on the widget before it is read below, so that the width is
  // measured in the font Draw takes from the widget.
  ApplyThemeFont();
  const QWidget* widget = GetWidget();
  const QFont font = widget ? widget->font() : QFont();
  // The cached widths hold for one font only, so a changed font empties the cache. Within a font
  // they are keyed by the shown text, and columns with equal titles share an entry.
  if (font != mTitleFont) {
    mTitleFont = font;
    mTitleWidths.clear();
  }
  auto found = mTitleWidths.constFind(text);
  if (found == mTitleWidths.constEnd()) {
    const QFontMetricsF metrics = widget ? QFontMetricsF(font, widget) : QFontMetricsF(font);
    // A title measuring 40.2 is stored as 41 and gives a column of 49. If it is selected in a
    // header 17 high, half the height, 8, and the gap of 4 make it 61; Draw then takes off 8 and
    // 12 and has exactly 41 left.
    found = mTitleWidths.insert(text, static_cast<int>(std::ceil(metrics.horizontalAdvance(text))));
  }
  int width = found.value() + kTitleMargins;
  // The height is never taken as less than the standard one, so a header that has no height yet
  // still reserves room for the arrow.
  if (index == mSelected)
    width += std::max(HeaderHeight(), kStandardHeaderHeight) / 2 + kArrowGap;
  return width;
}

int VelUIPaneListHeaderImpQt::HeaderHeight() const { return GetPane().GetLocalBounds().GetHeight(); }
int VelUIPaneListHeaderImpQt::HeaderWidth() const { return GetPane().GetLocalBounds().GetWidth(); }

bool VelUIPaneListHeaderImpQt::ShowCursor(unsigned int cursor)
{
  GetPane().SetCursorID(cursor);
  GetPane().SetCursor(0);
  return true;
}

// Builds the tracker's zones from the current widths. Columns of 50 and 30 give edge zones 48 to
// 52 and 78 to 82, then cells 0 to 50 and 50 to 80, then one zone for the whole header. Each
// function holds its column's index by value, so the zones go stale when columns are inserted,
// removed or resized and must be built again.
void VelUIPaneListHeaderImpQt::RebuildZones()
{
  mTracker.Clear();
  const int height = HeaderHeight();
  // Edges first: an edge wins over the cell next to it.
  int edge = 0;
  for (int i = 0; i < static_cast<int>(mColumns.size()); ++i) {
    edge += mColumns[static_cast<std::size_t>(i)].GetWidth();
    auto zone = std::make_unique<VelUIClickTrackDragObject>(VelSys::TemplateRectangle<int>(0, edge - 2, height, edge + 2));
    zone->parameters.SetInt32(VelSys::FourCC("Indx"), i);
    // The assignment is also the return value: it sets the flag that holds back rebuilding and
    // returns true.
    zone->dragStartedFunction = [this](const TrackMouseActionParameters&) { return mResizing = true; };
    zone->dragMovedFunction = [this, i](const TrackMouseActionParameters& p) { return ResizeByDrag(i, p); };
    // The queued call is tied to the widget, so Qt drops it if the widget is destroyed first. It
    // tests mResizing again because a new drag may have begun before it is delivered; that drag's
    // own end then queues another rebuild.
    zone->dragEndedFunction = [this](const TrackMouseActionParameters&) {
      mResizing = false;
      // The zone being run is deleted: rebuild on a fresh stack turn of the tracker's caller.
      if (QWidget* widget = GetWidget())
        QMetaObject::invokeMethod(widget, [self = this] { if (!self->mResizing) self->RebuildZones(); }, Qt::QueuedConnection);
      return true;
    };
    zone->trackFunction = [this](const TrackMouseActionParameters&) { return ShowCursor(12); };
    mTracker.PushBack(std::move(zone));
  }
  int left = 0;
  for (int i = 0; i < static_cast<int>(mColumns.size()); ++i) {
    const int width = mColumns[static_cast<std::size_t>(i)].GetWidth();
    auto zone = std::make_unique<VelUIClickTrackDragObject>(VelSys::TemplateRectangle<int>(0, left, height, left + width));
    zone->parameters.SetInt32(VelSys::FourCC("Indx"), i);
    zone->hitFunction = [this, i](const MouseButtonActionParameters& p) { return SelectByClick(i, p); };
    zone->trackFunction = [this](const TrackMouseActionParameters&) { return ShowCursor(1); };
    mTracker.PushBack(std::move(zone));
    left += width;
  }
  // It comes last so that it takes only points no edge or cell claimed, such as the strip right of
  // the last column, and gives the cursor the same ID there as over a cell.
  auto whole = std::make_unique<VelUIClickTrackDragObject>(VelSys::TemplateRectangle<int>(0, 0, height, HeaderWidth()));
  whole->trackFunction = [this](const TrackMouseActionParameters&) { return ShowCursor(1); };
  mTracker.PushBack(std::move(whole));
}

// A click on an unselected column only selects it; a click on the selected one flips ascending and
// descending. A column that is neither keeps its order, yet OnSortOrderChanged is still called. A
// column that is not selectable returns true with nothing changed, while a button other than 0
// returns false.
bool VelUIPaneListHeaderImpQt::SelectByClick(int index, const MouseButtonActionParameters& parameters)
{
  if (parameters.button != 0)
    return false;
  ColumnHeaderImpInfo info = Column(index);
  if (!info.IsSelectable())
    return true;
  if (index == mSelected) {
    if (info.GetSortOrder() == kAscending || info.GetSortOrder() == kDescending)
      info.SetSortOrder(info.GetSortOrder() == kAscending ? kDescending : kAscending);
    // The changed copy is stored before OnSortOrderChanged runs, so code that asks GetColumnInfo
    // from there sees the new order.
    mColumns[static_cast<std::size_t>(index)] = info;
    Changed();
    OnSortOrderChanged(index);
  } else {
    mSelected = index;
    OnSelectedColumnChanged(index);
  }
  InvalidateRect(nullptr);
  return true;
}

// The new width is the pointer's position less the widths of the columns before it. With columns
// of 50 and 30, dragging the second edge to 95 gives 95 - 50 = 45, or 60 if that is the column's
// minimum. Columns to the right keep their widths and shift along.
bool VelUIPaneListHeaderImpQt::ResizeByDrag(int index, const TrackMouseActionParameters& parameters)
{
  int before = 0;
  for (int i = 0; i < index; ++i)
    before += Column(i).GetWidth();
  // A reference, so the width changes in place. The index was fixed when the zone was built, and
  // at() throws if the columns have since become fewer.
  ColumnHeaderImpInfo& info = mColumns.at(static_cast<std::size_t>(index));
  info.SetWidth(std::max(info.GetMinimumWidth(), static_cast<int>(parameters.horizontal) - before));
  InvalidateRect(nullptr);
  OnGeometryChanged(index);
  return true;
}

void VelUIPaneListHeaderImpQt::DoMouseButtonAction(const MouseButtonActionParameters& parameters)
{
  if (GetPane().IsDeepVisible() && GetPane().IsDeepEnabled())
    mTracker.DoMouseButtonAction(parameters);
}

void VelUIPaneListHeaderImpQt::DoTrackMouseAction(const TrackMouseActionParameters& parameters)
{
  if (GetPane().IsDeepVisible() && GetPane().IsDeepEnabled())
    mTracker.DoTrackMouseAction(parameters);
}

// Draws the whole header each time and ignores the rectangle passed in. Each section is layered:
// the style's background, then the sort arrow, then the title in the room that is left.
void VelUIPaneListHeaderImpQt::Draw(const VelSys::TemplateRectangle<int>&)
{
  QPainter* painter = GetPainter();
  QWidget* widget = GetWidget();
  if (!painter || !widget)
    return;
  const int height = HeaderHeight();
  // The pane's drawing may have changed the painter's font, pen or clipping.
  painter->save();
  painter->setClipping(false);
  painter->setFont(widget->font());
  painter->setPen(widget->palette().color(QPalette::ButtonText));
  painter->setOpacity(1.0);
  auto section = [&](int left, int width, const QString& text, bool selected, SortOrder order, bool sorted) {
    QStyleOptionHeader option;
    option.initFrom(widget);
    option.rect = QRect(left, 0, width, height);
    option.position = QStyleOptionHeader::Middle;
    option.orientation = Qt::Horizontal;
    option.state |= QStyle::State_Horizontal;
    if (selected)
      option.state |= QStyle::State_On | QStyle::State_Sunken;
    painter->setClipping(false);
    widget->style()->drawControl(QStyle::CE_HeaderSection, &option, painter, widget);
    // The title in its box, cut at the end; the sort arrow at the right.
    int textWidth = width - kTitleMargins;
    if (sorted) {
      option.sortIndicator = order == kAscending ? QStyleOptionHeader::SortUp : QStyleOptionHeader::SortDown;
      // The arrow is a square of half the height, but at most half the column's width. For a
      // column 100 wide and 17 high it is 8, starts at 88 and cuts the title's room from 92 to 80.
      const int arrow = std::min(height / 2, width / 2);
      option.rect = QRect(left + width - arrow - kArrowGap, (height - arrow) / 2, arrow, arrow);
      widget->style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &option, painter, widget);
      textWidth -= arrow + kArrowGap;
    }
    // A column narrower than its margins and arrow shows no title, so elidedText is not asked to
    // fit text into zero or negative width.
    if (text.isEmpty() || textWidth <= 0)
      return;
    // An enabled header uses the active colours even when its window is not the active one, so its
    // titles do not change as the focus moves between windows.
    painter->setPen(widget->palette().color(widget->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    const QString shown = painter->fontMetrics().elidedText(text, Qt::ElideRight, textWidth);
    painter->drawText(QRect(left + kTitleLeft, 1, textWidth, height), Qt::AlignLeft | Qt::AlignVCenter, shown);
  };
  int left = 0;
  for (int i = 0; i < static_cast<int>(mColumns.size()); ++i) {
    const ColumnHeaderImpInfo& column = mColumns[static_cast<std::size_t>(i)];
    section(left, column.GetWidth(), ToShownText(column.GetText()), i == mSelected, column.GetSortOrder(), i == mSelected);
    left += column.GetWidth();
  }
  // The strip right of the last column.
  if (HeaderWidth() > left)
    section(left, HeaderWidth() - left, QString(), false, kAscending, false);
  painter->restore();
}

// The zones span the header's height and width, so a new rectangle makes them stale. A drag in
// progress defers the rebuild, as in Changed.
void VelUIPaneListHeaderImpQt::SetControlRectangle(const VelSys::TemplateRectangle<int>& rectangle)
{
  VelUIPaneImpQt::SetControlRectangle(rectangle);
  if (!mResizing)
    RebuildZones();
}

VelSys::TemplateRectangle<int> VelUIPaneListHeaderImpQt::GetStandardSize() const
{
  int width = 0;
  for (int i = 0; i < static_cast<int>(mColumns.size()); ++i)
    width += GetStandardColumnWidth(i);
  return {0, 0, kStandardHeaderHeight, width};
}

// Progress bar ----------------------------------------------------------------------------------

bool VelUIPaneProgressBarImpQt::Create(VelUIPane*, unsigned int)
{
  // This Create receives no bounds, so the bar starts at its standard size and is placed later
  // through SetControlRectangle.
  const VelSys::TemplateRectangle<int> size = GetStandardSize();
  auto* bar = EnsureWidget<QProgressBar>(*this, size, [] { return new QProgressBar; });
  bar->setRange(0, kSteps);
  bar->setValue(0);
  bar->setTextVisible(true);
  return true;
}

QProgressBar* VelUIPaneProgressBarImpQt::GetBar() const { return static_cast<QProgressBar*>(GetWidget()); }

void VelUIPaneProgressBarImpQt::SetProgressValue(float value)
{
  mValue = value;
  QProgressBar* bar = GetBar();
  if (!bar)
    return;
  // Setting the range again ends the busy state that SetProgressUndetermined leaves behind.
  bar->setRange(0, kSteps);
  // Scales the value to whole steps: 3 in a range of 12 is a quarter of kSteps. Values outside the
  // range stop at its ends, and a range of zero or less gives 0 instead of a division by it.
  const double fraction = mRange > 0 ? std::clamp(static_cast<double>(value) / mRange, 0.0, 1.0) : 0.0;
  bar->setValue(static_cast<int>(std::lround(fraction * kSteps)));
}

void VelUIPaneProgressBarImpQt::SetProgressRange(float range)
{
  mRange = range;
  // A maximum of 0 marks the busy bar. The new range is then only remembered, because passing the
  // value on would end the busy state; otherwise the stored value is scaled afresh.
  if (QProgressBar* bar = GetBar(); bar && bar->maximum() != 0)
    SetProgressValue(mValue);
}

void VelUIPaneProgressBarImpQt::SetProgressUndetermined()
{
  if (QProgressBar* bar = GetBar())
    bar->setRange(0, 0); // Qt's busy bar
}

VelSys::TemplateRectangle<int> VelUIPaneProgressBarImpQt::GetStandardSize() const
{
  const unsigned int size = GetThemeControlSize(GetPane());
  return {0, 0, size >= 2 ? 14 : 20, 5};
}

// Radio button ----------------------------------------------------------------------------------

bool VelUIPaneRadioButtonImpQt::Create(VelUIPane*, const VelSys::TemplateRectangle<int>& bounds)
{
  VelUIPane& pane = GetPane();
  bool* mixed = &mMixed;
  EnsureWidget<QRadioButton>(*this, bounds, [&pane, mixed, this] {
    auto* button = new QRadioButton(ToShownText(VelUIPaneImpQt::GetText()));
    // The toolkit's groups keep the buttons exclusive, across parents too.
    button->setAutoExclusive(false);
    // QRadioButton emits clicked for a user's click but not for setChecked, so SetSelectionState
    // causes no hit. The mixed flag is cleared before the hit, so that code reading the state
    // during it sees the click's result.
    QObject::connect(button, &QRadioButton::clicked, button, [&pane, mixed] {
      *mixed = false;
      pane.DoHitAction({0, CurrentModifiers()});
    });
    return button;
  });
  return true;
}

QRadioButton* VelUIPaneRadioButtonImpQt::GetButton() const { return static_cast<QRadioButton*>(GetWidget()); }

// States above kMixed are ignored. The Qt button has no third state here, so mixed is shown
// unchecked and remembered in mMixed.
void VelUIPaneRadioButtonImpQt::SetSelectionState(SelectionState state)
{
  if (state > kMixed)
    return;
  mMixed = state == kMixed;
  if (QRadioButton* button = GetButton())
    button->setChecked(state == kOn);
}

VelUIPaneRadioButtonImp::SelectionState VelUIPaneRadioButtonImpQt::GetSelectionState() const
{
  // A checked button counts as on whatever mMixed says; the flag only tells mixed from off when
  // the button is unchecked.
  QRadioButton* button = GetButton();
  if (button && button->isChecked())
    return kOn;
  return mMixed ? kMixed : kOff;
}

void VelUIPaneRadioButtonImpQt::SetText(const Uni16String& text)
{
  VelUIPaneImpQt::SetText(text);
  if (QRadioButton* button = GetButton())
    button->setText(ToShownText(text));
}

Uni16String VelUIPaneRadioButtonImpQt::GetText() const
{
  QRadioButton* button = GetButton();
  // The text as set, not as shown (shown with a URL's password masked).
  if (!button || !VelUIPaneImpQt::GetText().empty())
    return VelUIPaneImpQt::GetText();
  return ToUni16String(button->text());
}

VelSys::TemplateRectangle<int> VelUIPaneRadioButtonImpQt::GetStandardSize() const
{
  const QWidget* button = GetWidget();
  const QFontMetrics metrics = button ? button->fontMetrics() : QFontMetrics(QFont());
  return {0, 0, 20, metrics.horizontalAdvance(ToQString(GetText())) + 3 + 25};
}

// Scroll bar ------------------------------------------------------------------------------------

bool VelUIPaneScrollBarImpQt::Create(VelUIPane*, const VelSys::TemplateRectangle<int>& bounds,
                                     VelUIPaneScrollBar::Orientation orientation)
{
  mOrientation = orientation;
  auto* bar = EnsureWidget<QScrollBar>(*this, bounds, [orientation] {
    return new QScrollBar(orientation == VelUIPaneScrollBar::kOrientationVertical ? Qt::Vertical : Qt::Horizontal);
  });
  // Qt emits actionTriggered after moving the slider position but before updating the value, which
  // lets DoScrollAction replace the position that Qt is about to adopt.
  QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this](int action) { DoScrollAction(action); });
  return true;
}

QScrollBar* VelUIPaneScrollBarImpQt::GetScrollBar() const { return static_cast<QScrollBar*>(GetWidget()); }

void VelUIPaneScrollBarImpQt::SetScrollBarInfo(const ScrollBarInfo& info)
{
  mInfo = info;
  // The position runs from 0 to what does not fit: a total of 100 with 30 visible gives 0 to 70,
  // and a position of 90 becomes 70. When everything fits the range is 0 and the bar is hidden.
  const int range = std::max(0, info.total - info.visible);
  if (QScrollBar* bar = GetScrollBar()) {
    // The calls below would each emit signals for a change the program made; blocking them leaves
    // the single DoValueFieldChanged at the end.
    const QSignalBlocker blocker(bar);
    bar->setRange(0, range);
    bar->setPageStep(std::max(1, info.visible));
    bar->setSingleStep(static_cast<int>(std::max(1u, mBar.GetScrollBarStep())));
    bar->setValue(std::clamp(info.position, 0, range));
    // GetScrollBarInfo reads the slider position, so it is kept equal to the value after clamping.
    bar->setSliderPosition(bar->value());
  }
  SetVisible(info.visible < info.total);
  GetPane().DoValueFieldChanged();
}

ScrollBarInfo VelUIPaneScrollBarImpQt::GetScrollBarInfo() const
{
  // The total and visible amounts are those last set; only the position comes from the bar. It is
  // 0 when there is no bar or nothing to scroll.
  ScrollBarInfo info = mInfo;
  QScrollBar* bar = GetScrollBar();
  // The slider's position is already the new one while an action is being reported.
  info.position = bar && info.visible < info.total ? std::max(0, bar->sliderPosition()) : 0;
  return info;
}

void VelUIPaneScrollBarImpQt::DoScrollAction(int action)
{
  QScrollBar* bar = GetScrollBar();
  if (!bar || action == QAbstractSlider::SliderNoAction)
    return;
  const int range = std::max(0, mInfo.total - mInfo.visible);
  // Steps start from the old value, as the slider position already includes Qt's own step. With a
  // value of 40, a step of 5 and a page of 20, the actions lead to 45, 35, 60 and 20. Other
  // actions, such as going to an end, keep the position Qt chose.
  const int before = bar->value();
  const int step = static_cast<int>(mBar.GetScrollBarStep());
  const int page = static_cast<int>(mBar.GetScrollBarPage());
  int position = bar->sliderPosition();
  switch (action) {
  case QAbstractSlider::SliderSingleStepAdd:
    position = before + step;
    break;
  case QAbstractSlider::SliderSingleStepSub:
    position = before - step;
    break;
  case QAbstractSlider::SliderPageStepAdd:
    position = before + page;
    break;
  case QAbstractSlider::SliderPageStepSub:
    position = before - page;
    break;
  case QAbstractSlider::SliderMove: {
    // The dragged knob stops on multiples of the snap (a remainder of half goes down); a snap of
    // 0 or 1 does not round.
    const unsigned int snap = mBar.GetScrollBarSnap();
    // With a snap of 10, 25 leaves 5 and goes down to 20, while 26 leaves 6 and goes up to 30.
    // Only positive positions get here, so the conversion to unsigned keeps their value.
    if (snap > 1 && position > 0) {
      const unsigned int remainder = static_cast<unsigned int>(position) % snap;
      position = remainder <= snap / 2 ? position - static_cast<int>(remainder)
                                       : position - static_cast<int>(remainder) + static_cast<int>(snap);
    }
    break;
  }
  default:
    break;
  }
  // Clamping follows the snapping, since rounding up can pass the end: with a range of 67,
  // position 66 snaps to 70 and is brought back to 67.
  bar->setSliderPosition(std::clamp(position, 0, range));
  GetPane().DoValueFieldChanged();
}

// The thickness comes from the widget's style, or is 15 before Create. The length is just 2 more,
// so it serves as a smallest size and not as a useful one.
VelSys::TemplateRectangle<int> VelUIPaneScrollBarImpQt::GetStandardSize() const
{
  const QWidget* widget = GetWidget();
  const QStyle* style = widget ? widget->style() : nullptr;
  const int thickness = style ? style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widget) : 15;
  if (mOrientation == VelUIPaneScrollBar::kOrientationVertical)
    return {0, 0, thickness + 2, thickness};
  return {0, 0, thickness, thickness + 2};
}

// Slider ----------------------------------------------------------------------------------------

bool VelUIPaneSliderImpQt::Create(VelUIPane*, const VelSys::TemplateRectangle<int>& bounds,
                                  VelUIPaneSlider::Orientation orientation)
{
  auto* slider = EnsureWidget<QSlider>(*this, bounds, [orientation] {
    return new QSlider(orientation == VelUIPaneSlider::kVertical ? Qt::Vertical : Qt::Horizontal);
  });
  VelUIPane& pane = GetPane();
  // A drag reports a change at each new value and one acceptance at the release, while a key press
  // reports both at once.
  QObject::connect(slider, &QSlider::valueChanged, slider, [this, slider, &pane](int) {
    if (mSetting)
      return;
    pane.DoValueFieldChanged();
    // A key or a click on the groove is a whole change; a drag is accepted on the release.
    if (!slider->isSliderDown())
      pane.DoValueFieldAccepted();
  });
  QObject::connect(slider, &QSlider::sliderReleased, slider, [&pane] { pane.DoValueFieldAccepted(); });
  return true;
}

QSlider* VelUIPaneSliderImpQt::GetSlider() const { return static_cast<QSlider*>(GetWidget()); }

void VelUIPaneSliderImpQt::SetSliderInfo(const SliderInfo& info)
{
  QSlider* slider = GetSlider();
  if (!slider)
    return;
  // setRange and setValue can both emit valueChanged; the flag keeps those from reaching the pane
  // as the user's changes.
  mSetting = true;
  // The range goes first because setValue clamps to the range in force: moving from 0 to 10 up to
  // 0 to 100 with position 50 would otherwise stop at 10. A maximum below the minimum is raised to
  // it.
  slider->setRange(info.minimum, std::max(info.minimum, info.maximum));
  slider->setValue(info.position);
  mSetting = false;
}

SliderInfo VelUIPaneSliderImpQt::GetSliderInfo() const
{
  QSlider* slider = GetSlider();
  if (!slider)
    return {};
  return {slider->minimum(), slider->maximum(), slider->value()};
}

VelSys::TemplateRectangle<int> VelUIPaneSliderImpQt::GetStandardSize() const
{
  const unsigned int size = GetThemeControlSize(GetPane());
  const int side = size == 3 ? 11 : size == 2 ? 14 : 19;
  // The same side is used for both directions, so the result holds for either orientation.
  return {0, 0, side, side};
}

// Spin button -----------------------------------------------------------------------------------

VelUIPaneSpinButtonImpQt::VelUIPaneSpinButtonImpQt(VelUIPaneSpinButton& spin) : VelUIPaneImpQt(spin), mSpin(spin) {}

bool VelUIPaneSpinButtonImpQt::Create(VelUIPane*, const VelSys::TemplateRectangle<int>& bounds)
{
  // The handlers capture the spin button pane itself through this reference, not the local name,
  // so they stay valid after Create returns. The pane has to outlive the arrows.
  VelUIPaneSpinButton& spin = mSpin;
  EnsureWidget<QWidget>(*this, bounds, [&spin] {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int delta : {+1, -1}) {
      auto* arrow = new QToolButton(box);
      arrow->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
      // While an arrow is held down, Qt repeats its clicked signal, and each repeat moves the
      // position by one more step.
      arrow->setAutoRepeat(true);
      // Without focus of their own, the arrows can be pressed while the user keeps typing in a
      // neighbouring field.
      arrow->setFocusPolicy(Qt::NoFocus);
      // Ignored size hints let the layout divide any height between the two arrows, even one
      // smaller than a tool button would ask for.
      arrow->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
      // GetArrow finds the buttons by these names, so the two places must agree.
      arrow->setObjectName(delta > 0 ? "up" : "down");
      QObject::connect(arrow, &QToolButton::clicked, arrow, [&spin, delta] { spin.OnPositionChanged(delta); });
      layout->addWidget(arrow);
    }
    return box;
  });
  return true;
}

// 0 gives the up arrow and any other number the down arrow; before Create the result is null.
QWidget* VelUIPaneSpinButtonImpQt::GetArrow(int which) const
{
  QWidget* box = GetWidget();
  return box ? box->findChild<QToolButton*>(which == 0 ? "up" : "down") : nullptr;
}

// Search field ----------------------------------------------------------------------------------

VelUIPaneSearchFieldImpQt::VelUIPaneSearchFieldImpQt(VelUIPaneSearchField& field)
    : VelUIPaneImpQt(field), mField(field)
{
}

// Defined here, where VelUIPopupMenu is a complete type, as std::unique_ptr needs in order to
// delete the menu.
VelUIPaneSearchFieldImpQt::~VelUIPaneSearchFieldImpQt() = default;

bool VelUIPaneSearchFieldImpQt::Create(VelUIPane*, const VelSys::TemplateRectangle<int>& bounds)
{
  VelUIPane& pane = GetPane();
  EnsureWidget<QLineEdit>(*this, bounds, [&pane] {
    auto* edit = new QLineEdit;
    edit->setClearButtonEnabled(true);
    // Typing and the clear button are both edits.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [&pane] { pane.DoValueFieldChanged(); });
    return edit;
  });
  return true;
}

QLineEdit* VelUIPaneSearchFieldImpQt::GetLineEdit() const { return static_cast<QLineEdit*>(GetWidget()); }

void VelUIPaneSearchFieldImpQt::SetDescriptiveText(const Uni16String& text)
{
  mDescriptiveText = text;
  if (QLineEdit* edit = GetLineEdit())
    edit->setPlaceholderText(ToQString(text));
}

// mMenu being set is the record that the field has a menu, so calling this again with the same
// value changes nothing. The menu made here is empty; PopupMenu replaces it with a filled one each
// time it opens.
void VelUIPaneSearchFieldImpQt::SetHasMenu(bool hasMenu)
{
  QLineEdit* edit = GetLineEdit();
  if (hasMenu && !mMenu) {
    mMenu = std::make_unique<VelUIPopupMenu>();
    if (edit) {
      mMenuAction = edit->addAction(edit->style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                    QLineEdit::LeadingPosition);
      QObject::connect(mMenuAction, &QAction::triggered, edit, [this] { PopupMenu(); });
    }
  } else if (!hasMenu && mMenu) {
    if (edit && mMenuAction) {
      // The action is taken off the field before it is deleted, and the pointer is cleared so that
      // a later call cannot reach it.
      edit->removeAction(mMenuAction);
      delete mMenuAction;
    }
    mMenuAction = nullptr;
    mMenu.reset();
  }
}

void VelUIPaneSearchFieldImpQt::SelectAll()
{
  if (QLineEdit* edit = GetLineEdit())
    edit->selectAll();
}

void VelUIPaneSearchFieldImpQt::PopupMenu()
{
  QLineEdit* edit = GetLineEdit();
  if (!mMenu || !edit)
    return;
  // A fresh menu each time, filled by the pane.
  mMenu = std::make_unique<VelUIPopupMenu>();
  mField.SetupPopupMenu(*mMenu);
  // The menu opens at the field's lower left corner. Popup takes the vertical coordinate first,
  // unlike QPoint.
  const QPoint at = edit->mapToGlobal(QPoint(0, edit->height()));
  // A null result means nothing was chosen. The menu stays in mMenu after Popup returns, so the
  // item is still there while the pane acts on it.
  if (VelUIMenuItem* item = mMenu->Popup({at.y(), at.x()}))
    mField.ExecutePopupMenuItem(*item);
}

void VelUIPaneSearchFieldImpQt::SetText(const Uni16String& text)
{
  VelUIPaneImpQt::SetText(text);
  if (QLineEdit* edit = GetLineEdit())
    edit->setText(ToQString(text));
  // QLineEdit's textEdited signal is not emitted by setText, so the change is reported here, and
  // also when there is no widget yet.
  GetPane().DoValueFieldChanged();
}

Uni16String VelUIPaneSearchFieldImpQt::GetText() const
{
  // The user's typing reaches only the line edit, not the text stored by SetText, so the edit is
  // read whenever it exists.
  QLineEdit* edit = GetLineEdit();
  return edit ? ToUni16String(edit->text()) : VelUIPaneImpQt::GetText();
}

VelSys::TemplateRectangle<int> VelUIPaneSearchFieldImpQt::GetStandardSize() const
{
  // The width is an estimate of 9 per character of the longer text plus 20, not a measurement: 10
  // characters give 110.
  const std::size_t length = std::max(mDescriptiveText.size(), mPrototypeText.size());
  return {0, 0, 22, 9 * static_cast<int>(length) + 20};
}

// Web view --------------------------------------------------------------------------------------

bool VelUIPaneWebViewImpQt::Create(VelUIPane*, const VelSys::TemplateRectangle<int>& bounds)
{
  auto* browser = EnsureWidget<QTextBrowser>(*this, bounds, [] { return new QTextBrowser; });
  browser->setOpenExternalLinks(false);
  // A followed link asks the pane first; a handled navigate event cancels it.
  browser->setOpenLinks(false);
  QObject::connect(browser, &QTextBrowser::anchorClicked, browser, [this](const QUrl& link) {
    QTextBrowser* view = GetBrowser();
    // A relative link is resolved against the page on show, so "c.html" in /a/b.html becomes
    // /a/c.html. The pane is asked about the full address, and Load gets that same one.
    const QUrl target = view ? view->source().resolved(link) : link;
    const std::string url = target.toString().toStdString();
    if (auto* pane = dynamic_cast<VelUIPaneWebView*>(&GetPane()); pane && !pane->AllowNavigation(url, std::string()))
      return;
    Load(url);
  });
  return true;
}

QTextBrowser* VelUIPaneWebViewImpQt::GetBrowser() const { return static_cast<QTextBrowser*>(GetWidget()); }

// Shows a local page given as a path or a file URL; any other address shows a short notice in its
// place.
void VelUIPaneWebViewImpQt::Load(const std::string& url)
{
  QTextBrowser* browser = GetBrowser();
  if (!browser)
    return;
  const QString text = QString::fromStdString(url);
  QUrl address = QUrl(text);
  // A text without a scheme is a path, taken from the current directory when it is not absolute.
  // "C:/x.html" parses as a URL with the scheme "c", so a scheme of one letter is taken for a
  // drive.
  if (address.isRelative() || address.scheme().size() == 1) // a path (or a drive letter)
    address = QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
  if (!address.isLocalFile()) {
    browser->setHtml(QStringLiteral("<p>This view shows local pages only.</p>"));
    return;
  }
  // setSource also adds the page to QTextBrowser's history, which Back and Forward move through.
  browser->setSource(address);
}

void VelUIPaneWebViewImpQt::Reload()
{
  if (QTextBrowser* browser = GetBrowser())
    browser->reload();
}

// QTextBrowser does nothing when its history holds no earlier page, so no check is needed here;
// Forward relies on the same for later pages.
void VelUIPaneWebViewImpQt::Back()
{
  if (QTextBrowser* browser = GetBrowser())
    browser->backward();
}

void VelUIPaneWebViewImpQt::Forward()
{
  if (QTextBrowser* browser = GetBrowser())
    browser->forward();
}

} // namespace VelUI
