#pragma once
// The line of a dialog that says why one of its fields refused the text typed into it, until the
// field is typed in again. An answer that takes the dialog's values (OK) given by the very press
// that made a field refuse its text (a click on the button, which takes the focus from the field,
// or Return in the field) would close the dialog on the value the field shows again and drop the
// typing without a word: the line stops that answer, says so, and gives the field the focus back.
// An answer given afterwards, as a press of its own, takes the value the field shows.
#include "VelUI/Controls/VelUIPaneStaticText.h"

namespace VelUI {

struct VelUIEditRefusal;

class VelUIRefusalLine : public VelUIPaneStaticText {
public:
  explicit VelUIRefusalLine(VelUIPane* parent);
  ~VelUIRefusalLine() override;

  // "Not a number: abc. The field shows its value again."
  void Refused(VelUIPane& field, const VelUIEditRefusal& refusal);
  // True when the current press made a field refuse its text: the line then says that `answer`
  // (the button's title) was stopped, and the field takes the focus again.
  bool StopsAnswer(const Uni16String& answer);
  // Empties the line: what it spoke of is gone (the refused field's row was removed).
  void Clear();

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  // The refused field while it lives, else null.
  VelUIPane* RefusedField() const;
  void Forget();
  void KeepTheFocusInTheRefusedField();

  VelUIPane* mRefusedField = nullptr; // listened to until typed in again
  Uni16String mReason;
  unsigned long mRefusedAtPress = 0;
};

} // namespace VelUI
