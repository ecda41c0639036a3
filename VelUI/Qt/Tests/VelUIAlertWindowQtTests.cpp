#include "QtTestSupport.h"
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIModalizableObjectNotifier.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Qt/VelUIPaneQt.h"
#include "VelUI/Qt/VelUIWindowQt.h"
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QWindow>
#include <cstdlib>

using namespace VelUI;
using namespace VelUI::QtTests;

namespace {

constexpr unsigned int kPlainDialog = 0x100 | 4;

class AlertQtTest : public QtFixture {
protected:
  void Show(VelUIAlertWindow& alert)
  {
    alert.Show(nullptr);
    ASSERT_TRUE(WaitUntil([&] { return GetWindowImpQt(&alert)->IsVisible(); }));
    ASSERT_TRUE(DeliverPostedEvents());
  }

  // A picture beside the message as tall as the alert's own icon, so that a message of two lines
  // still fits beside it and the window keeps its height.
  static void GiveIcon(VelUIAlertWindow& alert)
  {
    auto* icon = new VelUIDrawingImage(VelUIDrawingImage::kFormatARGB, 64, 64);
    std::fill_n(icon->GetPixelData(), icon->GetPixelDataSize(), static_cast<unsigned char>(0x80));
    icon->UpdateImage();
    alert.SetImage(icon, true);
  }

  // The message's whole text lies inside its label and the label inside the window, above every
  // button; a text pixel shows on its last line.
  static void ExpectWholeMessage(VelUIAlertWindow& alert, int lines)
  {
    auto* label = qobject_cast<QLabel*>(GetPaneImpQt(*alert.GetMessagePane())->GetWidget());
    ASSERT_NE(label, nullptr);
    QWidget* top = label->window();
    const QFontMetrics metrics = label->fontMetrics();
    const QRect needed = metrics.boundingRect(QRect(0, 0, label->contentsRect().width(), 1 << 20), Qt::TextWordWrap,
                                              label->text());
    EXPECT_GE(needed.height() / metrics.lineSpacing(), lines) << label->text().toStdString();
    EXPECT_GE(label->contentsRect().height(), needed.height()) << "the message is cut";
    const QRect onWindow(label->mapTo(top, QPoint(0, 0)), label->size());
    EXPECT_TRUE(top->rect().contains(onWindow));
    for (QPushButton* button : top->findChildren<QPushButton*>()) {
      if (button->isVisible()) {
        EXPECT_LE(onWindow.top() + needed.height(), button->mapTo(top, QPoint(0, 0)).y()) << "over a button";
      }
    }

    const QImage shot = top->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor text = label->palette().color(QPalette::WindowText);
    const int lastTop = onWindow.top() + needed.height() - metrics.lineSpacing();
    int inked = 0;
    for (int y = lastTop; y < onWindow.top() + needed.height() && y < shot.height(); ++y)
      for (int x = onWindow.left(); x < onWindow.right() && x < shot.width(); ++x) {
        const QColor pixel = shot.pixelColor(x, y);
        inked += std::abs(pixel.lightness() - text.lightness()) < 60 ? 1 : 0;
      }
    EXPECT_GT(inked, 10) << "no text drawn on the last line";
  }

  static void Picture(QWidget* widget, const char* name) { KeepPicture(widget->window()->grab().toImage(), name); }
};

} // namespace

TEST_F(AlertQtTest, ASaveQuestionWhoseNameTakesASecondLineShowsItWhole)
{
  auto* alert = new VelUISaveChangesAlertWindow(kPlainDialog, VelSys::FourCC("save"), VelSys::FourCC("Save"));
  GiveIcon(*alert);
  alert->Pack();
  alert->SetDocumentName(u"Folding carton 250 ml, customer proof, second revision");
  Show(*alert);
  ExpectWholeMessage(*alert, 2);
  Picture(GetWindowImpQt(alert)->GetWidget(), "save-question");
  delete alert;
}

