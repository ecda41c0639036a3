#include "VelUI/Qt/VelUITextEntryQt.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Qt/VelUIInputQt.h"
#include "VelUI/Qt/VelUIPlatformQt.h"
#include "VelUI/Qt/VelUIQtSupport.h"
#include "VelSys/FileSpec.h"
#include "VelSys/RegularFile.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStringListModel>
#include <QStyle>
#include <QTextBlock>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>

namespace VelUI {

namespace {

// A line edit cuts what it is given beyond 32,767 characters (its default maximum length); the
// toolkit's fields bound nothing, so a stored text of any length is shown and written back whole.
void HoldEveryLength(QLineEdit* edit) { edit->setMaxLength(std::numeric_limits<int>::max()); }

// A field is as wide as its text up to this; a longer text scrolls in the field, so that a long
// stored text does not widen its pane, and the window, without end.
constexpr int kWidestStandardText = 400;

} // namespace

// Pending edits ---------------------------------------------------------------------------------

void VelUIPendingEdit::Changed(const QString& text)
{
  mPane.DoValueFieldChanged();
  mText = text;
}

bool VelUIPendingEdit::Commit()
{
  if (!mText)
    return false;
  const Uni16String text = ToUni16String(*mText);
  mText.reset();
  mPane.SetText(text);
  mPane.DoValueFieldAccepted();
  return true;
}

bool VelUIPendingEdit::Drop()
{
  const bool was = mText.has_value();
  mText.reset();
  return was;
}

namespace {

// Runs the widget's operation when there is a widget.
template <typename Widget, typename Operation>
void RunOn(Widget* widget, Operation operation)
{
  if (widget)
    (widget->*operation)();
}

bool IsReturnKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Return, keypad Enter and Escape reach the pane from the field itself, while the pane still has
// the focus: accepting or cancelling may hide the field (an in-place editor goes back to its
// static text), and Qt then moves the focus on before the key would have reached the window, so
// the field would never see its key and the window's default or cancel button would take it.
// Escape drops the held edit first, so that nothing typed is committed when the focus leaves;
// Return is accepted by the pane's own key handling, and what it left held is committed after.
// Answers whether the widget still exists and nobody took the key (`taken`: a list that keeps
// the keyboard, a default button); the key never goes on to the window, which would route it a
// second time.
template <typename Widget>
bool RouteFieldKey(Widget* widget, VelUIPendingEdit& edit, QKeyEvent* event, bool& taken)
{
  QPointer<Widget> self(widget);
  if (event->key() == Qt::Key_Escape)
    edit.Drop();
  taken = DispatchKeyEvent(*event);
  event->accept();
  if (!self)
    return false;
  if (IsReturnKey(event->key()))
    edit.Commit();
  return self;
}

// Leaving the field commits what is still held; Return that nobody took also gives up the focus
// once the key is done (who took it placed the keyboard), unless its pane asked to keep it.
class LineEditWidget : public QLineEdit {
public:
  explicit LineEditWidget(VelUIPendingEdit& edit) : mEdit(edit) {}

protected:
  void keyPressEvent(QKeyEvent* event) override
  {
    if (event->key() != Qt::Key_Escape && !IsReturnKey(event->key())) {
      QLineEdit::keyPressEvent(event);
      return;
    }
    mEdit.TakeKeepFocus();
    bool taken = false;
    if (RouteFieldKey(this, mEdit, event, taken) && !taken && IsReturnKey(event->key()) && !mEdit.TakeKeepFocus())
      QTimer::singleShot(0, this, [this] { clearFocus(); });
  }
  void focusOutEvent(QFocusEvent* event) override
  {
    QPointer<LineEditWidget> self(this);
    mEdit.Commit();
    if (self)
      QLineEdit::focusOutEvent(event);
  }

private:
  VelUIPendingEdit& mEdit;
};

// Closing the list accepts; leaving the box commits a held edit; Return and Escape go to the
// pane as in the field.
class ComboBoxWidget : public QComboBox {
public:
  ComboBoxWidget(VelUIPane& pane, VelUIPendingEdit& edit) : mPane(pane), mEdit(edit) {}

