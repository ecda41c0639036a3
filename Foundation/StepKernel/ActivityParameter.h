#pragma once
// One declared parameter: type code, four-character key, sub-key, the member that holds the
// value (not owned) and the name it is stored under. The declaring list owns the record.
//
// Type codes: the low byte is the kind, the bits 0x100, 0x1000 (distance in internal units),
// 0x2000 and 0x4000 (text size in internal units) qualify it without changing the member:
//   0 32-bit integer, 14 flag (a 32-bit integer), 2 double, 3 float, 9 choice (ChoiceModel),
//   18 property object (BasicActionPreference); so 270, 4096, 8206 and 16384 hold integers,
//   4098 a double and 274 a property object.
// A record whose member does not fit its type code is inert: it is neither written nor read.
#include "StepKernel/ActivityParameterList.h"
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <variant>

namespace StepKernel {

class BasicActionPreference;
class ChoiceModel;

enum class ParameterKind { Unknown, Integer, Real, Float, Choice, Property };

// The member kind of a type code; Unknown for a code this framework does not know.
inline ParameterKind KindOfType(uint32_t type)
{
  // Qualifying bits: 0x100 (none allowed), 0x1000 (distance), 0x2000, 0x4000 (text size).
  if ((type & ~uint32_t(0x71FF)) != 0)
    return ParameterKind::Unknown;
  switch (type & 0xFF) {
  case 0:
  case 14:
    return ParameterKind::Integer;
  case 2:
    return ParameterKind::Real;
  case 3:
    return ParameterKind::Float;
  case 9:
    return ParameterKind::Choice;
  case 18:
    return ParameterKind::Property;
  default:
    return ParameterKind::Unknown;
  }
}

class ActivityParameter {
public:
  ActivityParameter(uint16_t type, uint32_t key, int32_t* member, std::string name);
  ActivityParameter(uint16_t type, uint32_t key, double* member, std::string name);
  ActivityParameter(uint16_t type, uint32_t key, float* member, std::string name);
  ActivityParameter(uint16_t type, uint32_t key, ChoiceModel* member, std::string name);
  ActivityParameter(uint16_t type, uint32_t key, BasicActionPreference* member, std::string name);
  ActivityParameter(uint16_t type, uint32_t key, int32_t subKey, int32_t* member, std::string name);
  ActivityParameter(uint16_t type, uint32_t key, int32_t subKey, double* member, std::string name);
  ActivityParameter(uint16_t type, uint32_t key, int32_t subKey, float* member, std::string name);
  ActivityParameter(uint16_t type, uint32_t key, int32_t subKey, ChoiceModel* member, std::string name);
  ActivityParameter(uint16_t type, uint32_t key, int32_t subKey, BasicActionPreference* member,
                    std::string name);
  ActivityParameter(const ActivityParameter&) = delete;
  ActivityParameter& operator=(const ActivityParameter&) = delete;
  virtual ~ActivityParameter();

  // Public state and localised name of the whole parameter (sub-key 0) or of one part of it.
  // The public state mirrors the owning activity's PublicParameterList, which sets it.
  virtual bool IsPublic(int32_t subKey) const;
  virtual std::string GetLocalizedName(int32_t subKey) const;
  // An empty name removes it.
  virtual void SetLocalizedName(const std::string& name, int32_t subKey);

  uint16_t GetType() const { return mType; }
  uint32_t GetKey() const { return mKey; }
  int32_t GetSubKey() const { return mSubKey; }
  const std::string& GetName() const { return mName; }
  ParameterKind GetKind() const { return KindOfType(mType); }
  // The member fits the type code.
  bool IsValid() const;

  // Marks what the value names ("SeparationName"); written as "Content".
  void SetContent(std::string content) { mContent = std::move(content); }
  const std::string& GetContent() const { return mContent; }

  // The member, or null when it is of another kind.
  int32_t* GetInteger() const;
  double* GetDouble() const;
  float* GetFloat() const;
  ChoiceModel* GetChoice() const;
  BasicActionPreference* GetProperty() const;

  // Used by the public-parameter list and by reading; not a user operation.
  void SetPublicState(int32_t subKey, bool on);
  const std::set<int32_t>& GetPublicSubKeys() const { return mPublic; }
  const std::map<int32_t, std::string>& GetLocalizedNames() const { return mLocalizedNames; }

private:
  using Member = std::variant<int32_t*, double*, float*, ChoiceModel*, BasicActionPreference*>;
  ActivityParameter(uint16_t type, uint32_t key, int32_t subKey, Member member, std::string name);

  uint16_t mType;
  uint32_t mKey;
  int32_t mSubKey;
  Member mMember;
  std::string mName;
  std::string mContent;
  std::set<int32_t> mPublic;
  std::map<int32_t, std::string> mLocalizedNames;
};

// The first record of `list` with `key`; null when none.
ActivityParameter* FindParameter(const ActivityParameterList& list, uint32_t key);
// The same, also inside the composed property objects of the list (depth first, a record
// before the records it composes) when `recursive` is true.
ActivityParameter* FindParameterRecursively(const ActivityParameterList& list, uint32_t key, bool recursive);

} // namespace StepKernel