TEST_F(AlertQtTest, AMessageThatGrowsAfterAFirstPackIsLaidOutAgain)
{
  struct Case {
    const char16_t* message;
    int lines;
  };
  const Uni16String sentence = u"The file could not be written to the server folder. ";
  for (const Case& c : {Case{u"Two lines beside the icon: the window keeps its height, so only a new layout "
                             u"shows the second line.",
                             2},
                        Case{nullptr, 3}}) {
    auto* alert = new VelUIAlertWindow(kPlainDialog, 0, u"Short.", u"OK");
    GiveIcon(*alert);
    alert->Pack();
    alert->SetMessage(c.message ? Uni16String(c.message) : sentence + sentence + sentence);
    Show(*alert);
    ExpectWholeMessage(*alert, c.lines);
    delete alert;
  }
}

// A path longer than the message's width breaks inside, where it would otherwise run past the
// alert's edge: the message grows by the lines the path takes, and its last line is drawn.
TEST_F(AlertQtTest, APathWiderThanTheMessageBreaksInsideAndShowsWhole)
{
  const QString path = QStringLiteral("/home/operator/Action Lists/") + QString(280, QLatin1Char('n')) + ".pal";
  const Uni16String message =
      u"The action list could not be saved.\n\nCannot create \"" + ToUni16String(path) + u"\": File name too long";
  auto* alert = new VelUIAlertWindow(kPlainDialog, 0, message, u"OK");
  GiveIcon(*alert);
  Show(*alert);
  auto* label = qobject_cast<QLabel*>(GetPaneImpQt(*alert->GetMessagePane())->GetWidget());
  ASSERT_NE(label, nullptr);
  const QRect room = label->contentsRect();
  const QFontMetrics metrics = label->fontMetrics();
  // The path alone fills this many lines of the message's width; three lines come before it.
  const int pathLines = (metrics.horizontalAdvance(path) + room.width() - 1) / room.width();
  EXPECT_GE(room.height(), (3 + pathLines) * metrics.height()) << "the path is cut";
  QWidget* top = label->window();
  EXPECT_TRUE(top->rect().contains(QRect(label->mapTo(top, QPoint(0, 0)), label->size())));

  const QImage shot = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QColor text = label->palette().color(QPalette::WindowText);
  int lastInked = -1;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (std::abs(shot.pixelColor(x, y).lightness() - text.lightness()) < 60)
        lastInked = y;
  EXPECT_GE(lastInked, room.top() + (2 + pathLines) * metrics.height()) << "nothing drawn on the last lines";
  Picture(GetWindowImpQt(alert)->GetWidget(), "long-path");
  delete alert;
}

// Notes how a window shows: each show and hide, and whether it was application-modal when it
// first showed.
class ShowingLog : public QObject {
public:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->isWindow() && event->type() == QEvent::Show) {
      if (shows++ == 0)
        modalWhenFirstShown = widget->windowModality() == Qt::ApplicationModal;
    } else if (widget && widget->isWindow() && event->type() == QEvent::Hide) {
      ++hides;
    }
    return false;
  }
  int shows = 0, hides = 0;
  bool modalWhenFirstShown = false;
};

