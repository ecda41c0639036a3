#pragma once
// Texts that may hold URLs with a password, made fit to show or log.
#include <string>
#include <string_view>

namespace VelSys {

// The text with the password of every URL in it ("scheme://user:password@host...") replaced by
// "***": "smb://op:***@server/jobs". A URL with a user alone, and text that is no URL, stay as
// they are.
std::string MaskUrlPassword(std::string_view text);

} // namespace VelSys
