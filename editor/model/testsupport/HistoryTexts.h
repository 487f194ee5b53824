// The scheme of the tests of the texts' history records: the text test kinds registered for the
// test and the counting polylines back after it, over a document with its history.
#pragma once

#include "editor/model/testsupport/HistoryTestSupport.h"
#include "editor/model/testsupport/TextTestSupport.h"

#include <gtest/gtest.h>

namespace tevra::model::testing {

class HistoryTexts : public ::testing::Test {
protected:
    HistoryTexts() { registerTextTestEntities(); }
    ~HistoryTexts() override { registerTestEntities(); }
    HistoryScheme s;
};

} // namespace tevra::model::testing
