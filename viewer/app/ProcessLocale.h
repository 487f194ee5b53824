// Creating the Qt application object sets the process locale from the
// environment, and with it the decimal separator of the C library's number
// formatting (a comma under a Russian locale). The viewer writes numbers
// with '.' only: right after the application object exists it sets the
// numeric part back.
#pragma once

namespace viewer {

void ResetNumericLocale();

} // namespace viewer
