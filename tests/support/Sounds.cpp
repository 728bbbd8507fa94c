/*
 * Builds the sound book on the first call; later calls share it.
 */
#include "tests/support/Sounds.h"

namespace sl::test {

const SoundBook& contentSounds() {
    static const SoundBook book =
        SoundBook::read(std::filesystem::path(SLIDELOCK_CONTENT_DIR) / "sounds");
    return book;
}

}  // namespace sl::test
