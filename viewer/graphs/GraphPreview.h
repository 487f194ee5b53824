// The shared print preview (gui/preview, viewer's build) behind a graph
// window's "Предварительный просмотр".
#pragma once

#include "GraphForm.h"

namespace viewer {

GraphPagePreview& SharedGraphPreview();

} // namespace viewer
