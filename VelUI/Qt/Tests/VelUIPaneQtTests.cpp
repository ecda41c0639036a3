/*
 * Checks that panes and their controls come out right as Qt widgets: geometry, visibility, focus,
 * clicks, tooltips, drags, pictures and the click-and-hold menu. Tests hang panes on the root pane
 * of the fixture's window, then either send Qt events to a widget and look at what the pane was
 * told, or change the pane and look at what the widget shows. Small pane subclasses paint known
 * colours or record the calls they get. Rectangles and points here put the vertical value first
 * (top, left, bottom, right), while QRect and QPoint start with x, so the numbers swap places
 * between a setup and its expectation.
 */
#include "QtTestSupport.h"
#include "VelUI/Controls/ClickAndHoldHelper.h"
#include "VelUI/Controls/VelUIDrawingBase.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelUI/Controls/VelUIPanePopup.h"
#include "VelUI/Controls/VelUIPaneRadioButton.h"
#include "VelUI/Controls/VelUIPaneCustom.h"
#include "VelUI/Controls/VelUIPaneEditText.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneHyperlink.h"
#include "VelUI/Controls/VelUIPaneLightweight.h"
#include "VelUI/Core/VelUIDragParameters.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIMenu.h"
#include "VelUI/Core/VelUIMenuImpFactory.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Qt/VelUIClickAndHoldQt.h"
#include "VelUI/Qt/VelUIPaneKindsQt.h"
#include "VelUI/Qt/VelUIPaneQt.h"
#include "VelUI/Qt/VelUIWindowQt.h"
#include "VelUI/Testing/VelUIRecordingImpFactory.h"
#include "VelUI/Testing/VelUIRecordingMenuImps.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Tests/UrlPasswordSamples.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QTextDocument>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QToolTip>
#include <utility>
#include <vector>

namespace VelUI::QtTests {
namespace {

using VelSys::FourCC;
using Rect = VelSys::TemplateRectangle<int>;

// A custom pane that fills itself with one colour.
class Swatch : public VelUIPaneCustom {
public:
  Swatch(VelUIPane* parent, const Rect& bounds, VelUIRGBColor color) : VelUIPaneCustom(parent, bounds), mColor(color) {}
  void DrawSelf(const Rect&) override
  {
    VelUIDrawing drawing(this);
    drawing.Begin();
    drawing.SetFillColor(mColor, 1.0);
    // Height and width serve as bottom and right, so the fill starts at the pane's own origin
    // wherever the pane lies in its parent: bounds of {10, 10, 40, 60} give {0, 0, 30, 50}.
    drawing.FillRectangle(Rect(0, 0, GetLocalBounds().GetHeight(), GetLocalBounds().GetWidth()));
    drawing.End();
  }

private:
  VelUIRGBColor mColor;
};

// A lightweight container, which has no widget of its own.
class LightBox : public VelUIPaneLightweight {
public:
  LightBox(VelUIPane* parent, const Rect& bounds) : VelUIPaneLightweight(parent, bounds) {}
  // Paints nothing, so in a grabbed picture the box shows only through the offset it gives its
  // children.
  void DrawSelf(const Rect&) override {}
};

// Gives each test a fresh window and its root pane. The tests delete none of the panes they
// create; only the window is deleted, in TearDown.
class PaneQtTest : public QtFixture {
protected:
  void SetUp() override
  {
    QtFixture::SetUp();
    window = new VelUIWindow(0x1101, FourCC("pane"), nullptr);
    // Top, left, bottom, right: 400 wide and 300 high. Pixel positions in the grab test, such as
    // row 295, count on this size.
    GetWindowImpQt(window)->SetWindowRectangle({100, 100, 400, 500});
    root = window->GetWindowPane();
  }
  void TearDown() override
  {
    // The reverse of SetUp: the window goes before the base fixture is torn down.
    delete window;
    QtFixture::TearDown();
  }
  // The cast is unchecked and a null handle stays null, which is what a lightweight pane gives.
  // Tests that need a certain widget class follow up with qobject_cast.
  static QWidget* WidgetOf(const VelUIPane& pane) { return static_cast<QWidget*>(GetPaneImp(pane)->GetPlatformHandle()); }

