#pragma once
// URL values (VelSys::FileSpecURL): the model, its stored form and the convertor through which
// a path edit field reads and writes any model as a URL, with its default for URL models.
#include "VelSys/FileSpecURL.h"
#include "VelUI/Models/VelUIModel.h"

namespace VelUI {

class VelUIURLModel : public VelUIModel {
public:
  virtual VelSys::FileSpecURL GetURL() const = 0;
  // Does nothing, so that a read-only model only implements the getter.
  virtual void SetURL(const VelSys::FileSpecURL& url);
};

// Stores a copy; 'modc' only when the new URL differs.
class VelUIPersistentURLModel : public VelUIURLModel {
public:
  VelUIPersistentURLModel() = default;
  explicit VelUIPersistentURLModel(const VelSys::FileSpecURL& url) : mURL(url) {}
  VelSys::FileSpecURL GetURL() const override { return mURL; }
  void SetURL(const VelSys::FileSpecURL& url) override;

private:
  VelSys::FileSpecURL mURL;
};

class VelUIURLConvertor {
public:
  virtual ~VelUIURLConvertor() = default;
  virtual VelSys::FileSpecURL GetURL(const VelUIModel& model) const = 0;
  virtual void SetURL(VelUIModel& model, const VelSys::FileSpecURL& url) = 0;
};

// The model's own URL; the model must be a URL model.
class VelUIDefaultURLConvertor : public VelUIURLConvertor {
public:
  VelSys::FileSpecURL GetURL(const VelUIModel& model) const override;
  void SetURL(VelUIModel& model, const VelSys::FileSpecURL& url) override;
};

} // namespace VelUI
