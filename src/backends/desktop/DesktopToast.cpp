/*
 * Stores and counts each message before passing it to any presenter set.
 */
#include "backends/desktop/DesktopToast.h"

namespace slicefall {

void DesktopToast::Show(const std::string& message) {
    _lastMessage = message;
    ++_shownCount;
    if (_presenter) {
        _presenter(message);
    }
}

}  // namespace slicefall
