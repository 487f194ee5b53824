// Keys pressed through a real X server (X11Input.h) one after another, each judged by what it
// did: the tests of a window's keys (after its menus, MenuClosing.h) list them as steps.
#pragma once

#include "tools/testsupport/X11Input.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tevra::testing {

// How long a key may take to show its effect on a busy machine (a save included).
inline constexpr int kKeyEffectMs = 60000;

// A key (xdotool's names, one or more pressed in turn), what it is for, what is set up through
// the windows' own functions before it is pressed, and whether it has done it.
struct KeyStep {
    std::string keys;
    std::string does;
    std::function<void()> before;
    std::function<bool()> done;
};

// Each step's key pressed and its effect awaited; false at the first key that did nothing, which
// is reported as pressed `after` (what came before it), once `lost` has run (a picture, say).
inline bool pressEachKey(const std::vector<KeyStep>& steps, const std::string& after,
                         const std::function<void()>& lost = {})
{
    for (const KeyStep& step : steps) {
        step.before();
        if (!pressKeys(step.keys))
            return false;
        if (!QTest::qWaitFor(step.done, kKeyEffectMs)) {
            if (lost)
                lost();
            ADD_FAILURE() << step.keys << " " << after << " did nothing: it " << step.does;
            return false;
        }
    }
    return true;
}

} // namespace tevra::testing