  VelUIWindow* window = nullptr;
  VelUIPane* root = nullptr;
};

TEST_F(PaneQtTest, APaneInsideTwoNestedLightweightContainersIsOffsetByBoth)
{
  auto* outer = new LightBox(root, {10, 20, 200, 300});
  auto* inner = new LightBox(outer, {5, 7, 150, 250});
  auto* pane = new Swatch(inner, {1, 2, 31, 42}, {1, 0, 0});
  EXPECT_TRUE(IsPaneLightweight(*outer));
  QWidget* widget = WidgetOf(*pane);
  ASSERT_NE(widget, nullptr);
  // Neither lightweight box has a widget to be the parent, so the pane's widget hangs on the
  // nearest ancestor that has one, here the root.
  EXPECT_EQ(widget->parentWidget(), WidgetOf(*root));
  // x is 2 + 7 + 20 = 29 and y is 1 + 5 + 10 = 16, the sums over the pane and both boxes. The size
  // is the pane's own: 42 - 2 = 40 wide and 31 - 1 = 30 high.
  EXPECT_EQ(widget->geometry(), QRect(2 + 7 + 20, 1 + 5 + 10, 40, 30));
  // A heavy container stops the offsets: its children lie in its own widget.
  auto* heavy = new VelUIPaneContaining(root, Rect{50, 60, 150, 160});
  auto* child = new Swatch(heavy, {3, 4, 13, 14}, {0, 1, 0});
  EXPECT_EQ(WidgetOf(*child)->parentWidget(), WidgetOf(*heavy));
  // The container's own 50 and 60 do not enter here, because Qt already places the child relative
  // to its parent widget.
  EXPECT_EQ(WidgetOf(*child)->geometry(), QRect(4, 3, 10, 10));
}

TEST_F(PaneQtTest, AnInvertedRectangleGivesAnEmptyWidgetNeverANegativeOne)
{
  auto* pane = new Swatch(root, {10, 10, 20, 20}, {0, 0, 1});
  // Bottom 30 lies above top 40 and right 20 lies before left 50, so plain subtraction would give
  // a height of -10 and a width of -30. Both must become 0 while the corner stays at x 50, y 40.
  GetPaneImp(*pane)->SetControlRectangle({40, 50, 30, 20});
  EXPECT_EQ(WidgetOf(*pane)->geometry(), QRect(50, 40, 0, 0));
}

TEST_F(PaneQtTest, ANewPaneInAShownWindowAppearsOnceAndAtItsPlace)
{
  window->Show(nullptr);
  // Every show of a widget, with the place it had then.
  struct ShowRecorder : QObject {
    // The geometry is copied at the moment of the show. Read afterwards, it would hide a widget
    // that first appeared elsewhere and then jumped into place.
    std::vector<std::pair<QObject*, QRect>> shows;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
      // A filter on the application sees the events of objects that are not widgets too, so the
      // type is checked before the static_cast.
      if (event->type() == QEvent::Show && watched->isWidgetType())
        shows.emplace_back(watched, static_cast<QWidget*>(watched)->geometry());
      // False lets the event go on to its receiver; true would swallow it and change what is being
      // tested.
      return false;
    }
  } recorder;
  // Installed just around the construction, so the list holds the shows that the new pane causes
  // and no others.
  qApp->installEventFilter(&recorder);
  auto* pane = new Swatch(root, {30, 40, 52, 140}, {0, 0, 1});
  qApp->removeEventFilter(&recorder);
  QWidget* widget = WidgetOf(*pane);
  EXPECT_TRUE(widget->isVisible());
  // Comparing the whole list also fails on a second show or on the show of another widget. The
  // bounds {30, 40, 52, 140} become x 40, y 30, width 100 and height 22.
  EXPECT_EQ(recorder.shows, (std::vector<std::pair<QObject*, QRect>>{{widget, QRect(40, 30, 100, 22)}}));
}

TEST_F(PaneQtTest, VisibilityEnablingAndStandardSize)
{
  auto* pane = new Swatch(root, {10, 10, 60, 110}, {0, 0, 1});
  window->Show(nullptr);
  QWidget* widget = WidgetOf(*pane);
  EXPECT_TRUE(widget->isVisible());
  pane->Hide();
  EXPECT_FALSE(widget->isVisible());
  // The pane's half must agree with the widget, as both are asked for visibility.
  EXPECT_FALSE(GetPaneImp(*pane)->IsVisible());
  pane->Show();
  EXPECT_TRUE(widget->isVisible());
  pane->Disable();
  EXPECT_FALSE(widget->isEnabled());
  pane->Enable();
  EXPECT_TRUE(widget->isEnabled());
  // A lightweight pane's half is the toolkit's, with no widget.
  auto* light = new LightBox(root, {0, 0, 5, 5});
  EXPECT_EQ(GetPaneImp(*light)->GetPlatformHandle(), nullptr);
  auto* generic = dynamic_cast<VelUIPaneImpQt*>(GetPaneImp(*root));
  ASSERT_NE(generic, nullptr);
  const Rect standard = generic->GetStandardSize();
  EXPECT_EQ(standard.GetHeight(), 22) << "a widget's standard height is at most 22";
  // Only the height is capped; the width is the one the widget has now.
  EXPECT_EQ(standard.GetWidth(), WidgetOf(*root)->width());
}

TEST_F(PaneQtTest, APressFocusesTheFirstFocusableAncestorAndReportsTheClick)
{
  auto* container = new VelUIPaneContaining(root, Rect{20, 30, 120, 230});
  container->SetFocusPolicy(1);
  auto* pane = new Swatch(container, {10, 10, 40, 60}, {0, 0, 1});
  // Policy 0 makes the pressed pane refuse the focus, so the search has to go up to the container,
  // whose policy is 1.
  pane->SetFocusPolicy(0);
  window->Show(nullptr);
  // Qt gives keyboard focus only within an active window, and activation arrives asynchronously,
  // so the press has to wait for it.
  ASSERT_TRUE(WaitUntil([&] { return application->GetActiveWindow() == window; }));
  MessageLog clicks;
  pane->AddListener(&clicks);
  QWidget* widget = WidgetOf(*pane);
  const QPointF local(5, 6);
  QMouseEvent press(QEvent::MouseButtonPress, local, widget->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                    Qt::ControlModifier);
  // sendEvent returns after the widget has handled the press, so the click message can be read
  // without waiting; the focus change is given time of its own.
  QCoreApplication::sendEvent(widget, &press);
  EXPECT_TRUE(WaitUntil([&] { return application->GetFocusedPane() == container; }));
  EXPECT_TRUE(container->HasFocus());
  ASSERT_FALSE(clicks.messages.empty());
  // Only the last message is compared, so others may come before it.
  EXPECT_EQ(clicks.messages.back(), FourCC("pclc"));
  // The buttons argument is the state after the event, hence NoButton for the release of the only
  // button held.
  QMouseEvent release(QEvent::MouseButtonRelease, local, widget->mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &release);
  EXPECT_EQ(window->GetDragStartPane(), nullptr);
}

// A double click whose first click takes longer to handle than the double-click interval, as on
// a busy machine (here the handling is made slow on purpose): the second press is still the
// second click, since both were made within the interval.
TEST_F(PaneQtTest, ADoubleClickStaysOneHoweverLongItsFirstClickTakesToHandle)
{
  class SlowToClick : public Swatch {
  public:
    using Swatch::Swatch;
    std::vector<unsigned int> counts;

  protected:
    void DoClickActionSelf(const ClickActionParameters& parameters) override
    {
      // Counted before the sleep, so the size is 1 during the first click alone and the second one
      // is not delayed.
      counts.push_back(parameters.GetClickCount());
      // The handling outlasts the double-click interval by 200 ms. A click count based on when
      // presses are handled, not on when they were made, would start again at 1.
      if (counts.size() == 1)
        QThread::msleep(static_cast<unsigned long>(QApplication::doubleClickInterval()) + 200);
      Swatch::DoClickActionSelf(parameters);
    }
  };
  auto* pane = new SlowToClick(root, {10, 10, 40, 60}, {0, 0, 1});
  window->Show(nullptr);
  ASSERT_TRUE(WaitUntil([&] { return application->GetActiveWindow() == window; }));
  ASSERT_TRUE(User::DoubleClick(WidgetOf(*pane)));
  EXPECT_EQ(pane->counts, (std::vector<unsigned int>{1, 2}));
}

TEST_F(PaneQtTest, TheImageOfAPaneIsItsPictureSeventyPercentOpaque)
{
  auto* pane = new Swatch(root, {10, 10, 40, 60}, {1, 0, 0});
  window->Show(nullptr);
  // The unique_ptr takes over the returned image and deletes it at the end of the test.
  std::unique_ptr<VelUIDrawingImage> image(GetPaneImp(*pane)->CreateImageOfPane());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetImageFormat(), VelUIDrawingImage::kFormatPremultipliedARGB);
  EXPECT_EQ(image->GetWidth(), 50u);
  EXPECT_EQ(image->GetHeight(), 30u);
  // Row 5, column 5, well inside the red. The row step is the scan line size and not width times
  // 4, since rows may be padded; each pixel takes 4 bytes, read here as alpha, red, green, blue.
  const unsigned char* pixel = image->GetPixelData() + 5 * image->GetScanLineSize() + 5 * 4;
  // 0.7 * 255 is 178.5, and the tolerance of 2 covers rounding. Full red multiplied by that alpha
  // gives the same number in the next byte.
  EXPECT_NEAR(pixel[0], 178, 2); // alpha
  EXPECT_NEAR(pixel[1], 178, 2); // red, premultiplied
  EXPECT_EQ(pixel[2], 0);
  EXPECT_EQ(pixel[3], 0);
}

