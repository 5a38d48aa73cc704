// The controls of the Win32 form, driven through their messages: the numeric-field rules (the
// same table as the Linux spin-edit tests), the combo box's change rules, the list's rows and
// selection.

#include "SpinEditCases.h"
#include "Win32ControlDriver.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <memory>

namespace {

using driver::Pump;
using spincases::TField;

// Each test gets a newly built and shown form and looks up five of its controls by name. The form
// owns them, so the raw pointers are valid only while Form lives.
class ControlsWin32 : public testing::Test {
protected:
    void SetUp() override {
        Form = driver::ShownForm();
        Cash = Form->Find<win32::TWin32CSpinEdit>("CSpinEdit1");
        Share = Form->Find<win32::TWin32CSpinEdit>("CSpinEdit2");
        Combo = Form->Find<win32::TWin32ComboBox>("ComboBox1");
        List = Form->Find<win32::TWin32ListView>("ListView1");
        Other = Form->Find<win32::TWin32Button>("Button2");
        // All lookups are checked together before Combo is dereferenced on the next line; a
        // failure here skips the test body.
        ASSERT_TRUE(Cash && Share && Combo && List && Other);
        Combo->OnChange = [this] { ++Changes; };
    }

    win32::TWin32CSpinEdit* Field(TField field) const {
        return field == TField::Cash ? Cash : Share;
    }

    // Focus is checked because the driver sends its messages straight to the window, where they
    // would arrive without it, while the correction on leaving needs the field to have had it. An
    // ASSERT that fails returns from this helper only.
    void Type(win32::TWin32CSpinEdit* field, const char* text) {
        driver::Type(field->WindowHandle(), text);
        ASSERT_EQ(::GetFocus(), field->WindowHandle());
        ASSERT_EQ(field->Text(), text);
    }

    // SetFocus delivers WM_KILLFOCUS before it returns; the pump then handles whatever was posted
    // in answer.
    void Leave(win32::TWin32CSpinEdit* field) {
        ::SetFocus(Other->WindowHandle());
        Pump();
        ASSERT_NE(::GetFocus(), field->WindowHandle());
    }

