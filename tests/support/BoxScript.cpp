#include "BoxScript.h"

TBoxScript::TBoxScript() {
    SetMessageBoxHook([this](const TMessageBoxCall& call) {
        Calls.push_back(call);
        if (Script.empty())
            return IDOK;
        TStep step = std::move(Script.front());
        Script.pop_front();
        if (step.During)
            step.During();
        return step.Result;
    });
}

TBoxScript::~TBoxScript() {
    SetMessageBoxHook({});
}

TBoxScript& TBoxScript::Answer(int answer, std::function<void()> during) {
    Script.push_back({answer, std::move(during)});
    return *this;
}