  void hidePopup() override
  {
    const bool wasShown = view() && view()->isVisible();
    QComboBox::hidePopup();
    if (wasShown)
      mPane.DoValueFieldAccepted();
  }

protected:
  void keyPressEvent(QKeyEvent* event) override
  {
    if (event->key() != Qt::Key_Escape && !IsReturnKey(event->key()))
      QComboBox::keyPressEvent(event);
    else {
      bool taken = false;
      RouteFieldKey(this, mEdit, event, taken);
    }
  }
  void focusOutEvent(QFocusEvent* event) override
  {
    QPointer<ComboBoxWidget> self(this);
    mEdit.Commit();
    if (self)
      QComboBox::focusOutEvent(event);
  }

private:
  VelUIPane& mPane;
  VelUIPendingEdit& mEdit;
};

} // namespace

// Single-line fields ------------------------------------------------------------------------------

bool VelUIPaneDataEntryImpQt::Create(VelUIPane*, const VelSys::TemplateRectangle<int>& bounds, bool secure)
{
  if (!GetWidget()) {
    auto* edit = new LineEditWidget(mEdit);
    HoldEveryLength(edit);
    edit->setText(ToQString(VelUIPaneImpQt::GetText()));
    if (secure)
      edit->setEchoMode(QLineEdit::Password);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this](const QString& text) { mEdit.Changed(text); });
    SetWidget(edit);
  }
  SetControlRectangle(bounds);
  return true;
}

QLineEdit* VelUIPaneDataEntryImpQt::GetLineEdit() const { return static_cast<QLineEdit*>(GetWidget()); }

void VelUIPaneDataEntryImpQt::SetSelection(int start, int end)
{
  QLineEdit* edit = GetLineEdit();
  if (!edit)
    return;
  const int length = static_cast<int>(edit->text().size());
  start = std::clamp(start, 0, length);
  end = end < 0 ? length : std::clamp(end, start, length);
  edit->setSelection(start, end - start);
}

void VelUIPaneDataEntryImpQt::GetSelection(int& start, int& end) const
{
  start = end = 0;
  QLineEdit* edit = GetLineEdit();
  if (!edit)
    return;
  if (edit->hasSelectedText()) {
    start = edit->selectionStart();
    end = edit->selectionEnd();
  } else {
    start = end = edit->cursorPosition();
  }
}

void VelUIPaneDataEntryImpQt::SetFontWeight(VelUITextFieldFontWeight weight)
{
  QLineEdit* edit = GetLineEdit();
  if (!edit || weight > kTextFieldFontBoldItalic)
    return;
  QFont font = edit->font();
  font.setBold(weight == kTextFieldFontBold || weight == kTextFieldFontBoldItalic);
  font.setItalic(weight == kTextFieldFontItalic || weight == kTextFieldFontBoldItalic);
  edit->setFont(font);
}

void VelUIPaneDataEntryImpQt::Cut() { RunOn(GetLineEdit(), &QLineEdit::cut); }

void VelUIPaneDataEntryImpQt::Copy() { RunOn(GetLineEdit(), &QLineEdit::copy); }

void VelUIPaneDataEntryImpQt::Paste() { RunOn(GetLineEdit(), &QLineEdit::paste); }

int VelUIPaneDataEntryImpQt::GetEditTextWhitespace() const { return 2; }

int VelUIPaneDataEntryImpQt::GetEditTextFrameOutset() const
{
  QStyle* style = GetWidget() ? GetWidget()->style() : nullptr;
  return style ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, GetWidget()) : 2;
}

int VelUIPaneDataEntryImpQt::GetTextWidth(const Uni16String& text) const
{
  const QLineEdit* edit = GetLineEdit();
  const QFontMetricsF metrics(edit ? edit->font() : GetThemeFont(GetThemeControlSize(GetPane())));
  return static_cast<int>(std::ceil(metrics.horizontalAdvance(ToQString(text)))) + 1;
}

void VelUIPaneDataEntryImpQt::SetText(const Uni16String& text)
{
  VelUIPaneImpQt::SetText(text);
  QLineEdit* edit = GetLineEdit();
  if (edit && edit->text() != ToQString(text))
    edit->setText(ToQString(text));
}

Uni16String VelUIPaneDataEntryImpQt::GetText() const
{
  QLineEdit* edit = GetLineEdit();
  return edit ? ToUni16String(edit->text()) : VelUIPaneImpQt::GetText();
}

