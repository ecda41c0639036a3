#pragma once
// Texts that may hold URLs with a password, made fit to show or log.
#include "VelSys/Uni16String.h"

#include <string>
#include <string_view>

namespace VelSys {

// The text with the password of a URL in it ("scheme://user:password@host...") replaced by "***":
// "smb://op:***@server/jobs". A URL with a user alone, and text that is no URL, stay as they are.
//
// A user name and a password may hold any character unencoded (blanks, quotes, "@", ":", "/",
// line ends, letters beyond ASCII), so nothing tells where they end but the last "@": a URL's
// user information runs from its "scheme://" to the last "@" of the text, and everything after
// its first colon is hidden. More than the password may be hidden (a user name's second part,
// the rest of the text up to a later "@"), never less: the first colon after the first "://" to
// the last "@" is hidden.
//
// This is what every text shown to a person or written to a log passes on its way out (the
// toolkit's labels, titles, tooltips, list cells, standard error, the key log): a caller need not
// mask what it makes.
std::string MaskUrlPassword(std::string_view text);

// A text the operator edited starting from MaskUrlPassword(stored), as it is to be stored: each
// password left as its mask (":***@") is the stored one again; a password typed anew is kept as
// typed, and a mask with no password stored behind it stays as it is. The masked text itself
// unchanged gives `stored` back whole.
std::string KeepMaskedUrlPasswords(std::string_view edited, std::string_view stored);

// Whether one value (a folder, a file, a text an operator typed into one field) is or holds a URL
// with a password, however the password is written: what the fields whose text an action list
// stores refuse.
bool HoldsUrlPassword(std::string_view value);
bool HoldsUrlPassword(const Uni16String& value);

// The same for the texts shown to the operator; a text without a password is returned as it is.
Uni16String MaskUrlPassword(const Uni16String& text);
Uni16String KeepMaskedUrlPasswords(const Uni16String& edited, const Uni16String& stored);

} // namespace VelSys
