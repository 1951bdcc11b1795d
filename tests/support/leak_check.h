#pragma once

#include "platform/forms.h"
#include "platform/winapi.h"
#include "tests/support/settle.h"

#include <gtest/gtest.h>

namespace xtest {

// Unloads every form after the test; the regions and brushes alive must then
// be back to what they were before it.
class LeakCheckedTest : public testing::Test {
protected:
    void TearDown() override
    {
        for (forms::Form* f : forms::Forms())
            forms::Unload(*f);
        Settle(1);
        EXPECT_EQ(win32::diag::LiveRegions(), regionsBefore) << "regions leaked";
        EXPECT_EQ(win32::diag::LiveBrushes(), brushesBefore) << "brushes leaked";
    }
    int regionsBefore { win32::diag::LiveRegions() };
    int brushesBefore { win32::diag::LiveBrushes() };
};

} // namespace xtest
