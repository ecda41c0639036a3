// The toolkit's own images: every name the code asks for with the "VelUI" prefix resolves to an
// image, image buttons made from them have a size, and standard icons come from the desktop's
// theme when it has them.
#include "QtTestSupport.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIResourceManager.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Qt/VelUIThemeIconsQt.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Packages.h"
#include <QIcon>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <unistd.h>

namespace VelUI::QtTests {
namespace {

namespace fs = std::filesystem;

// The images the code names with the "VelUI" prefix in a literal beside it ("Name", "VelUI"),
// found in the toolkit's, the widget kits' and the program's sources, tests left out; and the
// names it puts together elsewhere.
std::set<std::string> ImageNamesInTheCode()
{
  // The resource folder is the project's own (the build tree links it), so the project is its parent.
  const fs::path resources = VelSys::Packages::GetInstance().GetResourceFolder().GetPath();
  const fs::path root = fs::canonical(resources).parent_path();
  const std::regex literal(R"re("([A-Za-z_]+)"\s*,\s*"VelUI")re");
  std::set<std::string> names{"BackgroundOff", "BackgroundOver", "BackgroundPressed", "BackgroundOn",
                              "SourceListSelectedItemBackgroundActive", "SourceListSelectedItemBackgroundInactive"};
  for (const char* folder : {"VelUI", "VelUIExtras", "PanelKitLib", "PagoraActionListEditor"}) {
    if (!fs::is_directory(root / folder))
      continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const fs::path& path = entry.path();
      if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h") ||
          path.string().find("/Tests/") != std::string::npos)
        continue;
      std::ifstream in(path);
      std::stringstream text;
      text << in.rdbuf();
      const std::string source = text.str();
      for (std::sregex_iterator at(source.begin(), source.end(), literal), end; at != end; ++at)
        names.insert((*at)[1].str());
    }
  }
  return names;
}

class ImagesQtTest : public QtFixture {};

} // namespace

TEST_F(ImagesQtTest, EveryImageTheCodeNamesResolvesAndMakesAButtonWithASize)
{
  const std::set<std::string> names = ImageNamesInTheCode();
  EXPECT_GE(names.size(), 16u) << "the scan found too few names";
  auto* window = new VelUIWindow(0x1101, VelSys::FourCC("imgs"), nullptr);
  for (const std::string& name : names) {
    const VelUIDrawingImage* image = VelUIResourceManager::Instance()->GetImage(name, "VelUI");
    ASSERT_NE(image, nullptr) << name;
    EXPECT_TRUE(image->IsValid()) << name;
    EXPECT_GT(image->GetWidth(), 0u) << name;
    EXPECT_GT(image->GetHeight(), 0u) << name;
    VelUIResourceManager::Instance()->ReleaseImage(image);

    auto* button = new VelUIPaneImagePushButton(window->GetWindowPane(), 0, name, "VelUI");
    unsigned int width = 0, height = 0;
    button->GetStandardSize(width, height);
    EXPECT_GT(width, 0u) << name;
    EXPECT_GT(height, 0u) << name;
    EXPECT_NE(button->GetShownImage(), nullptr) << name;
  }
  delete window;
}

TEST_F(ImagesQtTest, StandardIconsComeFromTheThemeWhenItHasThemAndOurOwnOtherwise)
{
  struct Case {
    const char* name;
    const char* themeIcon; // null: always our own
  };
  const Case cases[] = {{"AddItem", "list-add"},        {"Remove", "list-remove"}, {"BrowseFile", "document-open"},
                        {"ResetFile", "edit-clear"},    {"Level_On", nullptr},     {"DividerKnob", nullptr}};
  for (const Case& c : cases) {
    const char* mapped = ThemeIconNameOf(c.name, "VelUI");
    EXPECT_EQ(mapped ? std::string(mapped) : std::string(), c.themeIcon ? std::string(c.themeIcon) : std::string())
        << c.name;
    EXPECT_EQ(ThemeIconNameOf(c.name, "Other"), nullptr) << "only the toolkit's own images";
    std::unique_ptr<VelUIDrawingImage> themed(CreateThemeIconImage(c.name, "VelUI"));
    const bool themeHasIt = c.themeIcon && QIcon::hasThemeIcon(QString::fromLatin1(c.themeIcon));
    EXPECT_EQ(themed != nullptr, themeHasIt) << c.name;
    if (themed) {
      EXPECT_EQ(themed->GetWidth(), 16u);
      EXPECT_EQ(themed->GetHeight(), 16u);
    }
  }
  // A theme that has the icon is asked first: an icon of this test's own theme stands in.
  const QString savedTheme = QIcon::themeName();
  const QStringList savedPaths = QIcon::themeSearchPaths();
  const fs::path themes = fs::temp_directory_path() / ("velui-icons-" + std::to_string(::getpid()));
  fs::create_directories(themes / "probe" / "16x16" / "actions");
  std::ofstream(themes / "probe" / "index.theme") << "[Icon Theme]\nName=probe\nDirectories=16x16/actions\n\n"
                                                      "[16x16/actions]\nSize=16\nType=Fixed\n";
  QImage red(16, 16, QImage::Format_ARGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString((themes / "probe" / "16x16" / "actions" / "list-remove.png").string())));
  QIcon::setThemeSearchPaths({QString::fromStdString(themes.string())});
  QIcon::setThemeName(QStringLiteral("probe"));
  VelUIResourceManager resources; // a cache of its own, in which nothing is cached yet
  VelUIDrawingImage* fromTheme = resources.GetImage("RemoveItem", "VelUI");
  ASSERT_NE(fromTheme, nullptr);
  EXPECT_EQ(fromTheme->GetWidth(), 16u);
  const unsigned char* pixel = fromTheme->GetPixelData();
  ASSERT_NE(pixel, nullptr);
  EXPECT_EQ(pixel[0], 255); // alpha
  EXPECT_EQ(pixel[1], 255); // red
  EXPECT_EQ(pixel[2], 0);
  QIcon::setThemeName(savedTheme);
  QIcon::setThemeSearchPaths(savedPaths);
  std::error_code ignored;
  fs::remove_all(themes, ignored);
}

} // namespace VelUI::QtTests