VelSys::TemplateRectangle<int> VelUIPaneDataEntryImpQt::GetStandardSize() const
{
  const Uni16String text = GetText();
  // Its start only: a long text would be measured whole at every layout, for a width that stops
  // at kWidestStandardText anyway.
  const Uni16String measured = text.substr(0, kWidestStandardText);
  const int textWidth =
      text.empty() ? 0 : std::min(GetTextSize(measured, GetThemeControlSize(GetPane())).right, kWidestStandardText);
  const int margin = GetEditTextWhitespace() + GetEditTextFrameOutset();
  return {0, 0, 22, textWidth + 2 * margin};
}

// Combo boxes -------------------------------------------------------------------------------------

QString VelUIPaneComboBoxImpQt::Complete(const std::vector<Uni16String>& strings, const QString& prefix)
{
  for (const Uni16String& string : strings) {
    const QString candidate = ToShownText(string);
    if (candidate.size() >= prefix.size() && candidate.startsWith(prefix, Qt::CaseInsensitive))
      return candidate;
  }
  return {};
}

bool VelUIPaneComboBoxImpQt::Create(VelUIPane*, const VelSys::TemplateRectangle<int>& bounds)
{
  if (!GetWidget()) {
    auto* box = new ComboBoxWidget(GetPane(), mEdit);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr); // completion follows the list order, below
    box->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    HoldEveryLength(box->lineEdit());
    box->setEditText(ToQString(VelUIPaneImpQt::GetText()));
    QLineEdit* line = box->lineEdit();
    QObject::connect(line, &QLineEdit::textEdited, box, [this, line](const QString& typed) {
      QString text = typed;
      // Complete while typing at the end (the list's string replaces the typed text, the rest
      // selected); not when the edit only took characters away.
      const bool deleted = typed.size() <= mTypedLength && mLastTyped.startsWith(typed);
      if (!typed.isEmpty() && !deleted && line->cursorPosition() == typed.size()) {
        const QString completed = Complete(mStrings, typed);
        if (!completed.isEmpty() && completed.size() > typed.size()) {
          text = completed;
          line->setText(text);
          line->setSelection(static_cast<int>(typed.size()), static_cast<int>(text.size() - typed.size()));
        }
      }
      mLastTyped = text;
      mTypedLength = typed.size();
      mEdit.Changed(text);
    });
    QObject::connect(box, &QComboBox::activated, box, [this, box](int index) {
      if (index >= 0 && index < static_cast<int>(mStrings.size())) {
        box->setEditText(ToShownText(mStrings[static_cast<std::size_t>(index)]));
        mEdit.Set(box->currentText());
      }
    });
    SetWidget(box);
  }
  SetControlRectangle(bounds);
  return true;
}

QComboBox* VelUIPaneComboBoxImpQt::GetComboBox() const { return static_cast<QComboBox*>(GetWidget()); }

void VelUIPaneComboBoxImpQt::SetStringList(const std::vector<Uni16String>& strings)
{
  mStrings = strings;
  QComboBox* box = GetComboBox();
  if (!box)
    return;
  const QString text = box->currentText();
  const QSignalBlocker blocker(box);
  box->clear();
  for (const Uni16String& string : strings)
    box->addItem(ToShownText(string));
  box->setCurrentIndex(-1);
  box->setEditText(text);
}

void VelUIPaneComboBoxImpQt::SetVisibleItemCount(int count)
{
  if (QComboBox* box = GetComboBox())
    box->setMaxVisibleItems(std::max(count, 1));
}

void VelUIPaneComboBoxImpQt::SetText(const Uni16String& text)
{
  VelUIPaneImpQt::SetText(text);
  QComboBox* box = GetComboBox();
  if (box && box->currentText() != ToQString(text))
    box->setEditText(ToQString(text));
  mLastTyped = ToQString(text);
  mTypedLength = mLastTyped.size();
}

Uni16String VelUIPaneComboBoxImpQt::GetText() const
{
  QComboBox* box = GetComboBox();
  return box ? ToUni16String(box->currentText()) : VelUIPaneImpQt::GetText();
}

VelSys::TemplateRectangle<int> VelUIPaneComboBoxImpQt::GetStandardSize() const
{
  return {0, 0, 25, GetPane().GetLocalBounds().GetWidth()};
}