    // Presses an arrow of the up-down with the mouse; `hold` keeps it pressed that long.
    static void PressArrow(win32::TWin32CSpinEdit* field, bool up, DWORD hold = 0) {
        RECT arrows{};
        ::GetClientRect(field->Arrows(), &arrows);
        // The two arrows share one window, up in its top half and down in its bottom half, so the
        // point lies in the middle of the wanted half. With a height of 20, y is 5 for up and 15
        // for down.
        const LPARAM at =
            MAKELPARAM(arrows.right / 2, up ? arrows.bottom / 4 : arrows.bottom * 3 / 4);
        ::SendMessageW(field->Arrows(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        // The repeat while held is driven by timer messages, so they must be dispatched before the
        // button is released; a plain sleep would give no repeats.
        Pump(hold);
        ::SendMessageW(field->Arrows(), WM_LBUTTONUP, 0, at);
        Pump();
    }

    std::unique_ptr<win32::TWin32Form> Form;
    win32::TWin32CSpinEdit* Cash = nullptr;
    win32::TWin32CSpinEdit* Share = nullptr;
    win32::TWin32ComboBox* Combo = nullptr;
    win32::TWin32ListView* List = nullptr;
    win32::TWin32Button* Other = nullptr;
    // Counts the combo box's OnChange calls; a test that cares about one step resets it just
    // before that step.
    int Changes = 0;
};

// No bound is set here, so these are the values the form itself gives. The two maxima differ,
// which shows that each field gets its own.
TEST_F(ControlsWin32, SpinEditsStartAtZeroWithTheFormsBounds) {
    EXPECT_EQ(Cash->Text(), "0");
    EXPECT_EQ(Cash->MinValue(), 0);
    EXPECT_EQ(Cash->MaxValue(), spincases::IntMax);
    EXPECT_EQ(Share->MaxValue(), 32767);
    EXPECT_EQ(Cash->Increment(), 1);
    EXPECT_EQ(Cash->Value(), 0);
}

TEST_F(ControlsWin32, TypedTextIsReadAndCorrectedOnFocusOut) {
    for (const auto& c : spincases::TypedCases) {
        SCOPED_TRACE(testing::Message() << "typed \"" << c.Typed << "\"");
        win32::TWin32CSpinEdit* field = Field(c.Field);
        Type(field, c.Typed);
        EXPECT_EQ(field->Value(), c.Read);
        EXPECT_EQ(field->Text(), c.TextAfterRead);

        // The second typing gives Leave a text that the Value() call above has not touched. After
        // leaving, Text() is read first, so it shows the work of the focus change alone.
        Type(field, c.Typed);
        Leave(field);
        EXPECT_EQ(field->Text(), c.TextAfterLeave);
        EXPECT_EQ(field->Value(), c.ValueAfterLeave);
    }
}

TEST_F(ControlsWin32, EnterLeavesTheTypedTextAlone) {
    for (const char* typed : spincases::EnterCases) {
        SCOPED_TRACE(typed);
        Type(Share, typed);
        // The key is posted and pumped, so it passes the form's own message filter and
        // IsDialogMessageW, where a dialog gives Enter its meaning. Sending it straight to the
        // field would skip both.
        driver::Key(Share->WindowHandle(), VK_RETURN);
        EXPECT_EQ(Share->Text(), typed);
    }
}

TEST_F(ControlsWin32, SetValueClampsAndShowsPlainDecimal) {
    for (const auto& c : spincases::SetValueCases) {
        SCOPED_TRACE(c.Set);
        // The same field serves every row, so both bounds are replaced before the value is set;
        // otherwise the last row's range would decide the clamp.
        Cash->SetMinValue(c.Min);
        Cash->SetMaxValue(c.Max);
        Cash->SetValue(c.Set);
        EXPECT_EQ(Cash->Text(), c.Text);
    }
}

TEST_F(ControlsWin32, ArrowKeysStepWithinTheBounds) {
    for (const auto& c : spincases::StepCases) {
        const bool up = c.Key == spincases::TArrow::Up;
        SCOPED_TRACE(testing::Message() << c.Start << (up ? " up" : " down"));
        Cash->SetMinValue(c.Min);
        Cash->SetMaxValue(c.Max);
        Cash->SetIncrement(c.Increment);
        // Typing leaves the start text as it stands, where SetValue would clamp it before the
        // arrow key is tried.
        Type(Cash, c.Start);
        driver::Key(Cash->WindowHandle(), up ? VK_UP : VK_DOWN);
        EXPECT_EQ(Cash->Text(), c.Text);
    }
}

TEST_F(ControlsWin32, ArrowsStepAndRepeatWhileHeld) {
    Type(Share, "5");
    PressArrow(Share, true);
    EXPECT_EQ(Share->Text(), "6");
    PressArrow(Share, false);
    PressArrow(Share, false);
    EXPECT_EQ(Share->Text(), "4");

    // At the upper bound another step up must stay there and not wrap round to the lower one.
    Share->SetValue(32767);
    PressArrow(Share, true);
    EXPECT_EQ(Share->Text(), "32767");

    Share->SetValue(0);
    // Long enough to get past the control's initial delay and into its repeats. The exact count
    // depends on timers, so only more than 2 is asked, where a single step would give 1.
    PressArrow(Share, true, 900);
    EXPECT_GT(Share->Value(), 2);
}

TEST_F(ControlsWin32, ButtonCommandSeesTheCorrectedField) {
    win32::TWin32CSpinEdit* watched = nullptr;
    std::string seen;
    // The handler refers to this test's locals while the form outlives them, so the button must
    // not be clicked after the body returns. It reads Text() and not Value(), so it sees what the
    // field shows without a numeric read coming first.
    Other->OnClick = [&] { seen = watched->Text(); };
    for (const auto& c : spincases::CommandCases) {
        SCOPED_TRACE(c.Typed);
        watched = Field(c.Field);
        Type(watched, c.Typed);
        Other->Click();
        EXPECT_EQ(seen, c.Seen);
    }
}

TEST_F(ControlsWin32, ComboChangesOnAPickButNotFromCode) {
    Combo->SetItemIndex(0);
    EXPECT_EQ(Combo->ItemIndex(), 0);
    EXPECT_EQ(Combo->Text(), "四菱商事");
    // Together with the call above this makes two selections from code, neither of which may count
    // as a change.
    Combo->SetItemIndex(36);
    EXPECT_EQ(Changes, 0);

    // Back to the first entry, so that one Down key has a known result, index 1.
    Combo->SetItemIndex(0);
    // In an editable combo box the focus and the keys belong to the inner edit window, not to the
    // combo box itself.
    const HWND edit = driver::ComboEdit(Combo->WindowHandle());
    ::SetFocus(edit);
    driver::Key(edit, VK_DOWN);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Combo->ItemIndex(), 1);
    EXPECT_EQ(Combo->Text(), "住玉金属");
}

TEST_F(ControlsWin32, TypingRaisesAChangeAndTheIndexFollowsTheExactText) {
    Combo->SetItemIndex(0);
    const HWND edit = driver::ComboEdit(Combo->WindowHandle());
    ::SetFocus(edit);
    // The index follows the whole text and not a prefix: "赤紅" is entry 3, but "赤" alone matches
    // nothing and gives -1. The rows run in order on one field, each replacing the text of the row
    // before.
    const struct {
        const char* Typed;
        int Index;
    } cases[] = {
        {"赤紅", 3},      {"赤", -1},
        {"ＡＤＫ", 18},   {"ａｄｋ", -1}, // case counts, also for the full-width letters
        {"[全銘柄]", 36}, {"", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        // Reset before the Backspace, because in the empty case nothing is typed and deleting the
        // old text is the only change there is.
        Changes = 0;
        ::SendMessageW(edit, EM_SETSEL, 0, -1);
        ::SendMessageW(edit, WM_CHAR, VK_BACK, 1);
        driver::Chars(edit, c.Typed);
        // Characters arrive one at a time and each may raise its own change, so the count has a
        // lower limit only.
        EXPECT_GE(Changes, 1);
        EXPECT_EQ(Combo->ItemIndex(), c.Index);
        // The field keeps exactly what was typed, and the caret stays at its end.
        EXPECT_EQ(Combo->Text(), c.Typed);
        DWORD start = 0;
        DWORD end = 0;
        ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                       reinterpret_cast<LPARAM>(&end));
        // The edit control counts UTF-16 units, not bytes: "赤紅" is six bytes in UTF-8 but leaves
        // the caret at 2.
        EXPECT_EQ(start, win32::Widen(c.Typed).size());
        // An empty selection also rules out automatic completion, which would leave an added tail
        // selected.
        EXPECT_EQ(end, start);
    }
}

TEST_F(ControlsWin32, ListRowsCaptionsSubItemsAndSingleSelection) {
    // The first argument becomes the row's caption in column 0 and the others sub-items 1 to 3;
    // the result is the new row's index. The second row's key is "3" at index 1, so a mix-up of
    // key and position would show.
    EXPECT_EQ(List->AddRow("1", {"025年04月", "5.0%", "  100,000,000円"}), 0);
    EXPECT_EQ(List->AddRow("3", {"027年10月", "7.5%", "   25,000,000円"}), 1);
    ASSERT_EQ(List->RowCount(), 2);
    EXPECT_EQ(List->Caption(1), "3");
    EXPECT_EQ(List->SubItem(1, 1), "027年10月");
    EXPECT_EQ(List->SubItem(1, 3), "   25,000,000円");
    // One past the last sub-item: the answer is an empty string, not a failure.
    EXPECT_EQ(List->SubItem(1, 4), "");
    EXPECT_EQ(List->Selected(), -1);
    EXPECT_EQ(driver::SelCount(*List), 0);

    driver::Select(*List, 0);
    // Row 0 is not deselected first; the list itself must drop it, since it allows a single
    // selection.
    driver::Select(*List, 1);
    EXPECT_EQ(driver::SelCount(*List), 1);
    EXPECT_EQ(List->Selected(), 1);
    // Kept while the focus is elsewhere.
    ::SetFocus(Other->WindowHandle());
    Pump();
    EXPECT_EQ(List->Selected(), 1);

    List->Clear();
    EXPECT_EQ(List->RowCount(), 0);
    // Clearing takes the selection with the rows, so no stale index is left behind.
    EXPECT_EQ(List->Selected(), -1);
}

TEST_F(ControlsWin32, ADoubleClickOnARowSelectsItAndRaisesTheEvent) {
    List->AddRow("1", {"a", "b", "c"});
    List->AddRow("2", {"d", "e", "f"});
    int clicks = 0;
    // Neither a row nor the -1 of an empty selection, so a handler that never ran can be told from
    // one that found nothing selected.
    int selectedThen = -2;
    List->OnDblClick = [&] {
        ++clicks;
        selectedThen = List->Selected();
    };
    RECT row{};
    // LVM_GETITEMRECT reads the wanted part of the item from left before it overwrites the
    // rectangle with the answer.
    row.left = LVIR_BOUNDS;
    ASSERT_TRUE(
        ::SendMessageW(List->WindowHandle(), LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row)));
    // Well inside the row and halfway down it. The messages then follow the order Windows uses for
    // a double click: down, up, double click, up. The selection must already be in place when the
    // handler runs.
    const LPARAM at = MAKELPARAM(row.left + 60, (row.top + row.bottom) / 2);
    ::SendMessageW(List->WindowHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageW(List->WindowHandle(), WM_LBUTTONUP, 0, at);
    ::SendMessageW(List->WindowHandle(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    ::SendMessageW(List->WindowHandle(), WM_LBUTTONUP, 0, at);
    Pump();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(selectedThen, 1);
}

TEST_F(ControlsWin32, KeyColumnStaysHiddenAndWidthsCanBeSet) {
    const int widths[] = {0, 97, 53, 111};
    for (int column = 0; column < 4; ++column)
        List->SetColumnWidth(column, widths[column]);
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(List->ColumnWidth(column), widths[column]);
    // Dragging the key column's divider open is refused.
    NMHEADERW track{};
    // The notification is made up here and sent to the form directly. TRUE as the answer to
    // HDN_BEGINTRACK stops the drag, so column 0 must get TRUE and an ordinary column such as 2
    // FALSE.
    track.hdr.hwndFrom = ListView_GetHeader(List->WindowHandle());
    track.hdr.code = HDN_BEGINTRACKW;
    track.iItem = 0;
    EXPECT_EQ(::SendMessageW(Form->WindowHandle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&track)),
              TRUE);
    track.iItem = 2;
    EXPECT_EQ(::SendMessageW(Form->WindowHandle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&track)),
              FALSE);
}

} // namespace

namespace {

// WCAG 2's relative luminance and contrast ratio, as the guideline defines them.
double Luminance(COLORREF c) {
    // Undoes the sRGB curve for one channel, giving 0 for 0 and 1 for 255. The straight piece
    // serves channels up to 10 (10 / 255 is about 0.039) and the power curve those from 11 (about
    // 0.043).
    const auto linear = [](int channel) {
        const double v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white 1, while pure blue gives only 0.0722.
    return 0.2126 * linear(GetRValue(c)) + 0.7152 * linear(GetGValue(c)) +
           0.0722 * linear(GetBValue(c));
}

// The order of the arguments does not matter. The result runs from 1 for equal colours to 21 for
// black and white (1.05 / 0.05), and the added 0.05 keeps black from dividing by zero.
double Contrast(COLORREF a, COLORREF b) {
    const double x = Luminance(a), y = Luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// A scheme of the system's colours for one test, put back after it.
class SchemeWin32 : public testing::Test {
protected:
    // The order is a contract: the colours given to Use and those kept in Saved are matched to
    // these elements by position. A list for Use may not be longer than this one, as SetSysColors
    // reads as many elements as there are colours.
    static constexpr int Elements[] = {COLOR_BTNFACE,    COLOR_BTNTEXT,   COLOR_WINDOW,
                                       COLOR_WINDOWTEXT, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT};
    void SetUp() override {
        for (const int element : Elements)
            Saved.push_back(::GetSysColor(element));
    }
    // SetSysColors changes the whole session, not just this process, so the old colours must go
    // back. GoogleTest runs TearDown after a failed assertion in the body too.
    void TearDown() override {
        ::SetSysColors(static_cast<int>(Saved.size()), Elements, Saved.data());
        Pump();
    }
    static void Use(std::initializer_list<COLORREF> colours) {
        ::SetSysColors(static_cast<int>(colours.size()), Elements, colours.begin());
        Pump();
    }
    // The text colour the form gives a label's paint.
    static COLORREF TextOf(const win32::TWin32Form& form, const char* label) {
        // The context is given RGB(1, 2, 3) before the form is asked. If the form set no text
        // colour, that value would come back, and it is no text colour of the schemes below.
        HDC dc = ::GetDC(form.WindowHandle());
        ::SetTextColor(dc, RGB(1, 2, 3));
        ::SendMessageW(
            form.WindowHandle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
            reinterpret_cast<LPARAM>(form.Find<win32::TWin32Label>(label)->WindowHandle()));
        const COLORREF colour = ::GetTextColor(dc);
        ::ReleaseDC(form.WindowHandle(), dc);
        return colour;
    }
    std::vector<COLORREF> Saved;
};

} // namespace

TEST_F(SchemeWin32, TheFormsBlackIsTheSystemsTextAndItsBlueReadsOnEveryScheme) {
    const struct {
        const char* Scheme;
        std::initializer_list<COLORREF> Colours; // face, its text, window, its text, selection
    } schemes[] = {
        {"light",
         {RGB(240, 240, 240), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 120, 215),
          RGB(255, 255, 255)}},
        {"dark",
         {RGB(32, 32, 32), RGB(230, 230, 230), RGB(25, 25, 25), RGB(230, 230, 230), RGB(0, 90, 160),
          RGB(255, 255, 255)}},
        {"high contrast black",
         {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255), RGB(26, 235, 255),
          RGB(0, 0, 0)}},
    };
    for (const auto& s : schemes) {
        SCOPED_TRACE(s.Scheme);
        // The colours are in place before the form is built, so this covers a form that starts
        // under the scheme.
        Use(s.Colours);
        const auto form = driver::ShownForm();
        const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
        // 情報: black in the form.
        EXPECT_EQ(TextOf(*form, "Label1"), ::GetSysColor(COLOR_WINDOWTEXT));
        // The name: blue in the form, kept where it reads, else still blue but legible.
        const COLORREF name = TextOf(*form, "Label2");
        // The guideline's minimum contrast for text of normal size.
        EXPECT_GE(Contrast(name, face), 4.5);
        // Pure blue on the light face of 240 has a contrast of about 7.5, so it must be kept. On
        // the dark face of 32 it has about 1.9 and on black about 2.4, so there another colour is
        // needed whose blue is still its strongest channel.
        if (Contrast(RGB(0, 0, 255), face) >= 4.5)
            EXPECT_EQ(name, RGB(0, 0, 255));
        else
            EXPECT_GT(GetBValue(name), std::max(GetRValue(name), GetGValue(name)));
    }
}

TEST_F(SchemeWin32, TheChosenRowStaysVisibleWhileTheFocusIsElsewhere) {
    // Use is not called, so this runs under whatever colours the system has; the fixture only
    // saves them and puts them back.
    const auto form = driver::ShownForm();
    auto* list = form->Find<win32::TWin32ListView>("ListView1");
    list->AddRow("1", {"025年04月", "5.0%", "  100,000,000円"});
    list->AddRow("2", {"026年04月", "5.0%", "  100,000,000円"});
    driver::Select(*list, 0);
    // As while 借金免除 asks: the focus on a button, then on no window of the form at all.
    for (const HWND focus :
         {form->Find<win32::TWin32Button>("Button1")->WindowHandle(), static_cast<HWND>(nullptr)}) {
        ::SetFocus(focus);
        ::RedrawWindow(list->WindowHandle(), nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Pump(50);
        RECT row{};
        ListView_GetItemRect(list->WindowHandle(), 0, &row, LVIR_BOUNDS);
        RECT client{};
        ::GetClientRect(list->WindowHandle(), &client);
        // The row's most frequent colour is its background; the list's below the last row.
        HDC dc = ::GetDC(list->WindowHandle());
        // One line of pixels through the row is counted by colour, so that the glyphs it crosses
        // do not pass for the background. The range is clipped to the client area, since a row's
        // bounds can reach beyond it.
        std::map<COLORREF, int> counts;
        for (LONG x = std::max(row.left, 0L) + 1; x < std::min(row.right, client.right) - 1; ++x)
            ++counts[::GetPixel(dc, x, (row.top + row.bottom) / 2 + 1)];
        const COLORREF empty = ::GetPixel(dc, client.right / 2, client.bottom - 3);
        ::ReleaseDC(list->WindowHandle(), dc);
        // Without a single pixel max_element would return end(), which must not be dereferenced.
        ASSERT_FALSE(counts.empty());
        const COLORREF chosen =
            std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                return a.second < b.second;
            })->first;
        // A row drawn like an unselected one would have the list's own background and a contrast
        // of 1, far below the limit.
        EXPECT_GE(Contrast(chosen, empty), 3.0) << std::hex << chosen << " on " << empty;
    }
}

