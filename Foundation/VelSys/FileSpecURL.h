#pragma once
// A URL: a local file ("file:///path"), a server folder ("smb://server/share/path") or, when
// made leniently, a plain path or name.
//
// The password of a URL is kept apart: no text form of the URL (GetFullPath, GetURLString,
// GetDisplayText, the conversion to a character pointer) ever contains it; only GetPassword
// answers it.
#include "VelSys/FileSpec.h"
#include <string>
#include <vector>

namespace VelSys {

class FileSpecURL : public FileSpecBase {
public:
  FileSpecURL() = default;                             // empty: not valid
  // Parses URL text (UTF-8 or 16-bit). Percent escapes are decoded; raw spaces and non-ASCII
  // characters are accepted and escaped again in the text forms. Without `lenient` a text
  // needs a scheme; with it a text without one is a local path when it starts with '/' and
  // otherwise a relative reference of its own (any non-empty text, "PS default fonts").
  // Malformed text gives an invalid URL.
  explicit FileSpecURL(const std::string& utf8Text, bool lenient = false);
  explicit FileSpecURL(const char* utf8Text, bool lenient = false);
  explicit FileSpecURL(const Uni16String& text, bool lenient = false);
  explicit FileSpecURL(const Uni16Char* text, bool lenient = false);
  explicit FileSpecURL(const FileSpec& spec);

  bool IsValid() const override { return mValid; }
  void MakeInvalid();

  // A "file" URL of the file spec's path, ending in '/' when it is an existing folder.
  // False (and invalid) for an invalid spec.
  bool ConvertFromFileSpec(const FileSpec& spec);
  // The local file or folder the URL names: "file" URLs on this machine, and "smb" URLs whose
  // share is mounted here (a cifs mount or a desktop session's gvfs mount). `mountIfNeeded`
  // is accepted for callers' sake; this port never mounts a share itself. False, with `spec`
  // unchanged, when the URL names nothing local.
  bool ConvertToFileSpec(FileSpec& spec, bool mountIfNeeded = false) const;

  // The URL as text, percent-encoded, without the password; "" when invalid.
  const std::string& GetURLString() const { return mText; }
  std::string GetFullPath() const { return mText; }
  explicit operator const char*() const { return mText.c_str(); }
  // For people: decoded, without the password.
  Uni16String GetDisplayText() const;

  std::string GetProtocol() const { return mProtocol; }  // lower case; "" for a plain reference
  bool SetProtocol(const std::string& scheme);          // false for a text that is not a scheme
  bool SetProtocol(const Uni16String& scheme);
  Uni16String GetNodeName() const;                       // the server; "" for local files
  Uni16String GetUserName() const;
  void SetUserName(const Uni16String& user);
  Uni16String GetPassword() const;
  void SetPassword(const Uni16String& password);
  std::string GetPort() const { return mPort; }

  // Path parts after the server, decoded. A trailing '/' counts as an empty last part, so
  // "smb://server/" has one (empty) part and "smb://server/share/dir/" has three.
  int GetNumberOfPathParts() const { return static_cast<int>(mParts.size()); }
  Uni16String GetPathPart(int index) const;            // "" outside the range
  std::string GetPathPartUTF8(int index) const;
  bool IsFolderURL() const { return !mParts.empty() && mParts.back().empty(); }

  // The last non-empty path part; for a folder URL that is the folder's name.
  Uni16String GetName() const override;
  Uni16String GetFolderName() const { return GetName(); }
  // Replaces the last path part (an empty name turns the URL into its folder's).
  void SetName(const Uni16String& name);
  // To the folder that holds the last non-empty part, as a folder URL; false at the root.
  bool ToParent();
  // Appends a part; a folder child ends with '/'.
  bool ToChild(const Uni16String& name, bool isFolder);

  bool operator==(const FileSpecURL& other) const;
  bool operator!=(const FileSpecURL& other) const { return !(*this == other); }
  bool operator<(const FileSpecURL& other) const;

  // Percent-encoding of one path part: every byte but the unreserved characters and
  // "!$&'()*+,;=:@" becomes %XX. Decoding answers false for a broken escape, an escaped NUL
  // or text that is not UTF-8.
  static std::string EncodePathPart(const std::string& utf8);
  static bool Decode(const std::string& text, std::string& utf8);
  static Uni16String DecodeToUni16(const std::string& text);  // "" when it does not decode

private:
  void Parse(std::string text, bool lenient);
  void Rebuild();

  bool mValid = false;
  bool mHasAuthority = false;                          // "scheme://..." rather than "scheme:path"
  bool mAbsolute = false;                              // the path starts with '/'
  std::string mProtocol;
  std::string mUser;                                   // decoded UTF-8, as are the next three
  std::string mPassword;
  std::string mNode;
  std::string mPort;
  std::vector<std::string> mParts;
  std::string mSuffix;                                 // "?query#fragment", kept as it came
  std::string mText;
};

} // namespace VelSys
