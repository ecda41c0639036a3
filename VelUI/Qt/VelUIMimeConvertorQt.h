#pragma once
// Converts the toolkit's MIME data to Qt's data formats and back. Each convertor knows some
// MIME types and the Qt formats ("flavours") they travel as; the manager holds them in the order
// in which the clipboard and drags try them: text, files, then the registered custom types.
#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

class QMimeData;

namespace VelUI {

class VelUIDataObject;

using MimeBytes = std::vector<unsigned char>;

class VelUIMimeConvertorQt {
public:
  virtual ~VelUIMimeConvertorQt();
  // Whether this convertor can make the flavour from what `data` holds.
  virtual bool CanConvertFromMime(const QString& flavour, const VelUIDataObject& data) const = 0;
  // The bytes of the flavour; `out` stays as it was when there are none.
  virtual void ConvertFromMime(const QString& flavour, const VelUIDataObject& data, MimeBytes& out) const = 0;
  // Whether data of the flavour can become MIME data of the type.
  virtual bool CanConvertToMime(const std::string& mimeType, const QString& flavour) const = 0;
  // The MIME data bytes made from the flavour's bytes; `out` stays as it was when it cannot.
  virtual void ConvertToMime(const std::string& mimeType, const MimeBytes& in, const QString& flavour,
                             MimeBytes& out) const = 0;
  // The flavours to write for the type; none when this convertor does not carry it.
  virtual QStringList FlavorsForMime(const std::string& mimeType) const = 0;
  // The MIME type a flavour stands for, or the empty string.
  virtual std::string MimeForFlavor(const QString& flavour) const = 0;
};

// Text: the toolkit's 16-bit text as Qt's UTF-8 "text/plain".
class VelUIStringMimeConvertorQt : public VelUIMimeConvertorQt {
public:
  bool CanConvertFromMime(const QString& flavour, const VelUIDataObject& data) const override;
  void ConvertFromMime(const QString& flavour, const VelUIDataObject& data, MimeBytes& out) const override;
  bool CanConvertToMime(const std::string& mimeType, const QString& flavour) const override;
  void ConvertToMime(const std::string& mimeType, const MimeBytes& in, const QString& flavour,
                     MimeBytes& out) const override;
  QStringList FlavorsForMime(const std::string& mimeType) const override;
  std::string MimeForFlavor(const QString& flavour) const override;
};

// Files: the toolkit's URI list as "text/uri-list".
class VelUIFileSpecMimeConvertorQt : public VelUIMimeConvertorQt {
public:
  bool CanConvertFromMime(const QString& flavour, const VelUIDataObject& data) const override;
  // The toolkit's bytes unchanged when they hold at least one valid URL.
  void ConvertFromMime(const QString& flavour, const VelUIDataObject& data, MimeBytes& out) const override;
  bool CanConvertToMime(const std::string& mimeType, const QString& flavour) const override;
  // Appends the URLs of the list (comments and blank lines skipped, carriage returns dropped),
  // one per line without a final line feed; a line feed first when `out` holds some already.
  void ConvertToMime(const std::string& mimeType, const MimeBytes& in, const QString& flavour,
                     MimeBytes& out) const override;
  QStringList FlavorsForMime(const std::string& mimeType) const override;
  std::string MimeForFlavor(const QString& flavour) const override;
};

// The registered custom types, each as a Qt format of the same name, bytes unchanged.
class VelUICustomMimeConvertorQt : public VelUIMimeConvertorQt {
public:
  // Carries the type from now on; a type carried already is kept once.
  void RegisterMimeType(const std::string& mimeType);
  bool IsRegistered(const std::string& mimeType) const;

  bool CanConvertFromMime(const QString& flavour, const VelUIDataObject& data) const override;
  void ConvertFromMime(const QString& flavour, const VelUIDataObject& data, MimeBytes& out) const override;
  bool CanConvertToMime(const std::string& mimeType, const QString& flavour) const override;
  void ConvertToMime(const std::string& mimeType, const MimeBytes& in, const QString& flavour,
                     MimeBytes& out) const override;
  QStringList FlavorsForMime(const std::string& mimeType) const override;
  std::string MimeForFlavor(const QString& flavour) const override;

private:
  // Takes up the toolkit's registered types (VelUI::GetMimeTypes) it does not carry yet.
  void Synchronize() const;
  mutable std::vector<std::string> mTypes;
  mutable std::size_t mSynchronized = 0;
};

class VelUIMimeConvertorManagerQt {
public:
  static VelUIMimeConvertorManagerQt& Instance();
  // Appends; null is ignored.
  void AddConvertor(std::unique_ptr<VelUIMimeConvertorQt> convertor);
  const std::vector<std::unique_ptr<VelUIMimeConvertorQt>>& GetConvertors() const { return mConvertors; }
  // Text, files and custom types, once per process.
  void InstallStandardConvertors();
  // The first custom convertor, or null.
  VelUICustomMimeConvertorQt* GetCustomConvertor() const;

private:
  std::vector<std::unique_ptr<VelUIMimeConvertorQt>> mConvertors;
  bool mStandardInstalled = false;
};

// Qt's data for every format of `data`: every flavour of every convertor, in order.
void WriteMimeData(const VelUIDataObject& data, QMimeData& out);
// The toolkit's data found in Qt's data, each type as the bytes the convertors made: for each
// flavour present and each convertor, a type not read yet.
std::unique_ptr<VelUIDataObject> ReadMimeData(const QMimeData& in);

} // namespace VelUI