TEST_F(PaneQtTest, TheTooltipIsThePanesAndContainersShowNone)
{
  auto* pane = new Swatch(root, {10, 10, 60, 110}, {0, 0, 1});
  pane->SetTooltip(Uni16String(u"Ink coverage"));
  auto* container = new VelUIPaneContaining(root, Rect{70, 10, 120, 110});
  container->SetTooltip(Uni16String(u"never shown"));
  window->Show(nullptr);
  QWidget* widget = WidgetOf(*pane);
  // The event Qt sends when the mouse rests on a widget, delivered by hand so that no hover delay
  // is needed.
  QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
  QCoreApplication::sendEvent(widget, &help);
  EXPECT_EQ(QToolTip::text(), "Ink coverage");
  QToolTip::hideText();
  // hideText closes the tip after a short delay, not at once. Without the wait the first tip could
  // still be up when the container is asked.
  ASSERT_TRUE(WaitUntil([] { return !QToolTip::isVisible(); }));
  ASSERT_TRUE(DeliverPostedEvents()); // the tip is gone
  QWidget* containerWidget = WidgetOf(*container);
  QHelpEvent containerHelp(QEvent::ToolTip, QPoint(5, 5), containerWidget->mapToGlobal(QPoint(5, 5)));
  QCoreApplication::sendEvent(containerWidget, &containerHelp);
  // No tip at all passes as well, as the text is then empty.
  EXPECT_NE(QToolTip::text(), "never shown");
}

