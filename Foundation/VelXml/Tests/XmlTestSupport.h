#pragma once
// Fixtures shared by the XML tests.
#include "VelXml/Dtd.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace XmlTest {

// The library's messages, one line each, as a message handler that records them.
inline std::vector<std::string>& RecordedMessages()
{
  static std::vector<std::string> messages;
  return messages;
}

inline void RecordMessage(const char* format, ...)
{
  char buffer[1024];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  RecordedMessages().emplace_back(buffer);
}

// The document type of action lists, built the way the editor builds it.
inline std::unique_ptr<Xml::Dtd> ActionListDtd()
{
  auto dtd = std::make_unique<Xml::Dtd>("pws.activities");
  dtd->addAttDecl("pws.activities", "Version", new Xml::AttStringType(Xml::AttType(0), "1.0"));
  dtd->addAttDecl("pws.activities", "ShowOnlyConditionals", new Xml::AttStringType(Xml::AttType(0), "False"));
  dtd->addAttDecl("ValueDescription", "Key", Xml::AttType(1));
  dtd->addAttDecl("ValueDescription", "LocalizedName", Xml::AttType(2));
  dtd->addElementDecl("ValueDescription", new Xml::CharSpec());
  dtd->addElementDecl("Value", new Xml::CharSpec());
  dtd->addAttDecl("Conditional", "Parameter", Xml::AttType(1));
  dtd->addAttDecl("Conditional", "Value", Xml::AttType(1));
  dtd->addAttDecl("Conditional", "IsDefault", new Xml::AttStringType(Xml::AttType(0), "False"));
  auto* conditional = new Xml::ChoiceSpec();
  conditional->addChoice("pws.activity", Xml::RepType(0));
  conditional->addChoice("Preference", Xml::RepType(0));
  dtd->addElementDecl("Conditional", new Xml::ChildrenSpec(dtd.get(), conditional, Xml::RepType(2)));
  for (const char* name : {"Key", "Name", "LocalizedName", "Type", "Public", "Content", "Expression"})
    dtd->addAttDecl("Preference", name, Xml::AttType(std::string(name) == "Key" || std::string(name) == "Type" ? 1 : 2));
  auto* preference = new Xml::MixedSpec();
  preference->addName("Preference");
  preference->addName("Value");
  preference->addName("ValueDescription");
  dtd->addElementDecl("Preference", preference);
  dtd->addAttDecl("pws.activity", "Key", Xml::AttType(1));
  for (const char* name : {"Name", "LocalizedName", "Label", "UniqueID"})
    dtd->addAttDecl("pws.activity", name, Xml::AttType(2));
  dtd->addAttDecl("pws.activity", "Version", new Xml::AttStringType(Xml::AttType(0), "2.0"));
  auto* step = new Xml::ChoiceSpec();
  step->addChoice("Preference", Xml::RepType(0));
  step->addChoice("Conditional", Xml::RepType(0));
  dtd->addElementDecl("pws.activity", new Xml::ChildrenSpec(*dtd, step, Xml::RepType(2)));
  auto* root = new Xml::ChoiceSpec();
  root->addChoice("pws.activity", Xml::RepType(0));
  root->addChoice("Conditional", Xml::RepType(0));
  dtd->addElementDecl("pws.activities", new Xml::ChildrenSpec(dtd.get(), root, Xml::RepType(2)));
  return dtd;
}

// A fresh folder for one test, removed with the object.
class TemporaryFolder {
public:
  TemporaryFolder()
  {
    std::string pattern = (std::filesystem::temp_directory_path() / "velxml-XXXXXX").string();
    mPath = mkdtemp(pattern.data());
  }
  ~TemporaryFolder()
  {
    std::error_code ignored;
    std::filesystem::permissions(mPath, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(mPath, ignored);
  }
  const std::filesystem::path& path() const { return mPath; }
  std::string file(const std::string& name) const { return (mPath / name).string(); }

private:
  std::filesystem::path mPath;
};

} // namespace XmlTest
