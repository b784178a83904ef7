/*
 * Tests that CCommandRouter hands a command to the first added target that owns it. It also checks
 * that a command reported disabled is not run, and that removing a target lets the next owner take
 * its commands.
 */
#include "app/CCommandRouter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace varnel {
namespace {

// A target that owns a set of ids, records what it carried out and reports
// a fixed enabled state.
class CTarget : public ICommandTarget {
public:
    CTarget(std::vector<int> ids, bool bEnabled) : m_ids(std::move(ids)), m_bEnabled(bEnabled) {}
    bool OnCommand(int id) override
    {
        if (!Owns(id))
            return false;
        // done records each id carried out, showing which target ran it.
        done.push_back(id);
        return true;
    }
    bool OnUpdateCommand(int id, CCmdUI& ui) override
    {
        if (!Owns(id))
            return false;
        ui.bEnabled = m_bEnabled;
        return true;
    }
    std::vector<int> done;

private:
    bool Owns(int id) const { return std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end(); }
    std::vector<int> m_ids;
    bool m_bEnabled;
};

TEST(CCommandRouter, FirstTargetThatOwnsACommandHandlesItAndDisabledCommandsAreNotRun)
{
    CTarget controller({1, 2}, true);
    CTarget frame({2, 3}, true);
    CTarget disabled({4}, false);
    CCommandRouter router;
    router.AddTarget(&controller);
    router.AddTarget(&frame);
    router.AddTarget(&disabled);

    EXPECT_TRUE(router.Route(2));
    EXPECT_TRUE(router.Route(3));
    // Only the disabled target owns 4, so Route returns false and its OnCommand never runs.
    EXPECT_FALSE(router.Route(4));
    EXPECT_FALSE(router.Route(5));
    EXPECT_EQ(controller.done, std::vector<int>({2}));
    EXPECT_EQ(frame.done, std::vector<int>({3}));
    EXPECT_TRUE(disabled.done.empty());
    EXPECT_FALSE(router.Update(5).bEnabled);

    router.RemoveTarget(&controller);
    // With the controller removed, 2 falls to the frame, which also owns it.
    EXPECT_TRUE(router.Route(2));
    EXPECT_EQ(frame.done, std::vector<int>({3, 2}));
}

} // namespace
} // namespace varnel