// What a label shows of its text: rich text is drawn, plain text stands as it is.
QString ShownText(const QLabel& label)
{
  // Follows QLabel's own rule: under AutoText the label draws markup only if Qt::mightBeRichText
  // takes the text for it.
  const bool rich = label.textFormat() == Qt::RichText ||
                    (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
  if (!rich)
    return label.text();
  // Laying out the text and reading it back gives what a reader sees: tags vanish and an escaped
  // less-than sign comes back as the sign itself. Text escaped for display therefore compares
  // equal to the original.
  QTextDocument document;
  document.setHtml(label.text());
  return document.toPlainText();
}

TEST_F(PaneQtTest, TooltipsAndLinksShowTheirTextAsPlainTextNeverAsMarkup)
{
  auto* pane = new Swatch(root, {10, 10, 60, 110}, {0, 0, 1});
  auto* link = new VelUIPaneHyperlink(root, 0, u"<b>bold</b> & more", "https://example.com");
  link->SetLocalBounds({70, 10, 90, 200});
  window->Show(nullptr);
  QWidget* widget = WidgetOf(*pane);
  // The samples cover tags with an ampersand and quotes, text that markup would make invisible, a
  // lone less-than sign, and a text with nothing special in it.
  for (const char16_t* text : {u"<b>Tom & Jerry's \"cut\"</b>", u"<font color=white>hidden</font>", u"a < b",
                               u"Ink coverage"}) {
    pane->SetTooltip(Uni16String(text));
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(widget, &help);
    const QLabel* tip = nullptr;
    // QToolTip gives no access to its label, so it is looked up by its object name among the
    // top-level widgets. Hidden ones are passed over, since an earlier tip may still exist.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->objectName() == "qtooltip_label" && top->isVisible())
        tip = qobject_cast<QLabel*>(top);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(ShownText(*tip), QString::fromStdU16String(text));
    QToolTip::hideText();
    // The next round must not find this round's label in its search.
    ASSERT_TRUE(WaitUntil([] { return !QToolTip::isVisible(); }));
    ASSERT_TRUE(DeliverPostedEvents()); // the tip is gone
  }
  auto* label = qobject_cast<QLabel*>(WidgetOf(*link));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(ShownText(*label), "<b>bold</b> & more");
}

// A custom pane that draws one line of text, as a list draws its cells.
class TextCell : public VelUIPaneCustom {
public:
  TextCell(VelUIPane* parent, const Rect& bounds) : VelUIPaneCustom(parent, bounds) {}
  void DrawSelf(const Rect&) override
  {
    VelUIDrawing drawing(this);
    drawing.Begin();
    // White under black text makes the picture depend on the text and the size alone, which the
    // comparison of two cells' images relies on.
    drawing.SetFillColor({1, 1, 1}, 1.0);
    drawing.FillRectangle(Rect(0, 0, GetLocalBounds().GetHeight(), GetLocalBounds().GetWidth()));
    drawing.SetFillColor({0, 0, 0}, 1.0);
    drawing.ShowTextBox(mText, Rect(0, 0, GetLocalBounds().GetHeight(), GetLocalBounds().GetWidth()),
                        VelUIDrawingBase::kTextAlignLeft, VelUIDrawingBase::kTextSizeNormal,
                        VelUIDrawingBase::kTextWeightNormal, VelUIDrawingBase::kTextTruncateEnd);
    drawing.End();
  }
  // Set directly by the test and read at each DrawSelf; the assignment itself causes no redraw.
  Uni16String mText;
};

// Whoever sets a text, what the toolkit shows of it has no URL's password: the window's title, a
// static text (a status line, an alert's message), a tooltip, a read-only text (an alert's list
// of lines) and a text drawn in a cell, for URLs over every kind of user name and password.
TEST_F(PaneQtTest, NoShownTextHoldsAURLsPassword)
{
  auto* status = new VelUIPaneStaticText(root, 0, Uni16String(), kTextAlignLeft);
  status->SetLocalBounds({10, 10, 60, 380});
  auto* lines = new VelUIPaneEditText(root, 0, kTextWrap);
  lines->SetLocalBounds({70, 10, 150, 380});
  auto* cell = new TextCell(root, {160, 10, 180, 380});
  // As large as the cell above, 370 by 20, so that the two pictures can be compared byte for byte.
  auto* masked = new TextCell(root, {190, 10, 210, 380});
  auto* tipped = new Swatch(root, {220, 10, 260, 110}, {0, 0, 1});
  window->Show(nullptr);
  // The title belongs to the top-level widget, not to the root pane's own one.
  QWidget* windowWidget = WidgetOf(*root)->window();
  auto* label = qobject_cast<QLabel*>(WidgetOf(*status));
  auto* edit = qobject_cast<QPlainTextEdit*>(WidgetOf(*lines));
  ASSERT_NE(label, nullptr);
  ASSERT_NE(edit, nullptr);
  const QString marker = QString::fromUtf8(VelSysTests::kPasswordMarker);
  int run = 0;
  for (const VelSysTests::UrlSample& sample : VelSysTests::UrlSamples(35, 95, true)) {
    // The words around the URL must come through unchanged, so masking may touch nothing but the
    // password.
    const Uni16String url = VelSys::Uni16StringFromUTF8("holds " + sample.url + ", shown as 1");
    const QString shown = QString::fromStdString("holds " + sample.shown + ", shown as 1");
    window->SetText(url);
    // Qt keeps the mark [*] in a title as the place for its modified sign, so it is taken out
    // first. windowTitle returns a copy, and the window's title stays as it is.
    EXPECT_EQ(windowWidget->windowTitle().remove(QStringLiteral("[*]")), shown);
    status->SetText(url);
    EXPECT_EQ(label->text(), shown);
    EXPECT_EQ(status->GetText(), url) << "the text set is kept";
    // Made read-only after its text is set, as an alert's list of lines, and set while read-only.
    lines->SetReadOnly(false);
    lines->SetText(url);
    // The text went in while the field could be edited, so the switch to read-only has to mask
    // what the widget already holds.
    lines->SetReadOnly(true);
    EXPECT_EQ(edit->toPlainText(), shown);
    // The second path: a text set while the field is read-only must be masked on its way in.
    lines->SetText(url);
    EXPECT_EQ(edit->toPlainText(), shown);
    EXPECT_EQ(lines->GetText(), url) << "the text set is kept";
    // Runs 0, 5, 10 and so on go further; the rest skip the steps below, which wait for a tooltip
    // to close and draw two images each.
    if (run++ % 5 != 0)
      continue;
    tipped->SetTooltip(url);
    QWidget* tippedWidget = WidgetOf(*tipped);
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), tippedWidget->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(tippedWidget, &help);
    // Searched rather than compared whole, because a tip may hold its text in escaped form. The
    // mask must be there and the marker must not.
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral(":***@")));
    EXPECT_FALSE(QToolTip::text().contains(marker)) << QToolTip::text().toStdString();
    QToolTip::hideText();
    ASSERT_TRUE(WaitUntil([] { return !QToolTip::isVisible(); }));
    ASSERT_TRUE(DeliverPostedEvents());
    {
      // The cell draws as one that was given the masked text.
      cell->mText = url;
      masked->mText = VelSys::Uni16StringFromUTF8("holds " + sample.shown + ", shown as 1");
      std::unique_ptr<VelUIDrawingImage> drawn(GetPaneImp(*cell)->CreateImageOfPane());
      std::unique_ptr<VelUIDrawingImage> expected(GetPaneImp(*masked)->CreateImageOfPane());
      ASSERT_TRUE(drawn && expected);
      // std::equal reads as many bytes from the second image as the first one has, so the sizes
      // must match before it runs.
      ASSERT_EQ(drawn->GetHeight() * drawn->GetScanLineSize(), expected->GetHeight() * expected->GetScanLineSize());
      EXPECT_TRUE(std::equal(drawn->GetPixelData(), drawn->GetPixelData() + drawn->GetHeight() * drawn->GetScanLineSize(),
                             expected->GetPixelData()))
          << sample.url;
    }
  }
}

