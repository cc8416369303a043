// The interface header stands on its own: nothing else is included before it.
#include "widgets/cactinact.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

class Switchable : public CActInact {
public:
    void setActive(bool a) override { active = a; }
    bool active = true;
};

static_assert(std::is_abstract<CActInact>::value, "setActive has no implementation");
// Deleting through a CActInact pointer doesn't compile, so whoever owns the object must destroy it
// as its concrete type.
static_assert(!std::is_destructible<CActInact>::value, "nothing deletes through the interface");
static_assert(sizeof(CActInact) == 3 * sizeof(void*), "table pointer, link and a second word");

TEST(ActInact, StartsClearedAndStoresTheLink) {
    Switchable s;
    EXPECT_EQ(s.link, 0);
    EXPECT_EQ(s.reserved, 0);
    // Calls go through the interface, and the results are read from the concrete object, which
    // shows that setActive reaches the override.
    CActInact& i = s;
    i.setLink(-7);
    EXPECT_EQ(s.link, -7);
    i.setActive(false);
    EXPECT_FALSE(s.active);
}

} // namespace
