// The document-open settings with their font and folder lists, and the marks settings.
#include "Framework/FolderList.h"
#include "Framework/FontSettings.h"
#include "Framework/OpenPGFileSettings.h"
#include "Framework/RegmarksSettings.h"
#include "StepKernel/ActivityParameter.h"
#include "VelSys/FourCharCode.h"
#include "VelXml/Element.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using VelSys::FourCC;

std::vector<std::string> KeysOf(const StepKernel::ActivityParameterList& parameters)
{
  std::vector<std::string> keys;
  for (const ActivityParameter& parameter : parameters) {
    const uint32_t key = parameter.GetKey();
    keys.push_back({static_cast<char>(key >> 24), static_cast<char>(key >> 16), static_cast<char>(key >> 8),
                    static_cast<char>(key)});
  }
  return keys;
}

// Font folders may be stored each wrapped in a record; picture root folders are not unwrapped.
TEST(FolderList, ReadsFoldersPlainOrWrappedInRecords)
{
  Xml::Element element("Preference");
  element.setAttribute("Type", "List");
  StepKernel::FileProperty(VelSys::FileSpecURL("file:///srv/fonts/A/"))
      .SaveToXml(*element.addElement("Preference"), nullptr);
  element.addElement("Comment");
  Xml::Element* record = element.addElement("Preference");
  record->setAttribute("Type", "Record");
  StepKernel::FileProperty(VelSys::FileSpecURL("file:///srv/fonts/B/")).SaveToXml(*record->addElement("Preference"),
                                                                                  nullptr);

  PagoraProcessor::FontSettings::FontFolderList fonts;
  fonts.AddFolder(VelSys::FileSpecURL("file:///stale/"));
  EXPECT_TRUE(fonts.ReadFromXml(element));
  ASSERT_EQ(fonts.GetFolders().size(), 2u);
  EXPECT_EQ(fonts.GetFolders()[0].GetFullPath(), "file:///srv/fonts/A/");
  EXPECT_EQ(fonts.GetFolders()[1].GetFullPath(), "file:///srv/fonts/B/");

  PagoraProcessor::PictureRootFolderList roots;
  EXPECT_TRUE(roots.ReadFromXml(element));
  ASSERT_EQ(roots.GetFolders().size(), 2u);
  EXPECT_EQ(roots.GetFolders()[0].GetFullPath(), "file:///srv/fonts/A/");
  EXPECT_TRUE(roots.GetFolders()[1].IsEmpty());
}

TEST(FolderList, WritesOneKeyedChildPerFolder)
{
  PagoraProcessor::PictureRootFolderList roots;
  roots.AddRootFolder(VelSys::FileSpecURL("file:///srv/pictures/"));
  roots.AddRootFolder(VelSys::FileSpecURL("smb://server/share/art/"));
  Xml::Element element("Preference");
  ASSERT_TRUE(roots.SaveToXml(element, nullptr));
  EXPECT_EQ(element.getAttributeValue("Type")->toString(), "List");
  ASSERT_EQ(element.getChildElementCount(), 2u);
  EXPECT_EQ(element.getChildElement(1)->getAttributeValue("Key")->toString(), "2");

  PagoraProcessor::PictureRootFolderList read;
  read.ReadFromXml(element);
  ASSERT_EQ(read.GetFolders().size(), 2u);
  EXPECT_EQ(read.GetFolders()[1].GetFullPath(), "smb://server/share/art/");
}

TEST(FontSettings, DefaultsLoadThePostScriptFontsOnly)
{
  PagoraProcessor::FontSettings fonts;
  EXPECT_TRUE(fonts.mFontFolders.GetFolders().empty());
  fonts.mFontFolders.AddFolder(VelSys::FileSpecURL("file:///usr/share/fonts/"));
  fonts.mDelayedLoad = 0;
  fonts.mEncoding.SetSelection(2);
  fonts.SetupDefaults();
  ASSERT_EQ(fonts.mFontFolders.GetFolders().size(), 1u);
  EXPECT_TRUE(PagoraProcessor::FontSettings::IsPSDefaultFonts(fonts.mFontFolders.GetFolders()[0]));
  EXPECT_EQ(fonts.mDelayedLoad, 1);
  EXPECT_EQ(fonts.mEncoding.GetValue(), 0);

  EXPECT_TRUE(PagoraProcessor::FontSettings::IsPSDefaultFonts(
    StepKernel::FileProperty(VelSys::FileSpecURL("ps DEFAULT fonts", true))));
  EXPECT_FALSE(PagoraProcessor::FontSettings::IsPSDefaultFonts(
    StepKernel::FileProperty(VelSys::FileSpecURL("file:///usr/share/fonts/"))));
}

