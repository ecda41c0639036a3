#pragma once
// A document type: the root name and attribute and element declarations in the order they were
// made. A document writes it as the internal subset of its document type declaration.
#include "VelXml/AttDef.h"
#include "VelXml/ContentSpec.h"
#include "VelXml/Object.h"
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Xml {

class Dtd : public Object {
public:
  struct Declaration {
    std::string element;
    std::string attribute;                // empty for an element declaration
    std::unique_ptr<AttDef> definition;   // attribute declarations
    std::unique_ptr<ContentSpec> content; // element declarations
  };

  explicit Dtd(std::string rootName);
  ~Dtd() override;

  const std::string& getRootName() const { return mRootName; }

  // Take ownership of the definition or the content.
  void addAttDecl(const std::string& element, const std::string& attribute, AttDef* definition);
  void addAttDecl(const std::string& element, const std::string& attribute, std::unique_ptr<AttDef> definition);
  // A string attribute without a default text (kAttRequired, kAttImplied).
  void addAttDecl(const std::string& element, const std::string& attribute, AttType kind);
  void addElementDecl(const std::string& element, ContentSpec* content);
  void addElementDecl(const std::string& element, std::unique_ptr<ContentSpec> content);

  std::size_t getDeclCount() const { return mDeclarations.size(); }
  const Declaration& getDecl(std::size_t index) const { return mDeclarations.at(index); }
  // One declaration as it is written: "<!ATTLIST a b CDATA #REQUIRED>", "<!ELEMENT a (#PCDATA)>".
  std::string getDeclText(std::size_t index) const;

  // Same root name and the same declarations in the same order.
  bool equals(const Dtd& other) const;
  std::unique_ptr<Dtd> clone() const;

  // The document type declaration: <!DOCTYPE root [ declarations ]>.
  void toStream(OutStream& stream) const override;
  std::unique_ptr<Object> cloneObject() const override { return clone(); }

private:
  std::string mRootName;
  std::vector<Declaration> mDeclarations;
};

} // namespace Xml