TEST_F(ControlsWin32, TheWheelChangesAFieldOrTheSelectorOnlyWhileItHasTheFocus) {
    Combo->SetItemIndex(0);
    Pump();
    // Reset after the pump, so that nothing still waiting from the selection above is counted
    // against the wheel.
    Changes = 0;
    const std::string combo = win32::Narrow(driver::Text(Combo->WindowHandle()));
    // The wheel message is posted, so it passes the form's message filter in the pump, which a
    // sent one would not. Its position is in screen coordinates, as GetWindowRect gives them.
    // Minus three notches are -360, whose sign survives in the 16-bit high word.
    const auto wheel = [](HWND target, int notches) {
        RECT at{};
        ::GetWindowRect(target, &at);
        ::PostMessageW(target, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA * notches),
                       MAKELPARAM((at.left + at.right) / 2, (at.top + at.bottom) / 2));
        Pump(50);
    };
    // The order matters: typing in the second field takes the focus from the first, so no target
    // of the wheel below has it.
    Type(Cash, "5000001");
    Type(Share, "7");
    // The caret in 株数; three notches over 資金 and over the selector.
    wheel(Cash->WindowHandle(), 3);
    // The arrows are a window of their own beside the field, and so is the edit inside the combo
    // box; each can get the wheel message directly and is tried separately.
    wheel(Cash->Arrows(), 3);
    wheel(Combo->WindowHandle(), -3);
    wheel(driver::ComboEdit(Combo->WindowHandle()), -3);
    EXPECT_EQ(Cash->Text(), "5000001");
    EXPECT_EQ(Share->Text(), "7");
    EXPECT_EQ(win32::Narrow(driver::Text(Combo->WindowHandle())), combo);
    EXPECT_EQ(Changes, 0);
}

