// CParamList: a plain list of numbered names.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

class CParamList {
public:
    struct Item {
        int64_t id;
        std::string name;
    };
    virtual ~CParamList() = default;

    // Makes them current and appends a copy.
    void add(int64_t id, const char* name);
    int64_t getId(int64_t i) const;
    // Null outside the list; valid while the list lives.
    const char* getName(int64_t i) const;
    int64_t getCount() const { return static_cast<int64_t>(items.size()); }
    int64_t getCurrentId() const { return currentId; }
    const char* getCurrentName() const { return currentName.c_str(); }

protected:
    int64_t currentId = -1;
    std::string currentName;
    std::deque<Item> items; // names stay put while items are added
};
