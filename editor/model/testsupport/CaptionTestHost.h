// The windowless host of the tests of texts/ and the kinds above it that stand below the tools:
// the test factory, the model's text captions and no tools.
#pragma once

#include "editor/model/testsupport/WindowlessTestHost.h"
#include "editor/model/texts/CaptionCreation.h"

namespace tevra::model::testing {

class CaptionTestHost : public WindowlessTestHost {
public:
    CaptionTestHost(int32_t width, int32_t height) : WindowlessTestHost(width, height, &StandardCaptionMaker()) {}
};

} // namespace tevra::model::testing
