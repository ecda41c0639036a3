/*
 * Holds a document type as a root name and an ordered list of declarations, each carrying either
 * an attribute definition or an element's content model. The add methods append to that list, and
 * the content classes turn themselves into text, a group nesting further groups. Writing,
 * comparing and reading single declarations go through Detail::Writer, so equality follows the
 * written form.
 */
#include "VelXml/Dtd.h"

#include "VelXml/OutStream.h"
#include "VelXml/XmlText.h"

namespace Xml {

AttDef::~AttDef() = default;

ContentSpec::~ContentSpec() = default;

// Without names this gives "(#PCDATA)*"; with a and b it gives "(#PCDATA|a|b)*".
std::string MixedSpec::getText() const
{
  std::string text = "(#PCDATA";
  for (const std::string& name : mNames) {
    text += '|';
    text += name;
  }
  text += ")*";
  return text;
}

// Nested groups are cloned, not shared, so the copy owns its whole tree. A particle without a
// group stays a plain name.
GroupSpec::GroupSpec(const GroupSpec& other) : ContentSpec(other)
{
  mParticles.reserve(other.mParticles.size());
  for (const Particle& particle : other.mParticles)
    mParticles.push_back({particle.name, particle.group ? particle.group->cloneGroup() : nullptr, particle.repetition});
}

GroupSpec::~GroupSpec() = default;

void GroupSpec::addParticle(std::string name, RepType repetition)
{
  mParticles.push_back({std::move(name), nullptr, repetition});
}

// A null group adds no particle, since a particle with neither name nor group would mean nothing.
void GroupSpec::addParticle(std::unique_ptr<GroupSpec> group, RepType repetition)
{
  if (group)
    mParticles.push_back({std::string(), std::move(group), repetition});
}

std::string GroupSpec::getText() const
{
  return Detail::GroupText(*this);
}

// Takes ownership of the raw group, so the caller must not delete it; the Dtd argument is ignored.
ChildrenSpec::ChildrenSpec(const Dtd*, GroupSpec* group, RepType repetition) : mGroup(group), mRepetition(repetition)
{
}

ChildrenSpec::ChildrenSpec(const Dtd&, GroupSpec* group, RepType repetition) : mGroup(group), mRepetition(repetition)
{
}

ChildrenSpec::ChildrenSpec(std::unique_ptr<GroupSpec> group, RepType repetition)
    : mGroup(std::move(group)), mRepetition(repetition)
{
}

ChildrenSpec::ChildrenSpec(const ChildrenSpec& other)
    : ContentSpec(other), mGroup(other.mGroup ? other.mGroup->cloneGroup() : nullptr), mRepetition(other.mRepetition)
{
}

ChildrenSpec::~ChildrenSpec() = default;

std::string ChildrenSpec::getText() const
{
  return (mGroup ? mGroup->getText() : std::string("()")) + Detail::RepetitionSuffix(mRepetition);
}

Dtd::Dtd(std::string rootName) : mRootName(std::move(rootName)) {}

Dtd::~Dtd() = default;

void Dtd::addAttDecl(const std::string& element, const std::string& attribute, AttDef* definition)
{
  addAttDecl(element, attribute, std::unique_ptr<AttDef>(definition));
}

void Dtd::addAttDecl(const std::string& element, const std::string& attribute, std::unique_ptr<AttDef> definition)
{
  // A null definition is dropped silently. Repeated declarations are all kept, in the order added.
  if (definition)
    mDeclarations.push_back({element, attribute, std::move(definition), nullptr});
}

void Dtd::addAttDecl(const std::string& element, const std::string& attribute, AttType kind)
{
  addAttDecl(element, attribute, std::make_unique<AttStringType>(kind));
}

void Dtd::addElementDecl(const std::string& element, ContentSpec* content)
{
  addElementDecl(element, std::unique_ptr<ContentSpec>(content));
}

void Dtd::addElementDecl(const std::string& element, std::unique_ptr<ContentSpec> content)
{
  if (content)
    mDeclarations.push_back({element, std::string(), nullptr, std::move(content)});
}

// The index is not checked here; callers keep it below the number of declarations.
std::string Dtd::getDeclText(std::size_t index) const
{
  std::string text;
  Detail::Writer writer(text, false);
  writer.declaration(*this, index);
  return text;
}

bool Dtd::equals(const Dtd& other) const
{
  // Equal counts make each index of the loop below valid in both lists.
  if (mRootName != other.mRootName || mDeclarations.size() != other.mDeclarations.size())
    return false;
  // Order matters: the same declarations added in another sequence compare as different.
  for (std::size_t i = 0; i < mDeclarations.size(); ++i)
    if (getDeclText(i) != other.getDeclText(i))
      return false;
  return true;
}

std::unique_ptr<Dtd> Dtd::clone() const
{
  auto copy = std::make_unique<Dtd>(mRootName);
  for (const Declaration& declaration : mDeclarations)
    copy->mDeclarations.push_back({declaration.element, declaration.attribute,
                                   declaration.definition ? declaration.definition->clone() : nullptr,
                                   declaration.content ? declaration.content->clone() : nullptr});
  return copy;
}

void Dtd::toStream(OutStream& stream) const
{
  std::string out;
  Detail::Writer writer(out, false);
  writer.doctype(*this);
  // The stream is marked failed before the write, and the text made so far is still passed on.
  if (!writer.ok())
    stream.SetFailed();
  stream.Write(out);
}

} // namespace Xml