TEST_F(ControlsWin32, TheKeyColumnCannotBeWidenedByAnyMeans) {
    List->AddRow("1", {"025年04月", "5.0%", "  100,000,000円"});
    const HWND list = List->WindowHandle();
    const HWND header = ListView_GetHeader(list);
    ASSERT_EQ(ListView_GetColumnWidth(list, 0), 0);
    // A double-click on the header's left edge, where the hidden column's divider is.
    ::SendMessageW(header, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(1, 5));
    ::SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(1, 5));
    Pump();
    // Ctrl and the keypad's plus autosizes every column of a report list.
    ::SetFocus(list);
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    // The high bit marks a key as held. This touches only the calling thread's keyboard state,
    // which is where a control looks for Ctrl, and it is cleared again below so that later keys
    // are not taken for Ctrl combinations.
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    ::SendMessageW(list, WM_KEYDOWN, VK_ADD, 0);
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    // And from outside, as a program fitting the columns would.
    ListView_SetColumnWidth(list, 0, LVSCW_AUTOSIZE);
    // Both calls go to the list window itself and not through List, so the width must be held by
    // the control's own message handling, for a fixed width as well as for autosizing.
    ListView_SetColumnWidth(list, 0, 40);
    Pump();
    EXPECT_EQ(ListView_GetColumnWidth(list, 0), 0);
    EXPECT_EQ(List->SubItem(0, 3), "  100,000,000円");
}

