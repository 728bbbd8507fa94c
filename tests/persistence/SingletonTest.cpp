#include "persistence/Singleton.h"

#include <gtest/gtest.h>

#include "tests/support/Play.h"

namespace {

struct Probe : Singleton<Probe> {};

// The first active loaded one is the instance until it goes; then the next one found.
TEST(Singleton, FirstActiveComponentOfItsTypeUntilItGoes) {
    sl::test::Play play;
    EXPECT_EQ(Probe::instance(), nullptr);
    auto& hidden = play.engine().world().createObject("hidden");
    hidden.setActive(false);
    hidden.addComponent<Probe>();
    Probe& first = play.engine().world().createObject("first").addComponent<Probe>();
    Probe& second = play.engine().world().createObject("second").addComponent<Probe>();
    EXPECT_EQ(Probe::instance(), &first);
    play.engine().world().destroy(first.gameObject());
    play.frames(1);
    EXPECT_EQ(Probe::instance(), &second);
}

}  // namespace
