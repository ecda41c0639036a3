#include "VelSys/FileSupport.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Packages.h"
#include "TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using VelSys::FileSpec;
using VelSys::Packages;
using VelSysTesting::TemporaryFolder;
using VelSysTesting::WriteBytes;

TEST(Packages, LooksForTheResourceFolderInItsOrder)
{
  TemporaryFolder temporary;
  namespace fs = std::filesystem;
  const FileSpec bin = FileSpec::FromPath(temporary / "tree/bin");
  fs::create_directories(bin.GetPath());
  EXPECT_FALSE(Packages::FindResourceFolder(nullptr, bin).IsValid());

  fs::create_directories(temporary / "tree/share/PagoraActionListEditor/Resources");
  EXPECT_EQ(Packages::FindResourceFolder(nullptr, bin).GetPath(), temporary / "tree/share/PagoraActionListEditor/Resources");
  fs::create_directories(temporary / "tree/Resources");
  EXPECT_EQ(Packages::FindResourceFolder(nullptr, bin).GetPath(), temporary / "tree/Resources");
  fs::create_directories(temporary / "tree/bin/Resources");
  EXPECT_EQ(Packages::FindResourceFolder("", bin).GetPath(), temporary / "tree/bin/Resources");
  fs::create_directories(temporary / "elsewhere");
  EXPECT_EQ(Packages::FindResourceFolder((temporary / "elsewhere").c_str(), bin).GetPath(), temporary / "elsewhere");
  // A variable that names no folder is passed over.
  EXPECT_EQ(Packages::FindResourceFolder((temporary / "missing").c_str(), bin).GetPath(), temporary / "tree/bin/Resources");
}

TEST(Packages, FindsResourcesButNothingOutsideTheFolder)
{
  TemporaryFolder temporary;
  namespace fs = std::filesystem;
  fs::create_directories(temporary / "Resources/Images");
  WriteBytes(temporary / "Resources/Version.txt", "7.5\n");
  WriteBytes(temporary / "Resources/Images/File.png", "png");
  WriteBytes(temporary / "secret.txt", "no");

  Packages& packages = Packages::GetInstance();
  const FileSpec before = packages.GetResourceFolder();
  packages.SetResourceFolder(FileSpec::FromPath(temporary / "Resources"));

  EXPECT_EQ(packages.GetResource("Version.txt").GetPath(), temporary / "Resources/Version.txt");
  EXPECT_EQ(packages.GetResource("Images/File.png").GetPath(), temporary / "Resources/Images/File.png");
  EXPECT_FALSE(packages.GetResource("Missing.txt").IsValid());
  for (const std::string& name : {std::string("../secret.txt"), std::string("Images/../../secret.txt"),
                                  temporary / "secret.txt", std::string(), std::string("Images//File.png"),
                                  std::string("./Version.txt"), std::string("Images\\..\\..\\secret.txt")})
    EXPECT_FALSE(packages.GetResource(name).IsValid()) << name;

  const std::vector<FileSpec> found = packages.GetResourceSpec("Version.txt", 1);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(packages.GetResourceSpec("../secret.txt", 1).empty());

  // The package folder is the one that holds "Resources".
  FileSpec package = VelSys::FileSupport::GetAppPackageFolder(VelSys::FourCC("bina"));
  EXPECT_EQ(package.GetPath(), temporary.Path());
  ASSERT_TRUE(package.ToChild("Resources", false));
  EXPECT_FALSE(VelSys::FileSupport::GetAppPackageFolder(VelSys::FourCC("what")).IsValid());

  const char* variable = std::getenv("VEL_RESOURCES");
  const std::string oldVariable = variable ? variable : "";
  packages.SetResourceFolder(FileSpec());                // searched again on next use
  setenv("VEL_RESOURCES", (temporary / "Resources/Images").c_str(), 1);
  EXPECT_EQ(packages.GetResourceFolder().GetPath(), temporary / "Resources/Images");
  if (variable)
    setenv("VEL_RESOURCES", oldVariable.c_str(), 1);
  else
    unsetenv("VEL_RESOURCES");
  packages.SetResourceFolder(before);
}
