/*
 * Drops references to a shared object and deletes it with the last.
 */
#include "platform/gui/cbaseobject.h"

namespace VSTGUI {

const char* const kMessageValueChanged = "kMessageValueChanged";

void CBaseObject::forget() {
    // fetch_sub returns the count before the drop, so 1 means none remain.
    if (nbReference.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

} // namespace VSTGUI
