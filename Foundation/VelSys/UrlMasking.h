#pragma once
// Texts that may hold URLs with a password, made fit to show or log.
#include "VelSys/Uni16String.h"

#include <string>
#include <string_view>

namespace VelSys {

// The text with the password of every URL in it ("scheme://user:password@host...") replaced by
// "***": "smb://op:***@server/jobs". A URL with a user alone, and text that is no URL, stay as
// they are.
//
// A password may hold any character unencoded (blanks, quotes, "<", ">", "@", ":", "/", line
// ends), so nothing in it tells where it ends but the last "@": after a user part of the
// characters a user name holds (none of "/", "?", "#", "@", blanks, quotes, "<" and ">") and its
// colon, the password runs to the last "@" of the text. More than the password may be hidden
// (the rest of the text up to a later "@"), never less. After any other user part (a path
// holding a colon), the URL ends at a blank, a quote, "<", ">" or the next URL, and what stands
// between its first colon and its last "@" is hidden.
std::string MaskUrlPassword(std::string_view text);

// A text the operator edited starting from MaskUrlPassword(stored), as it is to be stored: each
// password left as its mask (":***@") is the stored one again, the n-th mask of `edited` the n-th
// password of `stored`; a password typed anew is kept as typed, and a mask beyond the passwords
// `stored` holds stays as it is. The masked text itself unchanged gives `stored` back whole.
std::string KeepMaskedUrlPasswords(std::string_view edited, std::string_view stored);

// The same for the texts shown to the operator; a text without a password is returned as it is.
Uni16String MaskUrlPassword(const Uni16String& text);
Uni16String KeepMaskedUrlPasswords(const Uni16String& edited, const Uni16String& stored);

} // namespace VelSys
