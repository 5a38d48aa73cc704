#pragma once
// The editable drop-down list's rule for typed text: its index becomes the first entry whose text
// is exactly the typed text (case and width count), else -1. No toolkit, so every back end and
// the web page's module follow the one rule.

#include <utility>

template <class TItemAt, class TText>
int ExactEntry(int count, TItemAt itemAt, const TText& typed) {
    for (int i = 0; i < count; ++i)
        if (itemAt(i) == typed)
            return i;
    return -1;
}
