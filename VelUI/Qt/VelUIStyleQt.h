#pragma once
// The application's style: the desktop's own (Fusion unless chosen otherwise), with a few of its
// standard icons read only once they are drawn. The style reads those icons from PNG files as
// the widget that holds them is made (each menu bar and tool bar its extension button, a line
// edit its clear button), and Qt's image reader first loads every image-format plug-in (GIF,
// ICO, JPEG and its library) to ask whether it knows the file: a start-up cost for buttons that
// show only once a bar is too narrow for its items or a field holds text.
#include <QProxyStyle>

namespace VelUI {

class VelUIStyleQt : public QProxyStyle {
public:
  explicit VelUIStyleQt(const QString& baseName);

  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;

  // Puts the style over the application's current one, unless it is there already or that style
  // cannot be made again by name. Call before the first widget is made.
  static void Install();
};

} // namespace VelUI
