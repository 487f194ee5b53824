// The silent abort of the scheme model; it lives with the helpers so that the table code, which
// the model builds on, raises the same exception.
#pragma once

#include "editor/model/helpers/SilentAbort.h"