// A dialog's answer that fails opens an alert while the dialog's own modal window closes (the
// name of a new folder the server then refuses). The alert shows once, modal from the start:
// on X11 a window hidden and shown again before the window manager has mapped it may stay
// unmapped while it blocks every other window. It takes the keyboard; its Return answers it,
// and nothing modal is left behind.
TEST_F(AlertQtTest, AnAlertOpenedAsAnotherModalDialogClosesShowsOnceActiveAndTakesTheKeys)
{
  auto* host = new VelUIWindow(0x1102, VelSys::FourCC("host"), nullptr);
  host->Show(nullptr);
  ASSERT_TRUE(WaitUntil([&] { return application->GetActiveWindow() == host; }));

  auto* dialog = new VelUIAlertWindow(0x308, VelSys::FourCC("name"), u"Name of the new folder", u"OK", u"Cancel");
  VelUIAlertWindow* alert = nullptr;
  int answer = -1;
  struct OpensAlert : VelUIModalizableObjectNotifier {
    std::function<void()> open;
    void OnModalizerClosedSelf(VelUIModalizerObject*) override { open(); }
  } notifier;
  ShowingLog showing;
  notifier.open = [&] {
    answer = dialog->GetAnswer();
    alert = new VelUIAlertWindow(0x308, VelSys::FourCC("fail"), u"The folder could not be created.", u"OK");
    GetWindowImpQt(alert)->GetWidget()->installEventFilter(&showing);
    application->DoShowModalWindow(alert, nullptr);
  };
  struct Seen {
    bool exposed = false, active = false, modal = false, answeredByReturn = false;
    int showsWhileUp = 0, hidesWhileUp = 0;
  } seen;
  SetModalHook([&](QWidget* modal) {
    if (modal == GetWindowImpQt(dialog)->GetWidget()) {
      // OK: the dialog closes and the alert opens, inside this key's handling.
      EXPECT_TRUE(User::PressIn(modal, Qt::Key_Return));
      if (!alert)
        dialog->Yes(); // never leave the loop waiting for a person
      return;
    }
    if (!alert || modal != GetWindowImpQt(alert)->GetWidget())
      return;
    seen.exposed = WaitUntil([&] { return modal->isVisible() && modal->windowHandle()->isExposed(); });
    seen.active = WaitUntil([&] { return modal->isActiveWindow() && application->GetActiveWindow() == alert; });
    seen.modal = QApplication::activeModalWidget() == modal;
    seen.showsWhileUp = showing.shows;
    seen.hidesWhileUp = showing.hides;
    QPointer<QWidget> shown(modal);
    EXPECT_TRUE(User::Press(Qt::Key_Return)) << "the keys go nowhere";
    seen.answeredByReturn = WaitUntil([&] { return !shown || !shown->isVisible(); });
    if (shown && shown->isVisible())
      alert->Yes(); // never leave the loop waiting for a person
  });
  application->DoShowModalWindow(dialog, &notifier);

  EXPECT_EQ(seen.showsWhileUp, 1);
  EXPECT_EQ(seen.hidesWhileUp, 0);
  EXPECT_TRUE(showing.modalWhenFirstShown);
  EXPECT_TRUE(seen.exposed);
  EXPECT_TRUE(seen.active);
  EXPECT_TRUE(seen.modal);
  EXPECT_TRUE(seen.answeredByReturn);
  EXPECT_EQ(answer, kAnswerYes);
  EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
  EXPECT_FALSE(application->IsModalModeActive());
  // Both go on the next turns of the loop; the host takes the keys again.
  EXPECT_TRUE(WaitUntil([] { return VelUIWindowList::GetNrWindows() == 1; }));
  EXPECT_TRUE(User::ActivateWindowOf(GetWindowImpQt(host)->GetWidget()));
  delete host;
}

// The loop turns once more after the answer (a key delivered through Qt turns it too): the
// dialog stays, its answer readable, until the code that showed it has it.
TEST_F(AlertQtTest, ADialogAnsweredInsideItsLoopStaysUntilTheLoopHasReturned)
{
  auto* dialog = new VelUIAlertWindow(0x308, VelSys::FourCC("repl"), u"Replace the file?", u"Replace", u"Cancel");
  QPointer<QWidget> widget(GetWindowImpQt(dialog)->GetWidget());
  SetModalHook([](QWidget* modal) { EXPECT_TRUE(User::PressIn(modal, Qt::Key_Return)); });
  application->DoShowModalWindow(dialog, nullptr);
  ASSERT_TRUE(widget) << "deleted inside its own loop";
  EXPECT_EQ(dialog->GetAnswer(), kAnswerYes);
  EXPECT_TRUE(WaitUntil([&] { return widget.isNull(); })) << "never deleted";
}

