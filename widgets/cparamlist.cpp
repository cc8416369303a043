/*
 * Appends numbered names and reads them back by zero-based position; equal ids are kept as
 * separate items.
 */
#include "widgets/cparamlist.h"

#include <cstddef>

void CParamList::add(int64_t id, const char* name) {
    currentId = id;
    // A std::string must not be built from null, so null becomes an empty name.
    currentName = name ? name : "";
    items.push_back(Item{id, currentName});
}

int64_t CParamList::getId(int64_t i) const {
    if (i < 0 || i >= getCount()) return -1;
    return items[static_cast<std::size_t>(i)].id;
}

const char* CParamList::getName(int64_t i) const {
    if (i < 0 || i >= getCount()) return nullptr;
    return items[static_cast<std::size_t>(i)].name.c_str();
}
