#pragma once
// Content models of element declarations.
#include <memory>
#include <string>
#include <vector>

namespace Xml {

class Dtd;

// How often a particle occurs.
enum RepType {
  kRepOnce = 0,       // exactly once
  kRepOptional = 1,   // ?
  kRepZeroOrMore = 2, // *
  kRepOneOrMore = 3,  // +
};

class ContentSpec {
public:
  virtual ~ContentSpec();
  // The content model as it stands in the declaration: "EMPTY", "(#PCDATA)", "(a|b)*", ...
  virtual std::string getText() const = 0;
  virtual std::unique_ptr<ContentSpec> clone() const = 0;

protected:
  ContentSpec() = default;
  ContentSpec(const ContentSpec&) = default;
};

class EmptySpec : public ContentSpec {
public:
  std::string getText() const override { return "EMPTY"; }
  std::unique_ptr<ContentSpec> clone() const override { return std::make_unique<EmptySpec>(); }
};

class AnySpec : public ContentSpec {
public:
  std::string getText() const override { return "ANY"; }
  std::unique_ptr<ContentSpec> clone() const override { return std::make_unique<AnySpec>(); }
};

// Character data only: (#PCDATA).
class CharSpec : public ContentSpec {
public:
  std::string getText() const override { return "(#PCDATA)"; }
  std::unique_ptr<ContentSpec> clone() const override { return std::make_unique<CharSpec>(); }
};

// Character data mixed with the named elements: (#PCDATA|a|b)*.
class MixedSpec : public ContentSpec {
public:
  void addName(std::string name) { mNames.push_back(std::move(name)); }
  const std::vector<std::string>& getNames() const { return mNames; }
  std::string getText() const override;
  std::unique_ptr<ContentSpec> clone() const override { return std::make_unique<MixedSpec>(*this); }

private:
  std::vector<std::string> mNames;
};

// A parenthesised group of particles; each particle is an element name or a nested group.
// As content of its own a group occurs once: (a|b).
class GroupSpec : public ContentSpec {
public:
  struct Particle {
    std::string name;                 // empty for a nested group
    std::unique_ptr<GroupSpec> group; // null for a name
    RepType repetition = kRepOnce;
  };

  GroupSpec(const GroupSpec& other);
  ~GroupSpec() override;

  const std::vector<Particle>& getParticles() const { return mParticles; }
  // '|' for a choice, ',' for a sequence.
  virtual char getSeparator() const = 0;
  virtual std::unique_ptr<GroupSpec> cloneGroup() const = 0;
  std::unique_ptr<ContentSpec> clone() const override { return cloneGroup(); }
  std::string getText() const override;

protected:
  GroupSpec() = default;
  void addParticle(std::string name, RepType repetition);
  void addParticle(std::unique_ptr<GroupSpec> group, RepType repetition);

private:
  std::vector<Particle> mParticles;
};

// One of the alternatives: (a|b).
class ChoiceSpec : public GroupSpec {
public:
  ChoiceSpec() = default;
  void addChoice(std::string name, RepType repetition) { addParticle(std::move(name), repetition); }
  // Takes ownership of the group.
  void addChoice(GroupSpec* group, RepType repetition) { addParticle(std::unique_ptr<GroupSpec>(group), repetition); }
  void addChoice(std::unique_ptr<GroupSpec> group, RepType repetition) { addParticle(std::move(group), repetition); }
  char getSeparator() const override { return '|'; }
  std::unique_ptr<GroupSpec> cloneGroup() const override { return std::make_unique<ChoiceSpec>(*this); }
};

// The particles in order: (a,b).
class SequenceSpec : public GroupSpec {
public:
  SequenceSpec() = default;
  void addItem(std::string name, RepType repetition) { addParticle(std::move(name), repetition); }
  // Takes ownership of the group.
  void addItem(GroupSpec* group, RepType repetition) { addParticle(std::unique_ptr<GroupSpec>(group), repetition); }
  void addItem(std::unique_ptr<GroupSpec> group, RepType repetition) { addParticle(std::move(group), repetition); }
  char getSeparator() const override { return ','; }
  std::unique_ptr<GroupSpec> cloneGroup() const override { return std::make_unique<SequenceSpec>(*this); }
};

// Element content: a group with its repetition, (a|b)*. The document type the content is
// made for is accepted for the callers' sake; the content does not depend on it.
class ChildrenSpec : public ContentSpec {
public:
  // Take ownership of the group.
  ChildrenSpec(const Dtd* dtd, GroupSpec* group, RepType repetition);
  ChildrenSpec(const Dtd& dtd, GroupSpec* group, RepType repetition);
  ChildrenSpec(std::unique_ptr<GroupSpec> group, RepType repetition);
  ChildrenSpec(const ChildrenSpec& other);
  ~ChildrenSpec() override;

  const GroupSpec* getGroup() const { return mGroup.get(); }
  RepType getRepetition() const { return mRepetition; }
  std::string getText() const override;
  std::unique_ptr<ContentSpec> clone() const override { return std::make_unique<ChildrenSpec>(*this); }

private:
  std::unique_ptr<GroupSpec> mGroup;
  RepType mRepetition;
};

} // namespace Xml
