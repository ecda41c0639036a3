#pragma once
// The row of standard answer buttons that ends every dialog (class identifier 'ynca'). Its
// buttons are made on first use; pressing Yes, Yes to all, No or Cancel broadcasts 'ynca' with
// the answer (BroadcastSingleParameter<ExtendedYesNoAnswers>), Apply broadcasts 'ynpa'.
#include "VelUI/Controls/VelUIYesNoLayout.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include <cstdint>
#include <functional>

namespace VelUI {

class VelUIPaneButton;
class VelUIPaneCheckBox;

enum ExtendedYesNoAnswers : uint32_t {
  kAnswerYes = 0,
  kAnswerNo = 1,
  kAnswerCancel = 2,
  kAnswerYesToAll = 3,
  kAnswerNoToAll = 4,
};

class VelUIPaneYesNo : public VelUIPaneContaining {
public:
  using ButtonType = VelUIYesNoButtonType;

  VelUIPaneYesNo(VelUIPane* parent, unsigned int id);
  ~VelUIPaneYesNo() override;

  unsigned int GetClassID() const override;

  // The first call makes the button; later calls change its title.
  void SetYesButton(const Uni16String& title);
  void SetYesToAllButton(const Uni16String& title);
  void SetNoButton(const Uni16String& title);
  void SetCancelButton(const Uni16String& title);
  void SetApplyButton(const Uni16String& title);
  // Selected, it turns Yes into Yes to all and No into No to all.
  void ShowForAllCheckBox();
  // A plain button that answers nothing; its owner listens to it.
  VelUIPaneButton* AddButton(const Uni16String& title, ButtonType type);

  VelUIPaneButton* GetYesButton() const { return mYes; }
  VelUIPaneButton* GetYesToAllButton() const { return mYesToAll; }
  VelUIPaneButton* GetNoButton() const { return mNo; }
  VelUIPaneButton* GetCancelButton() const { return mCancel; }
  VelUIPaneButton* GetApplyButton() const { return mApply; }
  VelUIPaneCheckBox* GetForAllCheckBox() const { return mForAll; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  void SetButton(VelUIPaneButton*& button, const Uni16String& title, void (VelUIYesNoLayout::*place)(VelUIPane*));
  bool ForAllSelected() const;

  VelUIPaneButton* mYes = nullptr;
  VelUIPaneButton* mYesToAll = nullptr;
  VelUIPaneButton* mNo = nullptr;
  VelUIPaneButton* mCancel = nullptr;
  VelUIPaneCheckBox* mForAll = nullptr;
  VelUIPaneButton* mApply = nullptr;
  VelUIYesNoLayout* mLayout = nullptr; // owned by the pane base
};

// What the owner of an answer row does with its messages: 'ynpa' calls `apply`, 'ynca' the
// hook of the answer it carries; a missing hook ignores its answer.
struct YesNoRowHooks {
  std::function<void()> yes, no, cancel, yesToAll, noToAll, apply;
};
void DispatchYesNoRowMessage(unsigned long message, VelSys::BroadcastParameter* parameter, const YesNoRowHooks& hooks);

} // namespace VelUI
