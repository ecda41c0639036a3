#pragma once
// Attribute definitions of a document type: the attribute's type and its default.
#include <memory>
#include <string>

namespace Xml {

// How an attribute is defaulted.
enum AttType {
  kAttDefault = 0,  // a default value: "value"
  kAttRequired = 1, // #REQUIRED
  kAttImplied = 2,  // #IMPLIED
  kAttFixed = 3,    // #FIXED "value"
};

class AttDef {
public:
  virtual ~AttDef();

  AttType getKind() const { return mKind; }
  // The default text; used by kAttDefault and kAttFixed only.
  const std::string& getDefaultValue() const { return mDefaultValue; }
  // The attribute type as declared: "CDATA", "ID", "NMTOKEN", "(a|b)", ...
  virtual std::string getTypeText() const = 0;
  virtual std::unique_ptr<AttDef> clone() const = 0;

protected:
  AttDef(AttType kind, std::string defaultValue) : mKind(kind), mDefaultValue(std::move(defaultValue)) {}

private:
  AttType mKind;
  std::string mDefaultValue;
};

// A string (CDATA) attribute.
class AttStringType : public AttDef {
public:
  explicit AttStringType(AttType kind, std::string defaultValue = {}) : AttDef(kind, std::move(defaultValue)) {}
  std::string getTypeText() const override { return "CDATA"; }
  std::unique_ptr<AttDef> clone() const override { return std::make_unique<AttStringType>(*this); }
};

// Any other attribute type, kept as declared (token types and enumerations, as found in files).
class AttTokenType : public AttDef {
public:
  AttTokenType(std::string typeText, AttType kind, std::string defaultValue = {})
      : AttDef(kind, std::move(defaultValue)), mTypeText(std::move(typeText)) {}
  std::string getTypeText() const override { return mTypeText; }
  std::unique_ptr<AttDef> clone() const override { return std::make_unique<AttTokenType>(*this); }

private:
  std::string mTypeText;
};

} // namespace Xml
