#pragma once
// Mouse cursors by identifier. 1 to 17 are the standard shapes (1 arrow, 2 copy arrow, 3 alias
// arrow, 4 contextual-menu arrow, 5 I-beam, 6 cross-hair, 7 plus, 8 closed hand, 9 open hand,
// 10 pointing hand, 11 spinning, 12 resize left-right, 13 resize up-down, 14 zoom in, 15 zoom
// out, 16 poof, 17 not allowed); 18 and up are image cursors a program registers with a table.
// 0 means no cursor. Each cursor is a platform half cached by VelUICursorManager. Main thread.
#include "VelSys/Geometry.h"
#include <map>
#include <string>
#include <memory>

namespace VelUI {

class VelUIDrawingImage;

// One image cursor of a program's table; a table ends with an entry whose name is null.
struct VelUICursorTableInfo {
  const char* name;
  const char* prefix;
  int hotSpotH;
  int hotSpotV;
};

// The platform half of one cursor.
class VelUICursorImp {
public:
  VelUICursorImp() = default;
  VelUICursorImp(const VelUICursorImp&) = delete;
  VelUICursorImp& operator=(const VelUICursorImp&) = delete;
  virtual ~VelUICursorImp();

  // The image resource `name` of `prefix` (resource naming rules) with the hot spot in pixels.
  virtual void SetImage(const char* name, const char* prefix, const VelSys::TemplatePoint<int>& hotSpot) = 0;
  // One of the standard shapes.
  virtual void SetShape(unsigned int shape) = 0;

  // Makes the cursor the platform's current one.
  static void SetCursor(VelUICursorImp& cursor) { cursor.MakeCurrentSelf(); }

protected:
  virtual void MakeCurrentSelf() = 0;
};

// The half of a factory without a platform: keeps what it is told and shows nothing.
class VelUICursorImpStandIn : public VelUICursorImp {
public:
  void SetImage(const char* name, const char* prefix, const VelSys::TemplatePoint<int>& hotSpot) override;
  void SetShape(unsigned int shape) override { mShape = shape; }

  unsigned int GetShape() const { return mShape; }
  const std::string& GetImageName() const { return mImageName; }
  const std::string& GetImagePrefix() const { return mImagePrefix; }
  VelSys::TemplatePoint<int> GetHotSpot() const { return mHotSpot; }
  // How often it was made current.
  int GetApplyCount() const { return mApplyCount; }

protected:
  void MakeCurrentSelf() override { ++mApplyCount; }

private:
  unsigned int mShape = 0;
  std::string mImageName;
  std::string mImagePrefix;
  VelSys::TemplatePoint<int> mHotSpot;
  int mApplyCount = 0;
};

// A new half from the registered implementation factory.
std::unique_ptr<VelUICursorImp> CreateCursorImp();

// The process-wide cache of cursor halves by identifier; it owns them.
class VelUICursorManager {
public:
  static VelUICursorManager* Instance();

  VelUICursorManager() = default;
  VelUICursorManager(const VelUICursorManager&) = delete;
  VelUICursorManager& operator=(const VelUICursorManager&) = delete;

  // Takes the half under `id`; when `id` is in use the stored half stays and `cursor` is
  // deleted (the caller gave it away).
  void CacheCursor(VelUICursorImp* cursor, unsigned int id);
  VelUICursorImp* GetCursor(unsigned int id) const;

private:
  std::map<unsigned int, std::unique_ptr<VelUICursorImp>> mCursors;
};

class VelUICursor {
public:
  virtual ~VelUICursor() = default;

  // The standard shapes the first time; then each table entry whose image exists and is not
  // registered yet gets the next identifier from 18 on. May be called any number of times.
  static void InitCursors(const VelUICursorTableInfo* table);
  // The identifier of the image cursor of that resource; 1 (the arrow) when none.
  static unsigned int GetCursorIDFromResource(const char* name, const char* prefix);
  // False, changing nothing, for 0 or an identifier without a cursor; otherwise the cursor
  // becomes current and shows. The standard shapes are made on first use.
  static bool SetCursor(unsigned int id);
  // Shows the current cursor again, when there is one.
  static void RefreshCursor();
  // 0 while none was set.
  static unsigned int GetCurrentCursorID();
};

} // namespace VelUI