// A control's label or item shows no URL's password either (a folder named on a button, a popup
// of servers), while the control keeps the text it was given.
TEST_F(PaneQtTest, NoLabelOrItemShowsAURLsPassword)
{
  auto* button = new VelUIPaneButton(root, FourCC("okay"), u"OK");
  button->SetLocalBounds({10, 10, 40, 380});
  auto* box = new VelUIPaneCheckBox(root, FourCC("box "), u"Box");
  box->SetLocalBounds({50, 10, 70, 380});
  auto* radio = new VelUIPaneRadioButton(root, FourCC("rad "), u"Radio");
  radio->SetLocalBounds({80, 10, 100, 380});
  auto* popup = new VelUIPanePopup(root, FourCC("pop "));
  popup->SetLocalBounds({110, 10, 130, 380});
  window->Show(nullptr);
  // QAbstractButton is the common base of push buttons, check boxes and radio buttons, and it has
  // the text that all three show.
  auto* buttonWidget = qobject_cast<QAbstractButton*>(WidgetOf(*button));
  auto* boxWidget = qobject_cast<QAbstractButton*>(WidgetOf(*box));
  auto* radioWidget = qobject_cast<QAbstractButton*>(WidgetOf(*radio));
  auto* combo = qobject_cast<QComboBox*>(WidgetOf(*popup));
  ASSERT_TRUE(buttonWidget && boxWidget && radioWidget && combo);
  for (const VelSysTests::UrlSample& sample : VelSysTests::UrlSamples(12, 95, true)) {
    // Names the sample in every failure message of this round.
    SCOPED_TRACE(sample.url);
    const Uni16String url = VelSys::Uni16StringFromUTF8("in " + sample.url);
    const QString shown = QString::fromStdString("in " + sample.shown);
    button->SetText(url);
    box->SetText(url);
    radio->SetText(url);
    // Qt button texts use the ampersand to mark a shortcut and double it for a literal one, so
    // ampersands are dropped from both sides. The expected text is copied first, since remove
    // works in place and it is needed again below.
    EXPECT_EQ(buttonWidget->text().remove(QLatin1Char('&')), QString(shown).remove(QLatin1Char('&')));
    EXPECT_EQ(boxWidget->text(), shown);
    EXPECT_EQ(radioWidget->text(), shown);
    EXPECT_EQ(box->GetText(), url) << "the text set is kept";
    EXPECT_EQ(radio->GetText(), url) << "the text set is kept";
    // Emptied each round, so the popup holds just these two items, with the URL at index 1.
    popup->Clear();
    popup->InsertStringList(0, {u"First", url});
    EXPECT_EQ(combo->itemText(1), shown);
  }
}

