#pragma once
// The scenes of the build in build order, read from content/build.json:
// {"scenes": ["Main", "ak47", ...]}. Index 0 is the scene the game opens.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sl {

class BuildList {
  public:
    static BuildList read(const std::filesystem::path& contentDir);
    const std::vector<std::string>& scenes() const { return scenes_; }
    int indexOf(std::string_view name) const;  // -1 when not in the build
    std::string nameAt(int index) const;       // empty when out of range

  private:
    std::vector<std::string> scenes_;
};

}  // namespace sl
