/*
 * Puts a toolkit pane's static text on a QLabel and its tabs on a QTabBar above a painted frame,
 * and measures both for layout. The static text half keeps the text, wrapping, truncation and
 * weight, passes them to its label, and drops its kept size when one of them changes. Measuring
 * and painting share the label's wrapping test, so that the height a layout reserves matches the
 * lines drawn. The tabs half tells its pane of selections and holds a flag while it alters the bar
 * itself, so that the bar's own signals are not taken for a user's pick. Both make their widget in
 * Create, and most calls allow for its absence before that.
 */
#include "VelUI/Qt/VelUIStaticTextTabsQt.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUITheme.h"
#include "VelUI/Qt/VelUIPlatformQt.h"
#include "VelUI/Qt/VelUIQtSupport.h"
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace VelUI {

namespace {

// The text wrapped to `width` at blanks, as a label draws it, and inside a word only where the
// word alone is wider than the line (a long path in a message); measured as QPainter lays out
// text.
QRectF WrappedAnywhere(const QFont& font, const QString& text, qreal width)
{
  QString lines = text;
  // QTextLayout treats a newline as an ordinary character; only the line separator starts a new
  // line in it.
  lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextLayout layout(lines, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  const qreal leading = QFontMetricsF(font).leading();
  qreal height = -leading;
  qreal widest = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // The line is laid out by this call, so its height and natural width mean nothing before it.
    line.setLineWidth(width);
    height = std::ceil(height + leading);
    height += line.height();
    widest = std::max(widest, line.naturalTextWidth());
  }
  layout.endLayout();
  return QRectF(0, 0, widest, std::max<qreal>(height, 0));
}

// A label that elides one line of text in the middle or at the end, in the palette's highlighted
// text on a selected row, and shows a placeholder while it has no text.
class StaticTextWidget : public QLabel {
public:
  // The pane is held by reference and read at every paint, so it must outlive the label.
  explicit StaticTextWidget(const VelUIPane& pane) : mPane(pane) {}
  Qt::TextElideMode mElide = Qt::ElideNone;
  QString mPlaceholder;

  // The text wrapped at blanks in `width`; wider than `width` when a word does not fit. Laying a
  // window out asks the same few widths again and again, and each measure shapes the whole text,
  // so the last few measures are kept with the text and font they were taken with.
  QRect WrappedAtBlanks(int width) const
  {
    const QString shown = text();
    const QFont used = font();
    for (const Measure& measure : mMeasures)
      if (measure.width == width && measure.text == shown && measure.font == used)
        return measure.rect;
    // The height of 1 << 20 stands for no limit; only the width constrains the text.
    const QRect rect = fontMetrics().boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, shown);
    // The slots are filled in turn, so a fifth distinct measure overwrites the oldest of the four.
    mMeasures[mNextMeasure] = Measure{width, shown, used, rect};
    mNextMeasure = (mNextMeasure + 1) % kMeasures;
    return rect;
  }

  // The text wrapped at blanks in `width`, or anywhere when a word does not fit.
  QRect WrappedText(int width) const
  {
    const QRect measured = WrappedAtBlanks(width);
    // A result wider than asked is the sign that a word did not fit: at width 100, a word of 140
    // gives a rectangle 140 wide, and the text is measured again with breaks inside words.
    if (measured.width() <= width)
      return measured;
    // toAlignedRect rounds outwards, so a height of 29.5 becomes 30 and the last line is not
    // clipped.
    return WrappedAnywhere(font(), text(), width).toAlignedRect();
  }

protected:
  // The cases are tried in order: placeholder, wrapped text, plain single line, elided single
  // line. Where QLabel's own painting is bypassed, the frame has to be drawn here too.
  void paintEvent(QPaintEvent* event) override
  {
    const QPalette::ColorRole role =
        mPane.GetThemeOptions().IsSelected() ? QPalette::HighlightedText : QPalette::WindowText;
    // Setting the role sends a palette change, which schedules another repaint; without this test
    // each paint would ask for the next.
    if (foregroundRole() != role)
      setForegroundRole(role);
    if (text().isEmpty() && !mPlaceholder.isEmpty()) {
      QPainter painter(this);
      drawFrame(&painter);
      painter.setPen(palette().color(QPalette::PlaceholderText));
      const QRect area = contentsRect();
      painter.drawText(area, static_cast<int>(alignment()), fontMetrics().elidedText(mPlaceholder, Qt::ElideRight, area.width()));
      return;
    }
    if (wordWrap()) {
      const QRect area = contentsRect();
      // The same test as in WrappedText, so the label draws by itself exactly when the
      // blank-wrapped measure was the one used.
      if (WrappedAtBlanks(area.width()).width() <= area.width()) {
        QLabel::paintEvent(event);
        return;
      }
      // A word wider than the line (a long path) breaks inside, as WrappedText measured it.
      QPainter painter(this);
      drawFrame(&painter);
      QTextOption option(alignment());
      // Must stay the wrap mode of WrappedAnywhere, or the drawn lines would differ from the
      // measured height.
      option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
      painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
      painter.drawText(QRectF(area), text(), option);
      return;
    }
    if (mElide == Qt::ElideNone) {
      QLabel::paintEvent(event);
      return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect();
    // A text that fits comes back unchanged, so the ellipsis appears only when the area is too
    // narrow.
    const QString shown = fontMetrics().elidedText(text(), mElide, area.width());
    style()->drawItemText(&painter, area, static_cast<int>(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
  }

private:
  // One remembered measurement; width, text and font together are its key. An unfilled slot has
  // width -1, which the pane half, asking for at least 1, does not match.
  struct Measure {
    int width = -1;
    QString text;
    QFont font;
    QRect rect;
  };
  static constexpr int kMeasures = 4;
  const VelUIPane& mPane;
  // Mutable because measuring is const for its callers and only fills this store.
  mutable Measure mMeasures[kMeasures];
  mutable int mNextMeasure = 0;
};

// The tab bar over a frame around the page area.
class TabsWidget : public QWidget {
public:
  QTabBar* mBar = new QTabBar(this);

  // Across the top, as high as its tabs: again whenever tabs come or go, since a bar placed
  // before it had tabs would have no height.
  void PlaceBar() { mBar->setGeometry(0, 0, width(), mBar->sizeHint().height()); }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    QStyleOptionTabWidgetFrame option;
    option.initFrom(this);
    // QRect::bottom is the last row inside the bar, hence the 1. The frame then starts one row
    // higher, under the bar's edge: with a bar 30 high in a widget 200 high, it covers rows 29 to
    // 199, 171 in all.
    const int top = mBar->geometry().bottom() + 1;
    option.rect = QRect(0, top - 1, width(), std::max(0, height() - top + 1));
    option.shape = QTabBar::RoundedNorth;
    option.tabBarSize = mBar->size();
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
  }
  void resizeEvent(QResizeEvent*) override { PlaceBar(); }
};

// The theme's static text height for the pane; 17 without a theme.
int StandardStaticTextHeight(VelUIPane& pane)
{
  VelUITheme* theme = pane.GetTheme();
  return theme ? theme->GetStandardStaticTextHeight(&pane) : 17;
}

} // namespace

// Static texts --------------------------------------------------------------------------------

bool VelUIPaneStaticTextImpQt::Create(VelUIPane*, const VelSys::TemplateRectangle<int>& bounds)
{
  // A second call keeps the existing label and only moves it.
  if (!GetWidget()) {
    auto* label = new StaticTextWidget(GetPane());
    // The base class's text is asked for by name: it holds what was set before there was a label.
    label->setText(ToShownText(VelUIPaneImpQt::GetText()));
    // Tags in a text are drawn as typed instead of being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    SetWidget(label);
  }
  SetControlRectangle(bounds);
  return true;
}

// Null until Create has run. Create sets a StaticTextWidget, which the casts to that type in the
// other methods rely on.
QLabel* VelUIPaneStaticTextImpQt::GetLabel() const { return static_cast<QLabel*>(GetWidget()); }

// Brings the label in line with the stored wrapping and truncation. The kept size goes first, even
// without a label, since either setting can change the measurement.
void VelUIPaneStaticTextImpQt::Refresh()
{
  mStandardSize.reset();
  auto* label = static_cast<StaticTextWidget*>(GetLabel());
  if (!label)
    return;
  label->setWordWrap(mMultilined);
  // Elision has no effect while word wrap is on, because paintEvent tests wrapping first.
  label->mElide = mTruncate == kTruncateMiddle ? Qt::ElideMiddle
                  : mTruncate == kTruncateEnd  ? Qt::ElideRight
                                               : Qt::ElideNone;
  label->update();
}

void VelUIPaneStaticTextImpQt::SetTextTruncateMode(VelUITextTruncateMode mode)
{
  mMultilined = false;
  // A mode beyond the last known one leaves the earlier truncation in place, though the text still
  // becomes single-line.
  if (mode <= kTruncateEnd)
    mTruncate = mode;
  Refresh();
}

void VelUIPaneStaticTextImpQt::SetTextAlignment(VelUITextAlignment alignment)
{
  if (QLabel* label = GetLabel()) {
    // Any value but centre and right means left. The vertical part is repeated below because
    // setAlignment replaces both directions.
    const Qt::Alignment horizontal = alignment == kTextAlignCenter ? Qt::AlignHCenter
                                     : alignment == kTextAlignRight ? Qt::AlignRight
                                                                    : Qt::AlignLeft;
    label->setAlignment(horizontal | Qt::AlignTop);
  }
}

void VelUIPaneStaticTextImpQt::SetTextMultilined(bool multilined)
{
  // The truncation mode is left alone, so it applies again once wrapping is turned off.
  mMultilined = multilined;
  Refresh();
}

void VelUIPaneStaticTextImpQt::SetTextSelectable(bool selectable)
{
  if (QLabel* label = GetLabel())
    label->setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                              : Qt::NoTextInteraction);
}

void VelUIPaneStaticTextImpQt::SetFontWeight(VelUITextFontWeight weight)
{
  if (weight > kFontBoldItalic)
    return;
  // Kept beside the label's font because GetStandardSize widens the text for any weight but
  // regular.
  mWeight = weight;
  if (QLabel* label = GetLabel()) {
    QFont font = label->font();
    font.setBold(weight == kFontBold || weight == kFontBoldItalic);
    font.setItalic(weight == kFontItalic || weight == kFontBoldItalic);
    label->setFont(font);
  }
  Refresh();
}

int VelUIPaneStaticTextImpQt::FinishHeight(int measured) const
{
  // Without a theme or frame, 12 becomes 17, 22 stays 22 and 23 becomes 31. A frame width of 3
  // then adds 6, for top and bottom.
  const int height = measured <= 22 ? measured : measured + 8;
  return std::max(height, StandardStaticTextHeight(GetPane())) + 2 * FrameWidth();
}

int VelUIPaneStaticTextImpQt::FrameWidth() const
{
  QLabel* label = GetLabel();
  return label ? label->frameWidth() + label->margin() : 0;
}

void VelUIPaneStaticTextImpQt::SetFieldLook(bool field, const Uni16String& placeholder)
{
  auto* label = static_cast<StaticTextWidget*>(GetLabel());
  if (!label)
    return;
  // Frame style and margin both feed FrameWidth and so the standard size, which is why Refresh
  // must follow them.
  label->setFrameStyle(field ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
  label->setMargin(field ? 1 : 0);
  label->mPlaceholder = field ? ToQString(placeholder) : QString();
  Refresh();
}

int VelUIPaneStaticTextImpQt::GetHeightForWidth(int width) const
{
  QLabel* label = GetLabel();
  if (!label)
    return StandardStaticTextHeight(GetPane());
  // The frame is taken off before wrapping and put back by FinishHeight: a width of 120 with a
  // frame width of 3 wraps at 114. The minimum of 1 keeps a very narrow pane from asking for a
  // zero or negative width.
  const QRect measured = static_cast<StaticTextWidget*>(label)->WrappedText(std::max(width - 2 * FrameWidth(), 1));
  return FinishHeight(static_cast<int>(measured.height() + 0.5));
}

void VelUIPaneStaticTextImpQt::SetText(const Uni16String& text)
{
  // The base class keeps the text as given, while the label gets only the shown form; GetText
  // needs the former to return the text whole.
  VelUIPaneImpQt::SetText(text);
  mStandardSize.reset();
  if (QLabel* label = GetLabel())
    label->setText(ToShownText(text));
}

Uni16String VelUIPaneStaticTextImpQt::GetText() const
{
  // The label shows the text with a URL's password hidden; the text is the one set.
  QLabel* label = GetLabel();
  const Uni16String set = VelUIPaneImpQt::GetText();
  // While the label still shows what the stored text turns into, the stored text is returned; a
  // label text that differs from it is taken from the label instead.
  return label && label->text() != ToShownText(set) ? ToUni16String(label->text()) : set;
}

VelSys::TemplateRectangle<int> VelUIPaneStaticTextImpQt::GetStandardSize() const
{
  if (mStandardSize)
    return *mStandardSize;
  QLabel* label = GetLabel();
  if (!label)
    return {};
  const VelSys::TemplateRectangle<int>& local = GetPane().GetLocalBounds();
  QRect measured;
  // Unlike GetHeightForWidth, this wraps at blanks only, so a word too long for the pane widens
  // the standard size instead of being broken.
  if (mMultilined)
    measured = static_cast<StaticTextWidget*>(label)->WrappedAtBlanks(std::max(local.GetWidth() - 2 * FrameWidth(), 1));
  else
    measured = label->fontMetrics().boundingRect(QRect(0, 0, 1 << 20, 1 << 20), 0, label->text());
  // A bold text measured at 100 without a frame gives 101 + 4 = 105.
  int width = static_cast<int>(measured.width() + 0.5 + 1) + (mWeight != kFontRegular ? 4 : 0) + 2 * FrameWidth();
  int height = FinishHeight(static_cast<int>(measured.height() + 0.5));
  // The unsigned cast turns a negative value into a huge one, so one comparison sends both
  // negative and oversized results back to the pane's own measure.
  if (static_cast<unsigned int>(width) >= 65535u)
    width = local.GetWidth();
  if (static_cast<unsigned int>(height) >= 65535u)
    height = local.GetHeight();
  const VelSys::TemplateRectangle<int> size{0, 0, height, width};
  // A multi-line size depends on the pane's current width, so it is measured afresh on each call.
  if (!mMultilined)
    mStandardSize = size;
  return size;
}

// Tabs -------------------------------------------------------------------------------------------

bool VelUIPaneTabsImpQt::Create(VelUIPane*, const VelSys::TemplateRectangle<int>& bounds)
{
  if (!GetWidget()) {
    auto* widget = new TabsWidget;
    mBar = widget->mBar;
    // The line under the tabs is left out because TabsWidget paints the page frame itself.
    mBar->setDrawBase(false);
    mBar->setExpanding(false);
    QObject::connect(mBar, &QTabBar::currentChanged, mBar, [this](int) {
      if (!mCodeChange)
        GetPane().DoValueFieldChanged();
    });
    // A click on the tab already shown is a selection too, though no page changes.
    QObject::connect(mBar, &QTabBar::tabBarClicked, mBar, [this](int index) {
      // The index is -1 when the click hits no tab. A click on another tab is reported through
      // currentChanged instead, so each pick is told once.
      if (!mCodeChange && index >= 0 && index == mBar->currentIndex())
        GetPane().DoValueFieldChanged();
    });
    SetWidget(widget);
  }
  SetControlRectangle(bounds);
  return true;
}

// A bar 30 high puts the page at 34, while one 12 high, or no bar, gives 20.
int VelUIPaneTabsImpQt::GetPageTop() const { return mBar ? std::max(20, mBar->sizeHint().height() + 4) : 20; }

VelSys::TemplateRectangle<int> VelUIPaneTabsImpQt::InsertTabPage(int index, const Uni16String& title)
{
  mDirty = true;
  if (mBar) {
    // The first tab inserted becomes the current one and the bar signals it; the flag keeps that
    // from reaching the pane as a selection.
    mCodeChange = true;
    // A tab title is plain text: "&" is no mnemonic ("DISTANCE & DIRECTION").
    mBar->insertTab(index, ToShownText(title).replace(QLatin1Char('&'), QStringLiteral("&&")));
    mCodeChange = false;
    static_cast<TabsWidget*>(GetWidget())->PlaceBar();
  }
  const VelSys::TemplateRectangle<int>& local = GetPane().GetLocalBounds();
  // Read after the insertion, so that the bar's height includes the new tab. With a bar 30 high, a
  // pane 300 wide and 200 high gives top 34, left 10, bottom 184, right 290.
  return {GetPageTop(), 10, local.GetHeight() - 16, local.GetWidth() - 10};
}

void VelUIPaneTabsImpQt::RemoveTabPage(int index)
{
  mDirty = true;
  if (mBar && index >= 0 && index < mBar->count()) {
    // Removing the current tab makes the bar choose another; that change is not reported to the
    // pane.
    mCodeChange = true;
    mBar->removeTab(index);
    mCodeChange = false;
    static_cast<TabsWidget*>(GetWidget())->PlaceBar();
  }
}

void VelUIPaneTabsImpQt::SelectTabPage(int index)
{
  if (mBar) {
    // The bar's signal is held back and the pane told below instead, so it hears exactly once,
    // even when the tab was already current or there is no bar.
    mCodeChange = true;
    mBar->setCurrentIndex(index);
    mCodeChange = false;
  }
  GetPane().DoValueFieldChanged();
}

int VelUIPaneTabsImpQt::GetSelectedTabPage() const { return mBar ? mBar->currentIndex() : -1; }

void VelUIPaneTabsImpQt::SetTabView(int, VelUIPane* page)
{
  // Does nothing for a null page or one without a Qt half; the index plays no part.
  if (VelUIPaneImpQt* half = page ? GetPaneImpQt(*page) : nullptr)
    half->AttachToParentWidget();
}

void VelUIPaneTabsImpQt::SetControlRectangle(const VelSys::TemplateRectangle<int>& rectangle)
{
  VelSys::TemplateRectangle<int> frame = rectangle;
  // The top left corner stays put and the far edges move: left 10 and right 40 become 10 and 60.
  frame.right = std::max(frame.right, frame.left + 50);
  frame.bottom = std::max(frame.bottom, frame.top + 50);
  VelUIPaneImpQt::SetControlRectangle(frame);
}

VelSys::TemplateRectangle<int> VelUIPaneTabsImpQt::GetStandardSize() const
{
  // Measured again only after a tab was inserted or removed, so code that changes a title in place
  // must set mDirty as well. At size 2, labels 40 and 50 wide give 14 + 60 + 70 = 144.
  if (mDirty) {
    const unsigned int size = GetThemeControlSize(GetPane());
    int width = size == 2 ? 14 : size == 3 ? 12 : 16;
    const int perTab = size == 2 ? 20 : size == 3 ? 16 : 24;
    for (int tab = 0; mBar && tab < mBar->count(); ++tab)
      width += perTab + GetTextSize(ToUni16String(mBar->tabText(tab)), size).right;
    mStandardSize = {0, 0, 50, std::max(width, 50)};
    mDirty = false;
  }
  return mStandardSize;
}

// These are distances from the four edges, not a rectangle, and must agree with the page area
// InsertTabPage returns.
VelSys::TemplateRectangle<int> VelUIPaneTabsImpQt::GetInsets() const { return {GetPageTop(), 10, 16, 10}; }

} // namespace VelUI
