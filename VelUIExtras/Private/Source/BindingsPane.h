#pragma once
// Editing the file-to-application bindings: the list and item models, the column formatters and
// comparators, the pane with its list and Add and Remove buttons, and the dialog that edits one
// binding. Main thread only.
#include "FileToApplicationBinding.h"
#include "VelUI/Controls/VelUIYesNoWindow.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Models/VelUIListModel.h"
#include "VelUI/Models/VelUIModel.h"
#include "VelUI/Models/VelUIModelComparator.h"
#include "VelUI/Models/VelUIModelFormatter.h"
#include <memory>
#include <vector>

namespace VelUI {

class VelUIPaneImagePushButton;
class VelUIPaneListView;
class VelUIPaneStaticText;

namespace FileToApplicationBinding {

class PropertiesToApplicationModel : public VelUIModel {
public:
  PropertiesToApplicationModel() = default;
  explicit PropertiesToApplicationModel(const PropertiesToApplication& binding) : mBinding(binding) {}
  PropertiesToApplication& GetPropertiesToApplication() { return mBinding; }
  const PropertiesToApplication& GetPropertiesToApplication() const { return mBinding; }

private:
  PropertiesToApplication mBinding;
};

// Over the caller's vector, changed in place. The item models it hands out stay its own and
// live until the rows change again.
class PropertiesToApplicationListModel : public VelUIListModel {
public:
  explicit PropertiesToApplicationListModel(std::vector<PropertiesToApplication>& bindings) : mBindings(bindings) {}

  int GetNumberOfItems() const override { return static_cast<int>(mBindings.size()); }
  // A model holding a copy of binding i; null outside the rows.
  VelUIModel* GetItem(int index) const override;
  void SetItem(int index, const PropertiesToApplicationModel& model);
  void AppendItem(const PropertiesToApplicationModel& model);
  void RemoveItem(int index);

private:
  std::vector<PropertiesToApplication>& mBindings;
  mutable std::vector<std::unique_ptr<PropertiesToApplicationModel>> mHandedOut;
};

class PropertiesToApplication_FileExtensionFormatter : public VelUIModelFormatter {
public:
  Uni16String GetString(const VelUIModel& model) const override;
};
class PropertiesToApplication_MimeFormatter : public VelUIModelFormatter {
public:
  Uni16String GetString(const VelUIModel& model) const override;
};
class PropertiesToApplication_ApplicationFormatter : public VelUIModelFormatter {
public:
  Uni16String GetString(const VelUIModel& model) const override;
};
class PropertiesToApplication_FileExtensionComperator : public VelUIModelComparator {
public:
  bool Less(const VelUIModel& a, const VelUIModel& b) override;
};
class PropertiesToApplication_MimeComperator : public VelUIModelComparator {
public:
  bool Less(const VelUIModel& a, const VelUIModel& b) override;
};
class PropertiesToApplication_ApplicationComperator : public VelUIModelComparator {
public:
  bool Less(const VelUIModel& a, const VelUIModel& b) override;
};

// The file name of the binding's application without its extension.
Uni16String GetApplicationDisplayName(const PropertiesToApplication& binding);

// The dialog that edits one binding (not owned): a sample file gives the extension and the MIME
// type, a file browser the application.
class PropertiesToApplicationWindow : public VelUIYesNoWindow {
public:
  PropertiesToApplicationWindow(unsigned int keyword, PropertiesToApplicationModel* edited);

  // What a chosen sample file and a chosen application do (the browsers' close handling).
  void SetSampleFile(const VelSys::FileSpec& file);
  void SetApplicationFile(const VelSys::FileSpec& application);
  bool IsMimeTypeKnown() const { return mMimeKnown; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  void YesSelf() override;
  void OnModalizerClosedSelf(VelUIModalizerObject* modal) override;

private:
  void UpdateYesButton();

  PropertiesToApplicationModel* mEdited;
  VelUIPaneStaticText* mExtension = nullptr;
  VelUIPaneStaticText* mMimeType = nullptr;
  VelUIPaneStaticText* mApplicationText = nullptr;
  VelUIPaneImagePushButton* mSampleButton = nullptr;
  VelUIPaneImagePushButton* mApplicationButton = nullptr;
  VelSys::FileSpec mApplication;
  std::string mMime;
  bool mMimeKnown = false;
};

class BindingsPane : public VelUIPaneContaining {
public:
  BindingsPane(VelUIPane* parent, const unsigned int& identifier, std::vector<PropertiesToApplication>& bindings);
  ~BindingsPane() override;

  void ShowPropertiesToApplicationWindow(unsigned int keyword);
  void AddPropertiesToApplicationModel(PropertiesToApplicationWindow& window);
  void EditPropertiesToApplicationModel(PropertiesToApplicationWindow& window);
  void ReplacePropertiesToApplicationModel(VelUIYesNoWindow& window);
  // The first row other than the edited one with the same extension and MIME type; -1 when none.
  int FindDuplicatePropertiesToApplicationModel(const PropertiesToApplicationModel& model) const;
  void ShowPropertiesToApplicationExistsAlert();
  void CleanEditedPropertiesToApplicationModel();
  void ReplaceExistingModel(int index, const PropertiesToApplicationModel& model);

  // Starts editing: a new empty binding (Add) or a copy of a row (double click).
  void BeginAdd();
  void BeginEdit(int row);

  PropertiesToApplicationModel* GetEditedModel() const { return mEdited.get(); }
  int GetEditedIndex() const { return mEditedIndex; }
  int GetDuplicateIndex() const { return mDuplicateIndex; }
  VelUIPaneListView* GetListView() const { return mListView; }
  VelUIPaneImagePushButton* GetAddButton() const { return mAddButton; }
  VelUIPaneImagePushButton* GetRemoveButton() const { return mRemoveButton; }
  PropertiesToApplicationListModel& GetListModel() const { return *mListModel; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  void DoCloseModalWindowSelf(VelUIModalizerObject* modal) override;

private:
  std::unique_ptr<PropertiesToApplicationListModel> mListModel;
  VelUIPaneListView* mListView = nullptr;
  VelUIPaneImagePushButton* mAddButton = nullptr;
  VelUIPaneImagePushButton* mRemoveButton = nullptr;
  std::unique_ptr<PropertiesToApplicationModel> mEdited;
  int mEditedIndex = -1;
  int mDuplicateIndex = -1;
};

} // namespace FileToApplicationBinding
} // namespace VelUI
