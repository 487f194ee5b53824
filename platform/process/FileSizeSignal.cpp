// Ignoring the signal of a write past the file size limit (see FileSizeSignal.h).
#include "FileSizeSignal.h"

#include <csignal>

namespace tevra {

void IgnoreFileSizeSignal()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // Setting the disposition of this signal to "ignore" cannot fail.
    sigaction(SIGXFSZ, &ignore, nullptr);
}

} // namespace tevra