TEST_F(PaneQtTest, APushButtonIsAQPushButtonThatReportsItsPress)
{
  auto* button = new VelUIPaneButton(root, FourCC("okay"), u"OK");
  button->SetLocalBounds({200, 300, 230, 380});
  auto* half = dynamic_cast<VelUIPaneButtonImpQt*>(GetPaneImp(*button));
  ASSERT_NE(half, nullptr);
  EXPECT_EQ(half->GetButton()->text(), "OK");
  MessageLog hits;
  button->AddListener(&hits);
  // click emits its signals before it returns, so the message can be checked right away.
  half->GetButton()->click();
  ASSERT_FALSE(hits.messages.empty());
  EXPECT_EQ(hits.messages.back(), FourCC("phit"));
  // The ID is the one the button was created with; that match is what makes it the window's
  // default button.
  window->SetAcceptPaneID(FourCC("okay"));
  EXPECT_TRUE(half->GetButton()->isDefault());
}

TEST_F(PaneQtTest, AWindowWithAFewPanesGrabsToAnImageThatShowsThem)
{
  new Swatch(root, {10, 10, 60, 110}, {1, 0, 0});
  auto* box = new LightBox(root, {80, 10, 200, 200});
  new Swatch(box, {10, 20, 60, 120}, {0, 0, 1});
  auto* framed = new VelUIPaneContaining(root, Rect{10, 220, 110, 380});
  framed->SetBorderType(VelUIPaneContaining::kBorderListBox);
  new Swatch(framed, {20, 20, 60, 100}, {0, 0.8f, 0});
  auto* button = new VelUIPaneButton(root, FourCC("okay"), u"Apply");
  button->SetLocalBounds({230, 250, 260, 380});
  window->Show(nullptr);
  ASSERT_TRUE(DeliverPostedEvents()); // laid out
  const QImage image = GetWindowImpQt(window)->GetWidget()->grab().toImage();
  ASSERT_FALSE(image.isNull());
  KeepPicture(image, QStringLiteral("VelUIQtPanesGrab"));
  // The middle of the red pane, which spans x 10 to 110 and y 10 to 60.
  EXPECT_EQ(image.pixelColor(60, 35).rgb(), QColor(255, 0, 0).rgb());
  // Inside the lightweight box: offset by it.
  EXPECT_EQ(image.pixelColor(10 + 20 + 50, 80 + 10 + 25).rgb(), QColor(0, 0, 255).rgb());
  // Inside the framed container, behind its frame.
  const QColor green = image.pixelColor(220 + 2 + 20 + 40, 10 + 2 + 20 + 20);
  // The sample lies at x 282, y 52: the container's corner, 2 for the frame, the pane's offset of
  // 20, and half of its 80 by 40 size.
  EXPECT_EQ(green.red(), 0);
  // 0.8 * 255 is 204, so 180 leaves room for rounding and colour handling.
  EXPECT_GT(green.green(), 180);
  // The button draws something other than the background.
  const QColor background = image.pixelColor(5, 295);
  bool buttonDrawn = false;
  // Row 245 runs through the middle of the button, which spans y 230 to 260. One differing pixel
  // is enough, as the look depends on the style.
  for (int x = 250; x < 380 && !buttonDrawn; ++x)
    buttonDrawn = image.pixelColor(x, 245) != background;
  EXPECT_TRUE(buttonDrawn);
}