// Multi-line edit texts ----------------------------------------------------------------------------

bool VelUIPaneEditTextImpQt::Create(VelUIPane*, const VelSys::TemplateRectangle<int>& bounds, VelUITextWrapMode wrap)
{
  if (!GetWidget()) {
    auto* edit = new QPlainTextEdit;
    edit->setFrameShape(QFrame::NoFrame);
    // Tab moves on to the next control, as in every other field of a form.
    edit->setTabChangesFocus(true);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    if (wrap == kTextNoWrap) {
      edit->setLineWrapMode(QPlainTextEdit::NoWrap);
      edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    } else {
      edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
      edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    edit->setPlainText(ToQString(VelUIPaneImpQt::GetText()));
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [this] {
      if (!mSettingText)
        GetPane().DoValueFieldChanged();
    });
    SetWidget(edit);
  }
  SetControlRectangle(bounds);
  return true;
}

QPlainTextEdit* VelUIPaneEditTextImpQt::GetTextEdit() const { return static_cast<QPlainTextEdit*>(GetWidget()); }

void VelUIPaneEditTextImpQt::SetReadOnly(bool readOnly)
{
  QPlainTextEdit* edit = GetTextEdit();
  if (!edit || edit->isReadOnly() == readOnly)
    return;
  // A read-only text is shown, not edited: a URL's password in it is hidden.
  const Uni16String text = GetText();
  edit->setReadOnly(readOnly);
  SetText(text);
}

void VelUIPaneEditTextImpQt::SetSelection(int start, int end)
{
  QPlainTextEdit* edit = GetTextEdit();
  if (!edit)
    return;
  edit->setFocus(Qt::OtherFocusReason);
  QTextCursor cursor = edit->textCursor();
  const int last = cursor.document()->characterCount() - 1;
  start = std::clamp(start, 0, last);
  end = end < 0 ? last : std::clamp(end, 0, last);
  cursor.setPosition(start);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  edit->setTextCursor(cursor);
}

void VelUIPaneEditTextImpQt::InsertText(const Uni16String& text)
{
  if (QPlainTextEdit* edit = GetTextEdit())
    edit->insertPlainText(ToQString(text));
}

void VelUIPaneEditTextImpQt::Cut() { RunOn(GetTextEdit(), &QPlainTextEdit::cut); }

void VelUIPaneEditTextImpQt::Copy() { RunOn(GetTextEdit(), &QPlainTextEdit::copy); }

void VelUIPaneEditTextImpQt::Paste() { RunOn(GetTextEdit(), &QPlainTextEdit::paste); }

void VelUIPaneEditTextImpQt::GetSelection(int& start, int& end) const
{
  start = end = 0;
  if (QPlainTextEdit* edit = GetTextEdit()) {
    const QTextCursor cursor = edit->textCursor();
    start = cursor.selectionStart();
    end = cursor.selectionEnd();
  }
}

void VelUIPaneEditTextImpQt::InsertTextFromRTFFile(const VelSys::FileSpec& file)
{
  QPlainTextEdit* edit = GetTextEdit();
  // A text for an edit field: a few megabytes at most, and never a fifo or a device.
  std::string bytes;
  if (!edit || !VelSys::ReadRegularFile(file.GetPath(), std::size_t(16) << 20, bytes))
    return;
  if (bytes.starts_with("{\\rtf"))
    return;
  edit->setPlainText(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

void VelUIPaneEditTextImpQt::SetText(const Uni16String& text)
{
  VelUIPaneImpQt::SetText(text);
  QPlainTextEdit* edit = GetTextEdit();
  if (!edit)
    return;
  const QString shown = edit->isReadOnly() ? ToShownText(text) : ToQString(text);
  if (edit->toPlainText() == shown)
    return;
  mSettingText = true;
  edit->setPlainText(shown);
  mSettingText = false;
}

Uni16String VelUIPaneEditTextImpQt::GetText() const
{
  QPlainTextEdit* edit = GetTextEdit();
  if (!edit)
    return VelUIPaneImpQt::GetText();
  const Uni16String set = VelUIPaneImpQt::GetText();
  if (edit->isReadOnly() && edit->toPlainText() == ToShownText(set))
    return set;
  return ToUni16String(edit->toPlainText());
}

} // namespace VelUI
