#include "VelUI/Qt/VelUIQtSupport.h"
#include <QTextDocument>
#include <algorithm>

namespace VelUI {

QString ToQString(const Uni16String& text)
{
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QString ToToolTip(const Uni16String& text)
{
  const QString plain = ToQString(text);
  // Escaped and laid out as Qt lays out a plain tooltip: spaces and line breaks kept, no wrapping.
  return Qt::mightBeRichText(plain) ? QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(plain.toHtmlEscaped())
                                    : plain;
}

Uni16String ToUni16String(const QString& text)
{
  return Uni16String(reinterpret_cast<const Uni16Char*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

QRect ToQRect(const VelSys::TemplateRectangle<int>& rectangle)
{
  return QRect(rectangle.left, rectangle.top, std::max(rectangle.right, rectangle.left) - rectangle.left,
               std::max(rectangle.bottom, rectangle.top) - rectangle.top);
}

VelSys::TemplateRectangle<int> ToRectangle(const QRect& rectangle)
{
  return {rectangle.top(), rectangle.left(), rectangle.top() + rectangle.height(),
          rectangle.left() + rectangle.width()};
}

unsigned int ToModifierBits(Qt::KeyboardModifiers modifiers)
{
  unsigned int bits = 0;
  if (modifiers & Qt::ControlModifier)
    bits |= 0x100;
  if (modifiers & Qt::ShiftModifier)
    bits |= 0x200;
  if (modifiers & Qt::AltModifier)
    bits |= 0x800;
  if (modifiers & Qt::MetaModifier)
    bits |= 0x1000;
  return bits;
}

namespace {
ModalHook& Hook()
{
  static ModalHook hook;
  return hook;
}
} // namespace

void SetModalHook(ModalHook hook) { Hook() = std::move(hook); }

void RunModalHook(QWidget* modal)
{
  if (!Hook() || !modal)
    return;
  // A copy: the hook may replace itself.
  ModalHook hook = Hook();
  hook(modal);
}

} // namespace VelUI
