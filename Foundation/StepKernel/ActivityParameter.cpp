/*
 * Ties a type code and a key to a value that lives in a member of another object. The record keeps
 * a typed pointer, so whoever writes through a getter changes the owner's value directly, and a
 * getter for another type answers null. Validity compares that pointer with the kind the type code
 * asks for. The two free functions search a list by key, one of them descending into composed
 * property objects.
 */
#include "StepKernel/ActivityParameter.h"

#include "StepKernel/BasicActionPreference.h"

namespace StepKernel {

// The public constructors all end here. Type code and pointer are stored without a check, so a
// mismatch shows only through IsValid.
ActivityParameter::ActivityParameter(uint16_t type, uint32_t key, int32_t subKey, Member member, std::string name)
  : mType(type), mKey(key), mSubKey(subKey), mMember(member), mName(std::move(name))
{
}

// The forms without a sub-key pass 0, which stands for the whole parameter.
ActivityParameter::ActivityParameter(uint16_t type, uint32_t key, int32_t* member, std::string name)
  : ActivityParameter(type, key, 0, Member(member), std::move(name))
{
}
ActivityParameter::ActivityParameter(uint16_t type, uint32_t key, double* member, std::string name)
  : ActivityParameter(type, key, 0, Member(member), std::move(name))
{
}
ActivityParameter::ActivityParameter(uint16_t type, uint32_t key, float* member, std::string name)
  : ActivityParameter(type, key, 0, Member(member), std::move(name))
{
}
ActivityParameter::ActivityParameter(uint16_t type, uint32_t key, ChoiceModel* member, std::string name)
  : ActivityParameter(type, key, 0, Member(member), std::move(name))
{
}
ActivityParameter::ActivityParameter(uint16_t type, uint32_t key, BasicActionPreference* member, std::string name)
  : ActivityParameter(type, key, 0, Member(member), std::move(name))
{
}
// Wrapping the pointer in Member selects the private constructor; with the bare pointer this
// overload would delegate to itself.
ActivityParameter::ActivityParameter(uint16_t type, uint32_t key, int32_t subKey, int32_t* member, std::string name)
  : ActivityParameter(type, key, subKey, Member(member), std::move(name))
{
}
ActivityParameter::ActivityParameter(uint16_t type, uint32_t key, int32_t subKey, double* member, std::string name)
  : ActivityParameter(type, key, subKey, Member(member), std::move(name))
{
}
ActivityParameter::ActivityParameter(uint16_t type, uint32_t key, int32_t subKey, float* member, std::string name)
  : ActivityParameter(type, key, subKey, Member(member), std::move(name))
{
}
ActivityParameter::ActivityParameter(uint16_t type, uint32_t key, int32_t subKey, ChoiceModel* member,
                                     std::string name)
  : ActivityParameter(type, key, subKey, Member(member), std::move(name))
{
}
ActivityParameter::ActivityParameter(uint16_t type, uint32_t key, int32_t subKey, BasicActionPreference* member,
                                     std::string name)
  : ActivityParameter(type, key, subKey, Member(member), std::move(name))
{
}

// Frees the record alone. The member belongs to the declaring object and has to outlive any use of
// the record's pointer.
ActivityParameter::~ActivityParameter() = default;

bool ActivityParameter::IsPublic(int32_t subKey) const
{
  return mPublic.count(subKey) != 0;
}

std::string ActivityParameter::GetLocalizedName(int32_t subKey) const
{
  const auto found = mLocalizedNames.find(subKey);
  return found == mLocalizedNames.end() ? std::string() : found->second;
}

void ActivityParameter::SetLocalizedName(const std::string& name, int32_t subKey)
{
  // Erasing instead of storing keeps empty names out of the map, so an empty answer from
  // GetLocalizedName means that none is set.
  if (name.empty())
    mLocalizedNames.erase(subKey);
  else
    mLocalizedNames[subKey] = name;
}

void ActivityParameter::SetPublicState(int32_t subKey, bool on)
{
  if (on)
    mPublic.insert(subKey);
  else
    mPublic.erase(subKey);
}

bool ActivityParameter::IsValid() const
{
  // The type code picks the getter, and the getter answers null unless the pointer has that type.
  // For example 4098 is 0x1002, whose low byte 2 gives Real: a double member passes, while an
  // int32_t member makes GetDouble null and the record invalid.
  switch (GetKind()) {
  case ParameterKind::Integer:
    return GetInteger() != nullptr;
  case ParameterKind::Real:
    return GetDouble() != nullptr;
  case ParameterKind::Float:
    return GetFloat() != nullptr;
  case ParameterKind::Choice:
    return GetChoice() != nullptr;
  case ParameterKind::Property:
    return GetProperty() != nullptr;
  default:
    return false;
  }
}

template <class T>
static T* MemberOf(const std::variant<int32_t*, double*, float*, ChoiceModel*, BasicActionPreference*>& member)
{
  // A null pointer given at construction also comes out as null, so such a record counts as
  // invalid too.
  const auto* pointer = std::get_if<T*>(&member);
  return pointer ? *pointer : nullptr;
}

int32_t* ActivityParameter::GetInteger() const
{
  return MemberOf<int32_t>(mMember);
}
double* ActivityParameter::GetDouble() const
{
  return MemberOf<double>(mMember);
}
float* ActivityParameter::GetFloat() const
{
  return MemberOf<float>(mMember);
}
ChoiceModel* ActivityParameter::GetChoice() const
{
  return MemberOf<ChoiceModel>(mMember);
}
BasicActionPreference* ActivityParameter::GetProperty() const
{
  return MemberOf<BasicActionPreference>(mMember);
}

ActivityParameter* FindParameter(const ActivityParameterList& list, uint32_t key)
{
  for (const ActivityParameter& parameter : list)
    if (parameter.GetKey() == key)
      return const_cast<ActivityParameter*>(&parameter);
  return nullptr;
}

ActivityParameter* FindParameterRecursively(const ActivityParameterList& list, uint32_t key, bool recursive)
{
  for (const ActivityParameter& parameter : list) {
    // The record's own key is tested before its composed list, and that list before the next
    // record. If the first record composes key K and the second record is K itself, the composed
    // one is found.
    if (parameter.GetKey() == key)
      return const_cast<ActivityParameter*>(&parameter);
    if (!recursive || !parameter.GetProperty())
      continue;
    if (const ActivityParameterList* composed = parameter.GetProperty()->GetParameters())
      if (ActivityParameter* found = FindParameterRecursively(*composed, key, true))
        return found;
  }
  return nullptr;
}

} // namespace StepKernel