// The object that owns an alert deletes it while its loop runs, without an answer (a browser
// whose owner goes): the loop returns with Cancel, the one that showed it hears of the close,
// and nothing stays modal.
TEST_F(AlertQtTest, ADialogDeletedUnansweredInsideItsLoopEndsTheLoopWithCancel)
{
  auto* dialog = new VelUIAlertWindow(0x308, VelSys::FourCC("gone"), u"Choose a folder.", u"Select", u"Cancel");
  QPointer<QWidget> widget(GetWindowImpQt(dialog)->GetWidget());
  struct Closes : VelUIModalizableObjectNotifier {
    int count = 0;
    void OnModalizerClosedSelf(VelUIModalizerObject*) override { ++count; }
  } notifier;
  bool deleted = false;
  SetModalHook([&](QWidget*) {
    dialog->DelayedDelete();
    deleted = true;
  });
  // A loop that runs on is ended here, so that the test fails instead of hanging.
  bool stuck = false;
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    stuck = true;
    dialog->Cancel();
  });
  watchdog.start(5000);
  application->DoShowModalWindow(dialog, &notifier);
  watchdog.stop();

  EXPECT_TRUE(deleted);
  EXPECT_FALSE(stuck) << "the loop ran on after its window was deleted";
  ASSERT_TRUE(widget) << "deleted inside its own loop";
  EXPECT_EQ(dialog->GetAnswer(), kAnswerCancel);
  EXPECT_EQ(notifier.count, 1);
  EXPECT_FALSE(widget->isVisible());
  EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
  EXPECT_FALSE(application->IsModalModeActive());
  EXPECT_TRUE(WaitUntil([&] { return widget.isNull(); })) << "never deleted";
}

// The answers of an alert carry the desktop's Alt mnemonics, underlined, each on the first letter
// no answer before it took (Yes, No, Cancel in that order, whatever order the style shows them
// in); a title changed later keeps its mnemonic. Alt with the letter, typed wherever the focus
// is in the alert, gives that answer.
TEST_F(AlertQtTest, EachAnswerTakesAnAltMnemonicAndAltWithItsLetterGivesIt)
{
  const auto titles = [](VelUIAlertWindow& alert) {
    std::vector<std::string> shown;
    for (VelUIPaneButton* button : {alert.GetYesButton(), alert.GetNoButton(), alert.GetCancelButton()})
      if (button)
        shown.push_back(qobject_cast<QPushButton*>(GetPaneImpQt(*button)->GetWidget())->text().toStdString());
    return shown;
  };
  struct Case {
    Qt::Key key;
    int answer;
  };
  for (const Case c : {Case{Qt::Key_S, kAnswerYes}, Case{Qt::Key_D, kAnswerNo}, Case{Qt::Key_C, kAnswerCancel}}) {
    SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
    auto* save = new VelUISaveChangesAlertWindow(0x308, VelSys::FourCC("save"), VelSys::FourCC("Save"));
    QPointer<QWidget> widget(GetWindowImpQt(save)->GetWidget());
    EXPECT_EQ(titles(*save), (std::vector<std::string>{"&Save", "&Don't Save", "&Cancel"}));
    bool gone = false;
    SetModalHook([&](QWidget* modal) {
      ASSERT_TRUE(User::ActivateWindowOf(modal));
      EXPECT_TRUE(User::Press(c.key, Qt::AltModifier));
      gone = WaitUntil([&] { return !widget || !widget->isVisible(); });
      if (!gone)
        save->Cancel(); // never leave the loop waiting for a person
    });
    application->DoShowModalWindow(save, nullptr);
    SetModalHook(nullptr);
    EXPECT_TRUE(gone) << "Alt with the letter answered nothing";
    if (widget) {
      EXPECT_EQ(save->GetAnswer(), c.answer);
    }
    EXPECT_TRUE(WaitUntil([&] { return widget.isNull(); }));
  }

  // Replace and Cancel; Yes retitled after the row was made, to a title whose first letter Cancel
  // holds: it takes its next free letter, and Cancel keeps C.
  auto* replace = new VelUIAlertWindow(0x308, VelSys::FourCC("repl"), u"Replace the file?", u"Replace", u"Cancel");
  EXPECT_EQ(titles(*replace), (std::vector<std::string>{"&Replace", "&Cancel"}));
  replace->SetYesButton(u"Copy & Replace", true);
  EXPECT_EQ(titles(*replace), (std::vector<std::string>{"&Copy && Replace", "C&ancel"}));
  delete replace;
}
