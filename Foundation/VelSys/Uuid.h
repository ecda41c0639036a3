#pragma once
#include <string>

namespace VelSys {

// A new random (version 4) UUID as lower-case text of 36 characters, 8-4-4-4-12 hexadecimal
// digits joined by hyphens.
std::string CreateRandomUuidString();

} // namespace VelSys