TEST_F(ControlsWin32, AFocusedButtonThatDisablesItselfHandsTheFocusToTheNextControl) {
    const HWND button = Other->WindowHandle();
    ::SetFocus(button);
    Pump();
    // Left on a disabled button, the focus would leave the form without a control that answers the
    // keyboard.
    Other->SetEnabled(false);
    Pump();
    const HWND focus = ::GetFocus();
    EXPECT_NE(focus, nullptr);
    EXPECT_NE(focus, button);
    EXPECT_TRUE(focus != nullptr && ::IsChild(Form->WindowHandle(), focus));
    // Worked out after the button is disabled, going forward in tab order from it;
    // GetNextDlgTabItem passes over disabled controls.
    EXPECT_EQ(focus, ::GetNextDlgTabItem(Form->WindowHandle(), button, FALSE));
}

namespace {

// What the list shows of its client area, pixel by pixel.
std::vector<COLORREF> ListPixels(HWND list) {
    ::RedrawWindow(list, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump(50);
    RECT client{};
    ::GetClientRect(list, &client);
    HDC dc = ::GetDC(list);
    std::vector<COLORREF> pixels;
    // Row by row from the top, so with an unchanged client size the same index in two results
    // means the same pixel.
    for (LONG y = 0; y < client.bottom; ++y)
        for (LONG x = 0; x < client.right; ++x)
            pixels.push_back(::GetPixel(dc, x, y));
    ::ReleaseDC(list, dc);
    return pixels;
}

} // namespace

// Tabbed to, the loans show that they have the focus (a focus rectangle; a dotted one draws
// every other pixel of a row's edges, so at least about a row's width of pixels changes), with no
// loan or with loans none of which is chosen; the focus chooses none.
TEST_F(ControlsWin32, TheLoansShowTheFocusWhenTabbedTo) {
    for (const int rows : {0, 3}) {
        SCOPED_TRACE(rows);
        List->Clear();
        for (int row = 0; row < rows; ++row)
            List->AddRow(std::to_string(row + 1), {"025年04月", "5.0%", "  100,000,000円"});
        const HWND list = List->WindowHandle();
        // TRUE asks for the previous tab stop, so one Tab from there should land on the list. If
        // the list were the only stop it would get itself back, which the next line excludes.
        const HWND before = ::GetNextDlgTabItem(Form->WindowHandle(), list, TRUE);
        ASSERT_NE(before, list);
        ::SetFocus(before);
        Pump();
        const std::vector<COLORREF> unfocused = ListPixels(list);

        // Posted and pumped, since it is IsDialogMessageW that turns Tab into a move of the focus.
        driver::Key(before, VK_TAB);
        ASSERT_EQ(::GetFocus(), list);
        const std::vector<COLORREF> focused = ListPixels(list);
        // The comparison below uses one index for both, so the sizes must match first.
        ASSERT_EQ(focused.size(), unfocused.size());
        std::size_t changed = 0;
        for (std::size_t i = 0; i < focused.size(); ++i)
            changed += focused[i] != unfocused[i] ? 1 : 0;
        RECT client{};
        ::GetClientRect(list, &client);
        // With a client width of 300 at least 150 pixels must differ. A dotted line that wide
        // changes about 150, and a rectangle has two such edges, so there is some slack.
        EXPECT_GE(changed, static_cast<std::size_t>(client.right) / 2);
        // Having the focus is not a choice: arriving by Tab must leave every loan unselected.
        EXPECT_EQ(List->Selected(), -1);
        EXPECT_EQ(driver::SelCount(*List), 0);
    }
}
