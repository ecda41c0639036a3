/*
 * Builds the document type of action lists in code: the attributes with their defaults, and what
 * each element may contain. Activities and conditionals name each other in their content, so they
 * can nest to any depth, and a preference can hold further preferences.
 */
#include "ProcessorSetupUI/Private/Source/ActivityXML.h"

#include "VelXml/AttDef.h"
#include "VelXml/ContentSpec.h"
#include "VelXml/Dtd.h"

namespace ActivityXML_NS {

namespace {

void AddDefaulted(Xml::Dtd& dtd, const char* element, const char* attribute, const char* value)
{
  // A document that leaves the attribute out is read as if it held `value`.
  dtd.addAttDecl(element, attribute, new Xml::AttStringType(Xml::kAttDefault, value));
}

} // namespace

Xml::Dtd* getDTD()
{
  auto* dtd = new Xml::Dtd("pws.activities");

  AddDefaulted(*dtd, "pws.activities", "Version", "1.0");
  AddDefaulted(*dtd, "pws.activities", "ShowOnlyConditionals", "False");

  dtd->addAttDecl("ValueDescription", "Key", Xml::kAttRequired);
  dtd->addAttDecl("ValueDescription", "LocalizedName", Xml::kAttImplied);
  dtd->addElementDecl("ValueDescription", new Xml::CharSpec);
  dtd->addElementDecl("Value", new Xml::CharSpec);

  dtd->addAttDecl("Conditional", "Parameter", Xml::kAttRequired);
  dtd->addAttDecl("Conditional", "Value", Xml::kAttRequired);
  AddDefaulted(*dtd, "Conditional", "IsDefault", "False");
  {
    // The repetition sits on the whole choice, so activities and preferences may be mixed in any
    // order and number, or be absent.
    auto* choice = new Xml::ChoiceSpec;
    choice->addChoice("pws.activity", Xml::kRepOnce);
    choice->addChoice("Preference", Xml::kRepOnce);
    dtd->addElementDecl("Conditional", new Xml::ChildrenSpec(dtd, choice, Xml::kRepZeroOrMore));
  }

  dtd->addAttDecl("Preference", "Key", Xml::kAttRequired);
  dtd->addAttDecl("Preference", "Name", Xml::kAttImplied);
  dtd->addAttDecl("Preference", "LocalizedName", Xml::kAttImplied);
  dtd->addAttDecl("Preference", "Type", Xml::kAttRequired);
  dtd->addAttDecl("Preference", "Public", Xml::kAttImplied);
  dtd->addAttDecl("Preference", "Content", Xml::kAttImplied);
  dtd->addAttDecl("Preference", "Expression", Xml::kAttImplied);
  {
    // Mixed content allows text between the named elements, which may come in any order and
    // number.
    auto* mixed = new Xml::MixedSpec;
    mixed->addName("Preference");
    mixed->addName("Value");
    mixed->addName("ValueDescription");
    dtd->addElementDecl("Preference", mixed);
  }

  dtd->addAttDecl("pws.activity", "Key", Xml::kAttRequired);
  dtd->addAttDecl("pws.activity", "Name", Xml::kAttImplied);
  dtd->addAttDecl("pws.activity", "LocalizedName", Xml::kAttImplied);
  dtd->addAttDecl("pws.activity", "Label", Xml::kAttImplied);
  dtd->addAttDecl("pws.activity", "UniqueID", Xml::kAttImplied);
  // An activity without a version counts as "2.0", whereas the list around it defaults to "1.0".
  AddDefaulted(*dtd, "pws.activity", "Version", "2.0");
  {
    auto* choice = new Xml::ChoiceSpec;
    choice->addChoice("Preference", Xml::kRepOnce);
    choice->addChoice("Conditional", Xml::kRepOnce);
    dtd->addElementDecl("pws.activity", new Xml::ChildrenSpec(dtd, choice, Xml::kRepZeroOrMore));
  }
  {
    // A preference cannot stand directly below the root; it needs an activity or a conditional
    // around it.
    auto* choice = new Xml::ChoiceSpec;
    choice->addChoice("pws.activity", Xml::kRepOnce);
    choice->addChoice("Conditional", Xml::kRepOnce);
    dtd->addElementDecl("pws.activities", new Xml::ChildrenSpec(dtd, choice, Xml::kRepZeroOrMore));
  }
  return dtd;
}

} // namespace ActivityXML_NS
