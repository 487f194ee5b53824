// Shows the hourglass cursor of a document's window while a long pass runs and brings the
// previous cursor back when the pass ends, also when it fails.
#pragma once

#include "editor/model/document/DocumentHost.h"

namespace tevra::model {

class WaitCursor {
public:
    explicit WaitCursor(DocumentHost& host) : host_(host), previous_(host.cursor())
    {
        host_.setCursor(CursorShape::Wait);
    }
    ~WaitCursor() { host_.setCursor(previous_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    DocumentHost& host_;
    CursorShape previous_;
};

} // namespace tevra::model
