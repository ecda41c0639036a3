#include "VelUI/Qt/VelUIThemeIconsQt.h"
#include "VelUI/Core/VelUIResourceManager.h"
#include "VelUI/Qt/VelUIDrawingQt.h"
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

namespace VelUI {

namespace {

constexpr int kIconSide = 16; // the size of our own icons, so that layouts do not change

struct ThemeIcon {
  const char* image;
  const char* icon;
};

constexpr ThemeIcon kThemeIcons[] = {
    {"Add", "list-add"},          {"AddItem", "list-add"},          {"Remove", "list-remove"},
    {"RemoveItem", "list-remove"}, {"BrowseFile", "document-open"}, {"ResetFile", "edit-clear"},
};

} // namespace

const char* ThemeIconNameOf(const std::string& name, const std::string& prefix)
{
  if (prefix != "VelUI")
    return nullptr;
  for (const ThemeIcon& entry : kThemeIcons)
    if (name == entry.image)
      return entry.icon;
  return nullptr;
}

VelUIDrawingImage* CreateThemeIconImage(const std::string& name, const std::string& prefix)
{
  const char* iconName = ThemeIconNameOf(name, prefix);
  if (!iconName || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return nullptr;
  const QString themeName = QString::fromLatin1(iconName);
  if (!QIcon::hasThemeIcon(themeName))
    return nullptr;
  QImage picture = QIcon::fromTheme(themeName).pixmap(QSize(kIconSide, kIconSide)).toImage();
  if (picture.isNull())
    return nullptr;
  if (picture.size() != QSize(kIconSide, kIconSide))
    picture = picture.scaled(kIconSide, kIconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QImage square(kIconSide, kIconSide, QImage::Format_ARGB32);
  square.fill(Qt::transparent);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      square.setPixelColor(x + (kIconSide - picture.width()) / 2, y + (kIconSide - picture.height()) / 2,
                           picture.pixelColor(x, y));
  return CreateDrawingImage(square, VelUIDrawingImage::kFormatARGB);
}

namespace {

// The resource manager asks the theme first once this library is loaded.
[[maybe_unused]] const bool sRegistered = [] {
  VelUIResourceManager::SetPlatformImageProvider(&CreateThemeIconImage);
  return true;
}();

} // namespace

} // namespace VelUI
