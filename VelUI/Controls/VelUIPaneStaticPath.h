#pragma once
// Panes that show a file or folder reference. VelUIPaneStaticPath ('spat') shows a URL as its
// full path (format 1) or as its name with the full path as tooltip (format 0), taken from a
// value the caller sets or from a model through a locator; it broadcasts 'pval' when the caller
// changes its path. VelUIPaneExtendedStaticPath also takes one existing file (path type 0) or
// folder (type 1) dropped on it and reports it with 'fild' (a BroadcastSingleParameter holding
// the FileSpecURL); its owner decides what to do with it.
#include "VelUI/Controls/VelUIPaneStaticTextImp.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelSys/FileSpecURL.h"
#include "VelSys/FourCharCode.h"
#include <cstdint>
#include <memory>

namespace VelUI {

class VelUIDataObject;
class VelUIModel;
class VelUIModelFormatter;
class VelUIModelLocator;
class VelUIPaneStaticText;

inline constexpr unsigned long kFileDroppedMessage = VelSys::FourCC("fild");

class VelUIPaneStaticPath : public VelUIPaneContaining {
public:
  // 0 the name (full path as tooltip), 1 the full path; other values leave text and tooltip.
  enum Format : uint32_t { kFormatName = 0, kFormatFullPath = 1 };
  // 0 a file, 1 a folder; other values are kept, but nothing is browsed or dropped for them.
  enum Type : uint32_t { kTypeFile = 0, kTypeFolder = 1 };

  VelUIPaneStaticPath(VelUIPane* parent, unsigned int id);
  ~VelUIPaneStaticPath() override;

  unsigned int GetClassID() const override;

  // Both keep a different path, update and broadcast 'pval'.
  void SetPath(const VelSys::FileSpec& path);
  void SetPath(const VelSys::FileSpecURL& path);
  VelSys::FileSpec GetPathAsFileSpec() const;
  VelSys::FileSpecURL GetPathAsFileSpecURL() const { return mPath; }
  void SetPathFormat(Format format);
  Format GetPathFormat() const { return mFormat; }
  // A new type empties a path that is not empty ('pval').
  void SetPathType(Type type);
  Type GetPathType() const { return mType; }
  void SetPathSelectable(bool selectable);
  bool IsPathSelectable() const;
  void SetPrototypeText(const Uni16String& text);

  // The model is not owned; a model that dies is forgotten.
  void SetModel(VelUIModel* model);
  VelUIModel* GetModel() const { return mModel; }
  // Both take ownership (null allowed) and update; the one held changes nothing.
  void SetLocator(VelUIModelLocator* locator);
  void SetFormatter(VelUIModelFormatter* formatter);
  // The path from the model (through the locator) into the text and tooltip.
  void Update();

  VelUIPaneStaticText* GetStaticText() const { return mText; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

  // The path shown for a reference: the decoded URL text; a local file's without "file://".
  static Uni16String GetFullPathFromURL(const VelSys::FileSpecURL& url);

private:
  VelSys::FileSpecURL mPath;
  Format mFormat = kFormatFullPath;
  Type mType = kTypeFile;
  VelUIPaneStaticText* mText = nullptr;
  VelUIModel* mModel = nullptr;
  std::unique_ptr<VelUIModelLocator> mLocator;
  std::unique_ptr<VelUIModelFormatter> mFormatter;
};

class VelUIPaneExtendedStaticPath : public VelUIPaneStaticPath {
public:
  VelUIPaneExtendedStaticPath(VelUIPane* parent, unsigned int id) : VelUIPaneStaticPath(parent, id) {}
  ~VelUIPaneExtendedStaticPath() override;

  // Exactly one valid, existing reference of the path type's kind (a folder for type 1, a file
  // otherwise) in the "text/uri-list" format.
  bool CanAcceptDrop(const VelUIDataObject& data) const;

protected:
  bool DragEnterSelf(VelUIDragParameter& parameter) override;
  bool DragHoverSelf(VelUIDragParameter& parameter) override;
  bool DropSelf(VelUIDropParameter& parameter) override;

private:
  bool TakeDrag(VelUIDragParameter& parameter) const;
  // The one dropped reference, or an invalid one.
  VelSys::FileSpecURL DroppedReference(const VelUIDataObject& data) const;
};

} // namespace VelUI
