// Any bytes as the preference file: the store either loads it or moves it aside untouched
// (nothing a user might recover is lost), and then writes a change that loads back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/Preferences.h"
#include "fuzz/StoreChecks.h"

namespace {

const std::filesystem::path& Folder() {
    // Runs once per process, so every input reuses the same folder and the same two file names.
    static const std::filesystem::path folder = [] {
        sl::Log::setQuiet(true);
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                         ? "/dev/shm"
                                         : std::filesystem::temp_directory_path();
        std::string name = (base / "slidelock-fuzz-prefs-XXXXXX").string();
        if (!::mkdtemp(name.data())) std::abort();
        return std::filesystem::path(name);
    }();
    return folder;
}

std::string ReadAll(const std::filesystem::path& file) {
    // Binary mode keeps the bytes exact for the comparison with the input; a file that cannot be
    // opened reads as empty.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = Folder() / "preferences.json";
    const std::filesystem::path aside = Folder() / "preferences.json.corrupt";
    // A copy left by an earlier input would look like one made for this input. Removing a file
    // that is not there is no error.
    std::filesystem::remove(aside);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before Preferences opens the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    {
        // The block ends this capture and this store before the file is loaded again, so the
        // second load is judged on its own errors.
        sl::LogCapture log;
        sl::Preferences prefs(file);
        const bool movedAside = std::filesystem::exists(aside);
        // Both directions are checked: a move needs a logged error, and an error needs a move.
        Require(movedAside == !log.errors().empty(), "moved aside without saying so, or not");
        if (movedAside) Require(ReadAll(aside) == bytes, "the copy kept aside differs");
        Require(prefs.setInt("fuzz check", 7), "a set on a loaded store failed");
        // Written out explicitly, so the result can be checked before the second store reads it.
        Require(prefs.flush(), "the rewrite failed");
    }
    sl::LogCapture log;
    sl::Preferences again(file);
    Require(log.errors().empty(), "the store's own file does not load");
    Require(again.getInt("fuzz check") == 7, "the change did not load back");
    return 0;
}