// Records the drags it is offered and takes none.
class DragRecorder : public Swatch {
public:
  using Swatch::Swatch;
  std::vector<VelSys::TemplatePoint<double>> offers;

protected:
  // Only notes the position and leaves the parameter alone, so the drag counts as not taken and
  // goes on to the parent.
  void DragStartSelf(VelUIDragStartParameter& parameter) override { offers.push_back(parameter.GetMouseLocation()); }
};

TEST_F(PaneQtTest, ADragBeyondTheDistanceIsOfferedToThePaneAndItsAncestorsOncePerPress)
{
  auto* outer = new DragRecorder(root, {20, 30, 120, 230}, {0, 0, 1});
  auto* inner = new DragRecorder(outer, {10, 10, 60, 110}, {1, 0, 0});
  window->Show(nullptr);
  QWidget* widget = WidgetOf(*inner);
  auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    // A move names no button of its own; the ones held down are passed in buttons.
    QMouseEvent event(type, at, widget->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
  };
  send(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
  send(QEvent::MouseMove, {6, 5}, Qt::LeftButton); // within the drag distance
  EXPECT_TRUE(inner->offers.empty());
  send(QEvent::MouseMove, {25, 15}, Qt::LeftButton);
  // Still beyond the distance, yet it must bring no second offer, because the press has already
  // had its one.
  send(QEvent::MouseMove, {35, 20}, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, {35, 20}, Qt::NoButton);
  ASSERT_EQ(inner->offers.size(), 1u);
  // The position of the move that passed the distance, not that of the press: x 25, y 15, written
  // with the vertical value first.
  EXPECT_EQ(inner->offers[0], (VelSys::TemplatePoint<double>{15, 25}));
  ASSERT_EQ(outer->offers.size(), 1u) << "nobody took it: the parent is asked next";
  // The same spot in the outer pane's coordinates: the inner one lies at 10, 10 in it, so 15 + 10
  // and 25 + 10.
  EXPECT_EQ(outer->offers[0], (VelSys::TemplatePoint<double>{25, 35}));
}

// Fills the click-and-hold menu with one item, which a recording menu half answers.
class MenuSwatch : public Swatch {
public:
  using Swatch::Swatch;
  // -1 stands for a point that was never set.
  VelSys::TemplatePoint<int> setupPoint{-1, -1};
  VelSys::TemplatePoint<int> popupPoint{-1, -1};
  VelUIMenuItem* offered = nullptr;
  VelUIMenuItem* executed = nullptr;

protected:
  void DoSetupContextualMenuSelf(VelUIMenu* menu, const VelSys::TemplatePoint<int>& point) override
  {
    setupPoint = point;
    offered = new VelUIMenuItem(Uni16String(u"Reset"), menu, nullptr);
    // With a recording half the answer is fixed in advance, as if the user had chosen this item.
    // With the Qt half the cast gives null and the real menu decides.
    if (auto* recording = dynamic_cast<VelUIRecordingMenuImp*>(menu->GetImp()))
      recording->popupAnswer = offered;
  }
  void DoExecuteContextualMenuSelf(VelUIMenuItem* item) override
  {
    executed = item;
    VelUIMenu* menu = item->GetMenu();
    // The static_cast holds because the test lets an item be executed only while the recording
    // factory is installed; the Qt menu is dismissed without a choice.
    popupPoint = static_cast<VelUIRecordingMenuImp*>(menu->GetImp())->popups.back();
  }
};

TEST_F(PaneQtTest, AClickAndHoldPopsUpTheHeldPanesMenuAtThePress)
{
  auto* pane = new MenuSwatch(root, {20, 30, 70, 130}, {0, 0, 1});
  root->SetClickAndHoldDoesContextualMenu(true);
  window->Show(nullptr);
  ClickAndHoldHelper* helper = ClickAndHoldHelper::Instance();
  ASSERT_NE(dynamic_cast<ClickAndHoldHelperImpQt*>(helper->GetImp()), nullptr);

  // The Qt menu pops up; dismissed, nothing is executed and the held pane is forgotten.
  const Rect global = pane->GetGlobalBounds();
  bool shownMenu = false;
  // Closing the menu from the hook lets the Execute call below return, since nobody is there to
  // dismiss it.
  SetModalHook([&](QWidget* modal) {
    shownMenu = qobject_cast<QMenu*>(modal) != nullptr;
    modal->close();
  });
  helper->MouseDownOnPane(pane, {global.top + 5, global.left + 7});
  // Called by hand in place of waiting for the hold time to pass.
  helper->GetImp()->Execute();
  EXPECT_EQ(helper->CurrentClickAndHoldPane(), nullptr);
  ASSERT_NE(pane->offered, nullptr);
  EXPECT_TRUE(shownMenu);
  EXPECT_EQ(pane->executed, nullptr);
  SetModalHook(nullptr);

  VelUIRecordingImpFactory menus;
  // From here on new menus get recording halves, so nothing pops up on screen and the answer set
  // by the pane comes back.
  VelUIMenuImpFactory::SetInstance(&menus);
  helper->MouseDownOnPane(pane, {global.top + 5, global.left + 7});
  helper->GetImp()->Execute();
  EXPECT_EQ(helper->CurrentClickAndHoldPane(), nullptr);
  ASSERT_NE(pane->executed, nullptr);
  EXPECT_EQ(pane->executed, pane->offered);
  // The same press in two systems: the setup gets it relative to the pane, 5 down and 7 across,
  // while the popup gets it in global coordinates.
  EXPECT_EQ(pane->setupPoint, (VelSys::TemplatePoint<int>{5, 7}));
  EXPECT_EQ(pane->popupPoint, (VelSys::TemplatePoint<int>{global.top + 5, global.left + 7}));

  // A hidden window shows no menu.
  pane->executed = nullptr;
  window->Hide();
  helper->MouseDownOnPane(pane, {global.top + 5, global.left + 7});
  helper->GetImp()->Execute();
  EXPECT_EQ(pane->executed, nullptr);
  EXPECT_EQ(helper->CurrentClickAndHoldPane(), nullptr);
  // The helper is shared by the whole process, so no wait may be left behind for later tests.
  helper->AbortClickAndHoldWait();
  // The recording factory is a local of this test and must not stay installed once it is gone.
  VelUIMenuImpFactory::SetInstance(nullptr);
}

} // namespace
} // namespace VelUI::QtTests
