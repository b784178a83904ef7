#include <gtest/gtest.h>

#include <set>

#include "resources/CDialogTemplates.h"

using namespace varnel;

// Every control of every template lies inside its dialog, every id that
// code looks up is unique, and every spin has an edit to attach to.
TEST(CDialogTemplatesTest, ControlsFitTheirDialogAndIdsAreUnique)
{
    ASSERT_FALSE(CDialogTemplates::All().empty());
    for (const auto& t : CDialogTemplates::All()) {
        SCOPED_TRACE(t.nId);
        EXPECT_EQ(CDialogTemplates::Find(t.nId), &t);
        std::set<int> ids;
        for (size_t i = 0; i < t.aControls.size(); ++i) {
            const auto& c = t.aControls[i];
            SCOPED_TRACE(c.strText + " id " + std::to_string(c.nId));
            // A combo box's height includes its dropped-down list.
            int visibleHeight = c.kind == EControlKind::Combo ? 12 : c.cy;
            EXPECT_GE(c.x, 0);
            EXPECT_GE(c.y, 0);
            EXPECT_LE(c.x + c.cx, t.cx);
            EXPECT_LE(c.y + visibleHeight, t.cy);
            if (c.nId != kStaticId) {
                EXPECT_TRUE(ids.insert(c.nId).second);
            }
            if (c.kind == EControlKind::Spin) {
                EXPECT_TRUE(i > 0 && t.aControls[i - 1].kind == EControlKind::Edit);
            }
        }
    }
    EXPECT_EQ(CDialogTemplates::Find(4711), nullptr);
}
