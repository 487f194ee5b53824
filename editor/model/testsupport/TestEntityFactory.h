// The factory the tests' documents make their entities with and the test support registers its
// kinds into. The tests of the folders below fragments/ (built with
// TEVRA_MODEL_TESTS_BELOW_FRAGMENTS, see editor/model/CMakeLists.txt) have a factory of their own,
// empty until the test support registers the kinds a test uses; every other program uses the
// model's full one (StandardEntityFactory), the one the windowless host of the whole model
// (FixedViewHost) gives its documents. One program is built one way throughout.
#pragma once

#include "editor/model/core/EntityFactory.h"

#ifndef TEVRA_MODEL_TESTS_BELOW_FRAGMENTS
#include "editor/model/fragments/StandardEntityFactory.h"
#endif

namespace tevra::model::testing {

#ifdef TEVRA_MODEL_TESTS_BELOW_FRAGMENTS
inline EntityFactory& TestEntityFactory()
{
    static EntityFactory factory;
    return factory;
}
#else
inline EntityFactory& TestEntityFactory()
{
    return StandardEntityFactory();
}
#endif

} // namespace tevra::model::testing
