#pragma once
// A 32-bit set of flags of one enumeration, so that flags of different kinds do not mix.
#include <cstdint>

namespace VelSys::Core {

template <class E>
class Flags {
public:
  constexpr Flags() = default;
  constexpr Flags(E flag) : mBits(static_cast<uint32_t>(flag)) {}
  // Every bit of `bits`, also those the enumeration does not name.
  constexpr explicit Flags(uint32_t bits) : mBits(bits) {}

  constexpr uint32_t GetValue() const { return mBits; }
  constexpr bool IsEmpty() const { return mBits == 0; }
  // True when every bit of `flag` is set.
  constexpr bool Test(E flag) const
  {
    return (mBits & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
  }
  constexpr void Set(E flag) { mBits |= static_cast<uint32_t>(flag); }
  constexpr void Clear(E flag) { mBits &= ~static_cast<uint32_t>(flag); }

  constexpr Flags operator|(Flags other) const { return Flags(mBits | other.mBits); }
  constexpr Flags operator&(Flags other) const { return Flags(mBits & other.mBits); }
  constexpr Flags operator~() const { return Flags(~mBits); }
  constexpr Flags& operator|=(Flags other)
  {
    mBits |= other.mBits;
    return *this;
  }
  constexpr Flags& operator&=(Flags other)
  {
    mBits &= other.mBits;
    return *this;
  }
  constexpr bool operator==(const Flags&) const = default;

private:
  uint32_t mBits = 0;
};

} // namespace VelSys::Core