TEST(OpenPGFileSettings, DeclaresFolderReplacementAndInkBooksOnlyWhenAsked)
{
  struct Case {
    bool withFolderReplacement;
    bool inkBooks;
    std::vector<std::string> keys;
  } cases[] = {
    {false, true, {"PicF", "MapP", "IScE", "LXLA", "SMBC", "UArL", "Pmap", "PFDl", "Affn", "PFFe", "Pcpu", "Pcmg",
                   "CsdW", "VxOn", "VxIB", "RCAD"}},
    {true, true, {"PicF", "MapP", "IScE", "LXLA", "SMBC", "UArL", "Pmap", "OpiF", "POpi", "PFDl", "Affn", "PFFe",
                  "Pcpu", "Pcmg", "CsdW", "VxOn", "VxIB", "RCAD"}},
    {false, false, {"PicF", "MapP", "IScE", "LXLA", "SMBC", "UArL", "Pmap", "PFDl", "Affn", "PFFe", "Pcpu", "Pcmg",
                    "CsdW", "RCAD"}},
  };
  for (const Case& c : cases) {
    PagoraProcessor::OpenPGFileSettings settings(c.withFolderReplacement);
    settings.mInkBooks.SetActive(c.inkBooks);
    StepKernel::ActivityParameterList parameters;
    settings.AddParameters(parameters);
    EXPECT_EQ(KeysOf(parameters), c.keys);
  }
}

TEST(OpenPGFileSettings, DefaultsKeepTheChosenInkBook)
{
  PagoraProcessor::OpenPGFileSettings settings(true);
  settings.mInkBooks.PreferredVexoInkBook.SetString(VelSys::Uni16StringFromUTF8("press"));
  settings.mMapPictures = 0;
  settings.mApplyFolderReplacementFirst = 1;
  settings.mRootFolders.AddRootFolder(VelSys::FileSpecURL("file:///srv/pictures/"));
  settings.mFolderMapping.GetMappings().push_back({"/Volumes/Art/", "/srv/art/"});
  settings.mFolderReplacement.GetReplacements().push_back({"/OPI/", "/srv/hires/"});
  settings.mColorManagement.mEnable = 1;
  settings.mColorManagement.mSettingsFile.SetURL(VelSys::FileSpecURL("file:///srv/cms/Press.csf"));
  settings.SetupDefaults();
  EXPECT_EQ(settings.mMapPictures, 1);
  EXPECT_EQ(settings.mApplyFolderReplacementFirst, 0);
  EXPECT_TRUE(settings.mRootFolders.GetFolders().empty());
  EXPECT_TRUE(settings.mFolderMapping.GetMappings().empty());
  EXPECT_TRUE(settings.mFolderReplacement.GetReplacements().empty());
  EXPECT_EQ(settings.mColorManagement.mEnable, 0);
  EXPECT_TRUE(settings.mColorManagement.mSettingsFile.IsEmpty());
  EXPECT_EQ(settings.mFonts.mFontFolders.GetFolders().size(), 1u);
  EXPECT_EQ(settings.mInkBooks.PreferredVexoInkBook.GetString(), VelSys::Uni16StringFromUTF8("press"));
}

TEST(RegmarksSettings, DefaultsTurnCropMarksOnAroundTheCropBox)
{
  PagoraProcessor::RegmarksSettings marks;
  EXPECT_EQ(marks.MarksCrop, 0);
  EXPECT_EQ(marks.MarksUseBox.GetValue(), 0);
  EXPECT_EQ(marks.MarksOutputType.GetValue(), 1);
  EXPECT_EQ(marks.MarksTextSize, 0);
  EXPECT_EQ(marks.MarksTextFont.GetValue(), "");

  marks.MarksFileName.SetURL(VelSys::FileSpecURL("file:///srv/marks/Std.pg"));
  marks.MarksText.SetValue("<file/>");
  marks.MarksUnit.SetSelection(FourCC("inch"));
  marks.SetupDefaults();
  EXPECT_EQ(marks.MarksCrop, 1);
  EXPECT_EQ(marks.MarksRegistration, 1);
  EXPECT_EQ(marks.MarksUseBox.GetValue(), 2);
  EXPECT_EQ(marks.MarksTextFont.GetValue(), "Helvetica");
  EXPECT_EQ(marks.MarksTextSize, 6000);  // 6 points at 72000 units per inch
  EXPECT_EQ(marks.MarksUnit.GetValue(), static_cast<int32_t>(FourCC("mm__")));
  EXPECT_TRUE(marks.MarksFileName.IsEmpty());
  EXPECT_EQ(marks.MarksText.GetValue(), "");
}

TEST(RegmarksSettings, ACopyIsIndependentOfItsSource)
{
  PagoraProcessor::RegmarksSettings source;
  source.SetupDefaults();
  PagoraProcessor::RegmarksSettings copy(source);
  copy.MarksUseBox.SetSelection(5);
  copy.MarksCrop = 0;
  copy.MarksTextFont.SetValue("Courier");
  EXPECT_EQ(source.MarksUseBox.GetValue(), 2);
  EXPECT_EQ(source.MarksCrop, 1);
  EXPECT_EQ(source.MarksTextFont.GetValue(), "Helvetica");
}

} // namespace
