#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes. Paths are UTF-8.

#include <optional>
#include <string>

namespace orvo::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  // The path of `name` inside the folder.
  std::string File(const std::string& name) const;
  void Write(const std::string& name, const std::string& bytes) const;
  // The file's bytes, nullopt when it does not exist.
  std::optional<std::string> Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace orvo::testing
