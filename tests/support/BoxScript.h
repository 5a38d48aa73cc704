#pragma once
// Records every message box and answers it from a script. A scripted answer may carry an action
// that runs while the box "waits", which is how tests do things inside that wait.

#include "MessageBox.h"

#include <deque>
#include <functional>
#include <vector>

class TBoxScript {
public:
    TBoxScript();
    ~TBoxScript();
    TBoxScript(const TBoxScript&) = delete;
    TBoxScript& operator=(const TBoxScript&) = delete;

    // Queues the answer to the next box; `during` runs first, as if the user acted meanwhile.
    TBoxScript& Answer(int answer, std::function<void()> during = {});
    TBoxScript& Ok() { return Answer(IDOK); }
    TBoxScript& Cancel() { return Answer(IDCANCEL); }

    // Boxes nobody scripted are answered OK.
    std::vector<TMessageBoxCall> Calls;
    std::size_t Pending() const { return Script.size(); }

private:
    struct TStep {
        int Result;
        std::function<void()> During;
    };
    std::deque<TStep> Script;
};
