// The windowless host of the tests below the folders whose parts the full windowless host
// (FixedViewHost) gives: its documents make their entities with the test factory, make no
// captions unless a caption maker is handed to it, and have no tools.
#pragma once

#include "editor/model/document/WindowlessHost.h"
#include "editor/model/testsupport/TestEntityFactory.h"

namespace tevra::model::testing {

class WindowlessTestHost : public WindowlessHost {
public:
    WindowlessTestHost(int32_t width, int32_t height, CaptionMaker* captions = nullptr)
        : WindowlessHost(width, height, TestEntityFactory(), captions)
    {}
};

} // namespace tevra::model::testing
