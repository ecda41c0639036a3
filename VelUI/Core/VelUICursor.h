#pragma once
// The current mouse cursor, by identifier (1 the arrow). Its shapes, image cursors and the
// platform half arrive with the cursors themselves; this form only keeps the current one.

namespace VelUI {

struct VelUICursorTableInfo;

class VelUICursor {
public:
  // Makes the standard cursors and those of the table (null: none); may be called again.
  static void InitCursors(const VelUICursorTableInfo* table);
  // 0 changes nothing and answers false; otherwise the cursor becomes current.
  static bool SetCursor(unsigned int id);
  // Applies the current cursor again.
  static void RefreshCursor();
  // 0 while none was set.
  static unsigned int GetCurrentCursorID();
};

} // namespace VelUI
