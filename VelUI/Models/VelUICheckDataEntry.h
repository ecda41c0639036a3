#pragma once
// The checker of a data entry pane: judges the pane's text keystroke by keystroke (a maximum
// length, the empty text allowed or not, and whatever a subclass checks) and keeps the texts of
// the edit in progress. The text at the start of the edit and the last text that passed the
// keystroke check are shared by all checkers, since one field is edited at a time.
#include "VelSys/Uni16String.h"

#include <cstddef>

namespace VelUI {

class VelUIPane;

class VelUICheckDataEntry {
public:
  // `dataEntry` is the host pane (not owned; may be null).
  explicit VelUICheckDataEntry(VelUIPane* dataEntry);
  virtual unsigned int GetClassID() const; // 'basi'
  virtual ~VelUICheckDataEntry();

  VelUICheckDataEntry(const VelUICheckDataEntry&) = delete;
  VelUICheckDataEntry& operator=(const VelUICheckDataEntry&) = delete;

  VelUIPane* GetDataEntry() const { return mDataEntry; }
  void SetAllowEmptyValues(bool allow) { mAllowEmptyValues = allow; }
  bool GetAllowEmptyValues() const { return mAllowEmptyValues; }
  // 0 means no limit; counted in 16-bit units.
  void SetMaxCharacters(unsigned int maximum) { mMaxCharacters = maximum; }
  unsigned int GetMaxCharacters() const { return mMaxCharacters; }
  // 0 after a text was set programmatically, 2 after an edit passed the keystroke check, 3 for
  // an allowed empty text.
  int GetState() const { return mState; }

  Uni16String GetText() const { return mBuffer; }
  // Copies at most capacity - 1 units and terminates.
  void GetText(Uni16Char* out, unsigned long capacity) const;
  // False, changing nothing, for a text beyond the maximum length; otherwise shows the text in
  // the host pane.
  bool SetText(const Uni16String& text);
  // Makes a text the accepted one through the acceptance check, leaving the shared texts of an
  // edit in progress as they were; true when the check changed the text.
  bool AcceptText(const Uni16String& text);

  // The edit cycle of the host pane: on gaining the focus, after each keystroke (true when the
  // keystroke was undone), on Escape and on acceptance.
  bool StartEditEntry();
  bool CheckEditEntry();
  bool CancelEditEntry();
  void AcceptEditEntry();

  // Makes every buffer hold more than `n` units.
  void AdjustDataBuffers(unsigned long n);

  // Size of the shared buffers, in 16-bit units; they only grow.
  static unsigned long GetDataBufferSize() { return sDataBufferSize; }

protected:
  // True when they changed the buffer's text.
  virtual bool CheckEditEntrySelf();
  virtual bool AcceptEditEntrySelf();

  Uni16String mBuffer;
  static Uni16String sSavedData;    // the text at the start of the edit
  static Uni16String sPreviousData; // the last text that passed the keystroke check
  static unsigned long sDataBufferSize;

private:
  Uni16String PaneText() const;
  void ShowInPane(const Uni16String& text);

  VelUIPane* mDataEntry;
  unsigned long mCapacity = 0;
  int mState = 2;
  bool mAllowEmptyValues = false;
  unsigned int mMaxCharacters = 0;
};

} // namespace VelUI
