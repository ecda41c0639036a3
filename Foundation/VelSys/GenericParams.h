#pragma once
// A small bag of values under four-character keys, for owners that keep data of their own on
// an object they hand around (a hot rectangle's divider index). One value per key: setting a
// key replaces whatever it held.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace VelSys {

class GenericParams {
public:
  bool IsEmpty() const { return mValues.empty(); }
  bool HasKey(uint32_t key) const { return mValues.count(key) != 0; }
  void Remove(uint32_t key) { mValues.erase(key); }
  void Clear() { mValues.clear(); }

  void SetInt32(uint32_t key, int32_t value) { mValues[key] = value; }
  // The default when the key is missing or holds another kind.
  int32_t GetInt32(uint32_t key, int32_t defaultValue = 0) const { return Get<int32_t>(key, defaultValue); }
  void SetDouble(uint32_t key, double value) { mValues[key] = value; }
  double GetDouble(uint32_t key, double defaultValue = 0.0) const { return Get<double>(key, defaultValue); }
  void SetBool(uint32_t key, bool value) { mValues[key] = value; }
  bool GetBool(uint32_t key, bool defaultValue = false) const { return Get<bool>(key, defaultValue); }
  void SetString(uint32_t key, const std::string& value) { mValues[key] = value; }
  std::string GetString(uint32_t key, const std::string& defaultValue = std::string()) const
  {
    return Get<std::string>(key, defaultValue);
  }

private:
  template <class T>
  T Get(uint32_t key, const T& defaultValue) const
  {
    const auto found = mValues.find(key);
    if (found == mValues.end())
      return defaultValue;
    const T* value = std::get_if<T>(&found->second);
    return value ? *value : defaultValue;
  }

  std::map<uint32_t, std::variant<int32_t, double, bool, std::string>> mValues;
};

} // namespace VelSys
