#pragma once
// Texts that may hold URLs with a password, made fit to show or log.
#include "VelSys/Uni16String.h"

#include <string>
#include <string_view>

namespace VelSys {

// One value (a stored folder, a parameter's name, a text typed into one field) with the password
// of the URL in it ("scheme://user:password@host...") replaced by "***": "smb://op:***@server/jobs".
// A URL with a user alone, and text that is no URL, stay as they are.
//
// A user name and a password may hold any character unencoded (blanks, quotes, "@", ":", "/",
// "://", line ends, letters beyond ASCII), so within one value nothing tells where they end but
// its last "@": the password runs from the first colon after the value's first "://" to its last
// "@". More than the password may be hidden (a user name's part after a colon), never less. This
// is how a value is masked as it enters a message, before the words around it.
std::string MaskUrlPasswordInValue(std::string_view value);

// The same for a text made of several values and words (a message, an alert's lines, standard
// error): each URL is masked where it stands, line by line. A password runs from the URL's first
// colon to the last "@" before the end of its line or the next URL ("scheme://"), so nothing of the
// lines and values around it is hidden; a text without a password is returned as it is.
//
// This is what every text shown to a person or written to a log passes on its way out (the
// toolkit's labels, titles, tooltips, list cells, standard error, the key log), a net behind the
// values masked as they entered the text: a password holding a line end or "://" is hidden whole
// only by MaskUrlPasswordInValue.
std::string MaskUrlPassword(std::string_view text);

// A text the operator edited starting from MaskUrlPasswordInValue(stored), as it is to be stored:
// each password left as its mask (":***@") is the stored one again; a password typed anew is kept
// as typed, and a mask with no password stored behind it stays as it is. The masked text itself
// unchanged gives `stored` back whole.
std::string KeepMaskedUrlPasswords(std::string_view edited, std::string_view stored);

// Whether one value (a folder, a file, a text an operator typed into one field) is or holds a URL
// with a password, however the password is written: what MaskUrlPasswordInValue hides, and what
// the fields whose text an action list stores refuse.
bool HoldsUrlPassword(std::string_view value);
bool HoldsUrlPassword(const Uni16String& value);

// The same for the texts shown to the operator; a text without a password is returned as it is.
Uni16String MaskUrlPasswordInValue(const Uni16String& value);
Uni16String MaskUrlPassword(const Uni16String& text);
Uni16String KeepMaskedUrlPasswords(const Uni16String& edited, const Uni16String& stored);

} // namespace VelSys
