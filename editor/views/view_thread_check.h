// Debug check that a view's value setters run on the thread that built the view (the user-interface
// thread: the editor queues values from other threads and applies them in its idle).
#pragma once

#include <cassert>
#include <thread>

class CViewThreadCheck {
public:
    CViewThreadCheck() : owner(std::this_thread::get_id()) {}
    // A copy belongs to the thread that makes it.
    CViewThreadCheck(const CViewThreadCheck&) : owner(std::this_thread::get_id()) {}
    CViewThreadCheck& operator=(const CViewThreadCheck&) = delete;

    bool onOwnerThread() const { return std::this_thread::get_id() == owner; }

private:
    std::thread::id owner;
};

#define BONGROVE_ASSERT_VIEW_THREAD(check) assert((check).onOwnerThread())
