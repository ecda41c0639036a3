#pragma once
// The layout of a row of answer buttons. It forwards everything to its half, which the platform
// may supply (SetImpMaker); the toolkit's own half arranges the row as every platform here
// does: the added buttons at the left, free room, then the for-all check box, No, Yes to all,
// Apply, Cancel and Yes.
#include "VelUI/Models/VelUILayout.h"
#include <cstdint>
#include <functional>
#include <memory>

namespace VelUI {

class VelUIBoxLayout;
class VelUIGridLayout;
class VelUIPane;

// What an added button is; every type is placed alike.
enum VelUIYesNoButtonType : int32_t { kYesNoButtonPlain = 0, kYesNoButtonHelp = 1 };

class VelUIYesNoLayoutImp {
public:
  virtual ~VelUIYesNoLayoutImp();
  virtual void SetGeometry(int x, int y, unsigned int width, unsigned int height) = 0;
  virtual void GetStandardSize(unsigned int& width, unsigned int& height) const = 0;
  virtual void SetYesButton(VelUIPane* button) = 0;
  virtual void SetYesToAllButton(VelUIPane* button) = 0;
  virtual void SetNoButton(VelUIPane* button) = 0;
  virtual void SetCancelButton(VelUIPane* button) = 0;
  virtual void SetApplyButton(VelUIPane* button) = 0;
  virtual void SetForAllCheckBox(VelUIPane* checkBox) = 0;
  virtual void AddButton(VelUIPane* button, VelUIYesNoButtonType type) = 0;
};

// A horizontal box (border 2, spacing 24): a box of the added buttons (spacing 12), an empty
// area that takes the free width, and a grid of six columns (spacing 12).
class VelUIStandardYesNoLayoutImp : public VelUIYesNoLayoutImp {
public:
  VelUIStandardYesNoLayoutImp();
  ~VelUIStandardYesNoLayoutImp() override;

  void SetGeometry(int x, int y, unsigned int width, unsigned int height) override;
  void GetStandardSize(unsigned int& width, unsigned int& height) const override;
  void SetYesButton(VelUIPane* button) override { Place(kYesColumn, button); }
  void SetYesToAllButton(VelUIPane* button) override { Place(kYesToAllColumn, button); }
  void SetNoButton(VelUIPane* button) override { Place(kNoColumn, button); }
  void SetCancelButton(VelUIPane* button) override { Place(kCancelColumn, button); }
  void SetApplyButton(VelUIPane* button) override { Place(kApplyColumn, button); }
  void SetForAllCheckBox(VelUIPane* checkBox) override { Place(kForAllColumn, checkBox); }
  void AddButton(VelUIPane* button, VelUIYesNoButtonType type) override;

private:
  enum Column : unsigned int {
    kForAllColumn = 0,
    kNoColumn = 1,
    kYesToAllColumn = 2,
    kApplyColumn = 3,
    kCancelColumn = 4,
    kYesColumn = 5,
  };
  void Place(Column column, VelUIPane* pane);

  std::unique_ptr<VelUIBoxLayout> mRow;
  VelUIBoxLayout* mAdded = nullptr; // owned by mRow
  VelUIGridLayout* mGrid = nullptr; // owned by mRow
};

class VelUIYesNoLayout : public VelUILayout {
public:
  using ImpMaker = std::function<std::unique_ptr<VelUIYesNoLayoutImp>()>;

  // The half from the installed maker, else the toolkit's own.
  VelUIYesNoLayout();
  ~VelUIYesNoLayout() override;
  static void SetImpMaker(ImpMaker maker);

  void SetYesButton(VelUIPane* button) { mImp->SetYesButton(button); }
  void SetYesToAllButton(VelUIPane* button) { mImp->SetYesToAllButton(button); }
  void SetNoButton(VelUIPane* button) { mImp->SetNoButton(button); }
  void SetCancelButton(VelUIPane* button) { mImp->SetCancelButton(button); }
  void SetApplyButton(VelUIPane* button) { mImp->SetApplyButton(button); }
  void SetForAllCheckBox(VelUIPane* checkBox) { mImp->SetForAllCheckBox(checkBox); }
  void AddButton(VelUIPane* button, VelUIYesNoButtonType type) { mImp->AddButton(button, type); }
  VelUIYesNoLayoutImp* GetImp() const { return mImp.get(); }

  void SetGeometry(int x, int y, unsigned int width, unsigned int height) override;
  void GetStandardSize(unsigned int& width, unsigned int& height) const override;

private:
  std::unique_ptr<VelUIYesNoLayoutImp> mImp;
};

} // namespace VelUI
