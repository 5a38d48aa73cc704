// The message box and the open dialog on Win32: the test seams, real MessageBoxW boxes ended by
// the form's close, the dialog's filter, and the save name's CP932.

#include "Win32Dialogs.h"
#include "TestFiles.h"
#include "Win32ControlDriver.h"
#include "Win32Text.h"

#include <commdlg.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using driver::DialogTitled;
using driver::Meanwhile;
using driver::Pump;

// Ends every dialog window of this thread, so a test that failed to find its dialog still ends.
void CancelEveryDialog() {
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND wnd, LPARAM) -> BOOL {
            // Class names longer than the buffer are cut to 15 characters, which cannot turn them
            // into the six-character name compared below.
            wchar_t name[16] = {};
            ::GetClassNameW(wnd, name, 16);
            // "#32770" is the system's window class for dialogs, message boxes and common dialogs
            // alike, so the search needs no title. The cancel is posted, so no dialog handles it
            // in the middle of the enumeration.
            if (std::wstring(name) == L"#32770")
                ::PostMessageW(wnd, WM_COMMAND, IDCANCEL, 0);
            // TRUE keeps the enumeration going, so nested dialogs are reached as well.
            return TRUE;
        },
        0);
}

// ShowMessageBox blocks until its box ends, so the look at the box is scheduled beforehand and
// stores what it saw in locals. The checks read them after the call has returned.
TEST(MessageBoxWin32, ARealBoxShowsWideTextsWithoutOwnerAndEndsAsCancelWhenClosed) {
    for (const unsigned style : {16U, 48U, 33U, 64U}) {
        SCOPED_TRACE(style);
        HWND seen = nullptr;
        std::wstring text;
        bool ownerless = false;
        int waiting = 0;
        Meanwhile([&] {
            seen = DialogTitled(L"カザミドリ３");
            if (seen != nullptr) {
                ownerless = ::GetWindow(seen, GW_OWNER) == nullptr;
                text = driver::Text(::GetDlgItem(seen, 0xFFFF));
            }
            // Counted before the close, while the box still waits, hence 1 here and 0 once
            // ShowMessageBox has returned.
            waiting = win32::WaitingMessageBoxes();
            win32::CloseAllMessageBoxes();
        });
        EXPECT_EQ(
            win32::ShowMessageBox("ファイルのオープンに失敗しました。", "カザミドリ３", style),
            IDCANCEL);
        // Without a box the remaining checks would compare mere initial values, so the test stops
        // here.
        ASSERT_NE(seen, nullptr);
        EXPECT_TRUE(ownerless);
        EXPECT_EQ(text, L"ファイルのオープンに失敗しました。");
        EXPECT_EQ(waiting, 1);
        EXPECT_EQ(win32::WaitingMessageBoxes(), 0);
        EXPECT_FALSE(::IsWindow(seen));
    }
}

// Gives the child's outer rectangle in the parent's client coordinates. The null source window
// stands for the screen, and the RECT is converted as two points, its top left and bottom right
// corners.
RECT PlaceIn(HWND parent, HWND child) {
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Everything is measured while the box is open, since its windows and font are gone once
// ShowMessageBox returns.
TEST(MessageBoxWin32, TheTextIsDrawnByItsFaceAndFitsTheBoxUnderANonJapaneseLocale) {
    // The tests run in the C locale, whose dialog face has no Japanese glyphs.
    const std::wstring text = L"資金を 2100000000 × 10 円に書き換えます。よろしいですか？";
    // The starting value is not empty, so a box that was never found fails the check for no
    // missing glyphs.
    std::wstring missing = L"(no box)";
    RECT place{}, client{}, need{}, button{};
    Meanwhile([&] {
        const HWND box = DialogTitled(L"カザミドリ３");
        const HWND textWnd = box != nullptr ? ::GetDlgItem(box, 0xFFFF) : nullptr;
        if (textWnd != nullptr) {
            missing = driver::MissingGlyphs(textWnd, text);
            place = PlaceIn(box, textWnd);
            ::GetClientRect(box, &client);
            button = PlaceIn(box, ::GetDlgItem(box, IDOK));
            HDC dc = ::GetDC(textWnd);
            // A fresh device context holds the system's default font. The control's own font has
            // to be selected, or the measured size would belong to other glyphs.
            const HGDIOBJ old = ::SelectObject(
                dc, reinterpret_cast<HFONT>(::SendMessageW(textWnd, WM_GETFONT, 0, 0)));
            // DT_CALCRECT draws nothing: with word breaks it keeps this width and grows the bottom
            // to the height of the wrapped lines. The right edge grows only when a piece that
            // cannot be broken is wider than the control, which is what the width check below
            // catches.
            need = {0, 0, place.right - place.left, 0};
            ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &need,
                        DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
            ::SelectObject(dc, old);
            ::ReleaseDC(textWnd, dc);
        }
        win32::CloseAllMessageBoxes();
    });
    win32::ShowMessageBox(win32::Narrow(text), "カザミドリ３", 33);
    EXPECT_EQ(missing, L"");
    // The whole text within its control, the control within the box, the buttons below it.
    EXPECT_LE(need.right, place.right - place.left);
    EXPECT_LE(need.bottom, place.bottom - place.top);
    EXPECT_GE(place.left, 0);
    EXPECT_LE(place.right, client.right);
    EXPECT_GE(button.top, place.bottom);
    EXPECT_LE(button.bottom, client.bottom);
    EXPECT_LE(button.right, client.right);
}

TEST(MessageBoxWin32, EveryCharacterOfTheTextShowsAndOkFollowsIt) {
    driver::ExpectEveryCharacterShowsAndOkFollowsTheText();
}

// The second box is opened from a callback running inside the first box's wait, so the calls are
// nested. The inner call must return before the outer one can, and both results are set when the
// checks run.
TEST(MessageBoxWin32, ClosingTheFormEndsEveryWaitingBoxAsCancel) {
    const auto form = driver::ShownForm();
    int closes = 0;
    form->OnClose = [&closes] { ++closes; };
    int inner = 0;
    // While the first box waits the window is usable: a second command asks as well, and the
    // window is closed while both wait.
    Meanwhile([&] {
        // Scheduled before the second box blocks, so the close comes while two boxes wait.
        Meanwhile([&] { form->Close(); });
        inner = win32::ShowMessageBox("株式を購入しますか？", "カザミドリ３", 33);
    });
    const int outer = win32::ShowMessageBox("資金を書き換えますか？", "カザミドリ３", 33);
    EXPECT_EQ(inner, IDCANCEL);
    EXPECT_EQ(outer, IDCANCEL);
    // One close is reported, however many boxes it had to end.
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(form->Closed());
    EXPECT_EQ(win32::WaitingMessageBoxes(), 0);
    Pump();
}

TEST(OpenDialogWin32, ScriptAnswersWithoutShowing) {
    TOpenDialog dialog;
    dialog.FileName = "C:\\before\\AV1.DAT";
    // Scripted answers queue up and are used in the order given: the first Execute takes the name,
    // the second the cancel.
    TOpenDialog::SetNextFileName("C:\\ゲーム\\USR\\AV2.DAT");
    TOpenDialog::SetNextCancel();
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, "C:\\ゲーム\\USR\\AV2.DAT");
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, "C:\\ゲーム\\USR\\AV2.DAT");
    // This cancel must be dropped by ClearScript. If it stayed in the queue, the next Execute
    // would return false instead of giving "x".
    TOpenDialog::SetNextCancel();
    TOpenDialog::ClearScript();
    TOpenDialog::SetNextFileName("x");
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, "x");
}

TEST(OpenDialogWin32, AFailureIsNamedByItsCodeAndLeavesTheFileNameAlone) {
    // The codes as CommDlgExtendedError gives them.
    const struct {
        unsigned long Code;
        // The expected text is the code's name with its hexadecimal value in capitals and without
        // leading zeros, so 0x000C reads 0xC. A code without a known name, such as 0x4242, is
        // given as the number alone.
        const char* Failure;
    } cases[] = {
        {0x3003, "FNERR_BUFFERTOOSMALL (0x3003)"},  {0x3002, "FNERR_INVALIDFILENAME (0x3002)"},
        {0x3001, "FNERR_SUBCLASSFAILURE (0x3001)"}, {0xFFFF, "CDERR_DIALOGFAILURE (0xFFFF)"},
        {0x0001, "CDERR_STRUCTSIZE (0x1)"},         {0x0002, "CDERR_INITIALIZATION (0x2)"},
        {0x0004, "CDERR_NOHINSTANCE (0x4)"},        {0x0009, "CDERR_MEMALLOCFAILURE (0x9)"},
        {0x000C, "CDERR_REGISTERMSGFAIL (0xC)"},    {0x4242, "0x4242"},
    };
    TOpenDialog dialog;
    dialog.FileName = "C:\\USR\\AV1.DAT";
    // One dialog object serves all the cases, so a failure left over from the case before would
    // show up as a wrong text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Failure);
        TOpenDialog::SetNextFailure(c.Code);
        EXPECT_FALSE(dialog.Execute());
        EXPECT_EQ(dialog.Failure, c.Failure);
        EXPECT_EQ(dialog.FileName, "C:\\USR\\AV1.DAT");
    }
    // The next answer forgets the failure.
    TOpenDialog::SetNextCancel();
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Failure, "");
}

TEST(OpenDialogWin32, FilterBecomesZeroSeparatedPairs) {
    using namespace std::string_literals;
    // The s suffix keeps the zeros inside the expected text; a plain wide literal would be
    // compared only up to its first zero. Each part ends with a zero, and one more ends the list.
    EXPECT_EQ(win32::FilterForDialog("セーブ|AV?.DAT|すべて (*.*)|*.*"),
              L"セーブ\0AV?.DAT\0すべて (*.*)\0*.*\0\0"s);
    // A last name without a pattern is dropped, so the list still consists of whole pairs.
    EXPECT_EQ(win32::FilterForDialog("a|b|odd"), L"a\0b\0\0"s);
    EXPECT_EQ(win32::FilterForDialog(""), L""s);
}

TEST(OpenDialogWin32, RealDialogStartsInTheFolderAndAcceptsAMissingName) {
    wchar_t temp[MAX_PATH] = {};
    ASSERT_GT(::GetTempPathW(MAX_PATH, temp), 0U);
    // GetTempPathW returns a path ending in a backslash, so the name is appended directly.
    const std::wstring folder = std::wstring(temp) + L"kz3 データ";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    TOpenDialog dialog;
    dialog.Title = "データ選択";
    dialog.Filter = "カザミドリ３　セーブデータ|AV?.DAT|すべてのファイル (*.*)|*.*";
    dialog.InitialDir = win32::Narrow(folder);

    std::vector<std::wstring> filters;
    bool found = false;
    bool stuck = false;
    std::wstring shownName = L"(none)";
    int looks = 0;
    // The callback is held in a named std::function so that it can schedule itself again.
    std::function<void()> look = [&] {
        const HWND box = DialogTitled(L"データ選択");
        if (box == nullptr && !found) {
            // Not made yet; after 10 s the dialog is given up, and cancelled so the test ends.
            if (++looks < 100)
                Meanwhile(look);
            else
                CancelEveryDialog();
            return;
        }
        if (box == nullptr)
            return;
        if (found) {
            // Still open after the name was confirmed: refused. Cancelled, so the test ends.
            stuck = true;
            CancelEveryDialog();
            return;
        }
        // Separates the two visits: the first reads and fills in the dialog, a later one finds it
        // closed or still open.
        found = true;
        const HWND types = ::GetDlgItem(box, 0x470); // the file-type list
        for (LRESULT i = 0, n = ::SendMessageW(types, CB_GETCOUNT, 0, 0); i < n; ++i) {
            wchar_t item[128] = {};
            ::SendMessageW(types, CB_GETLBTEXT, static_cast<WPARAM>(i),
                           reinterpret_cast<LPARAM>(item));
            filters.emplace_back(item);
        }
        // The name box: the edit of a combo box (cmb13), or an edit (edt1) in the older layout.
        HWND name = ::GetDlgItem(box, 0x47C);
        if (const HWND inner = driver::ComboEdit(name); inner != nullptr)
            name = inner;
        if (name == nullptr)
            name = ::GetDlgItem(box, 0x480);
        // Read before the test writes its own name, since this must be what the dialog offered.
        shownName = driver::Text(name);
        ::SetWindowTextW(name, L"AV9.DAT");
        ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        Meanwhile(look, 2000);
    };
    Meanwhile(look);
    const bool confirmed = dialog.Execute();
    ASSERT_TRUE(found);
    EXPECT_FALSE(stuck);
    EXPECT_TRUE(confirmed);
    // The folder is where it starts, not a name offered.
    EXPECT_EQ(shownName, L"");
    EXPECT_EQ(dialog.FileName, win32::Narrow(folder + L"\\AV9.DAT"));
    // The type list shows the first half of each filter pair; the patterns do not appear in it.
    EXPECT_EQ(filters, (std::vector<std::wstring>{L"カザミドリ３　セーブデータ",
                                                  L"すべてのファイル (*.*)"}));
    ::RemoveDirectoryW(folder.c_str());
}

// The folder a shown dialog is in, as it tells it.
std::wstring FolderShownBy(HWND box) {
    wchar_t folder[MAX_PATH] = {};
    ::SendMessageW(box, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
    return folder;
}

TEST(OpenDialogWin32, WithoutAFileItStartsInTheStartingFolderEveryTimeWhereverTheLastOneWent) {
    const TTempDir start;
    const TTempDir elsewhere;
    TOpenDialog dialog;
    dialog.Title = "データ選択";
    dialog.InitialDir = start.Path().string();
    // The first round leaves the dialog in the other folder and cancels. The second must start in
    // InitialDir again, not where the first one ended.
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        std::wstring startedIn = L"(no dialog)";
        std::wstring movedTo = L"(not moved)";
        int looks = 0;
        std::function<void()> look = [&] {
            const HWND box = DialogTitled(L"データ選択");
            if (box == nullptr) {
                if (++looks < 100)
                    Meanwhile(look);
                return;
            }
            // The placeholder doubles as the state: while it stands, this is the first visit to
            // the open dialog.
            if (startedIn == L"(no dialog)") {
                startedIn = FolderShownBy(box);
                // A folder typed as the name is gone into, as the user would.
                HWND name = ::GetDlgItem(box, 0x47C);
                if (const HWND inner = driver::ComboEdit(name); inner != nullptr)
                    name = inner;
                if (name == nullptr)
                    name = ::GetDlgItem(box, 0x480);
                ::SetWindowTextW(name, elsewhere.Path().c_str());
                ::PostMessageW(box, WM_COMMAND, IDOK, 0);
                // The OK is only posted, so the new folder is read on a later visit, after the
                // dialog has had time to change to it.
                Meanwhile(look, 500);
                return;
            }
            movedTo = FolderShownBy(box);
            CancelEveryDialog();
        };
        Meanwhile(look);
        EXPECT_FALSE(dialog.Execute());
        EXPECT_EQ(dialog.Failure, "") << "a cancel is no failure";
        EXPECT_EQ(startedIn, start.Path().wstring());
        EXPECT_EQ(movedTo, elsewhere.Path().wstring());
        EXPECT_EQ(dialog.FileName, "");
    }
}

TEST(Cp932Win32, SaveNameDecodesWithReplacementAndStaysWithinSize) {
    // An undecodable byte becomes one U+FFFD and decoding goes on with the next byte: in 81 20 the
    // lead byte is replaced and the space kept. The byte 5C is a backslash on its own but the
    // second half of 表 (95 5C) and ソ (83 5C).
    const struct {
        // Strings with a length, not pointers, so that the case with a zero byte in the middle
        // keeps all three characters.
        std::string Bytes;
        std::wstring Text;
    } cases[] = {
        {"\x83\x4A\x83\x55\x83\x7E\x83\x68\x83\x8A\x82\x52", L"カザミドリ３"},
        {"A\x80"
         "B",
         L"A\uFFFDB"},
        {"\xA0\xFD", L"\uFFFD\uFFFD"},
        {"\x81\x20x", L"\uFFFD x"},
        {"\\~", L"\\~"},
        {"\x95\x5C\x83\x5C", L"表ソ"},
        {"\xB6\xDE", L"ｶﾞ"},
        {std::string("A\0B", 3), std::wstring(L"A\0B", 3)},
        {"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Bytes);
        EXPECT_EQ(win32::DecodeCp932Strict(c.Bytes.data(), c.Bytes.size()), c.Text);
    }
    // The byte after `size` would complete カ if it were read.
    const char bytes[] = "A\x83\x4A";
    // With size 2 the input ends on the lead byte 83, which yields a single replacement character.
    EXPECT_EQ(win32::DecodeCp932Strict(bytes, 2), L"A\uFFFD");
}

TEST(TextWin32, Utf8AndUtf16BothWays) {
    EXPECT_EQ(win32::Widen("カザミドリ３ Editor"), L"カザミドリ３ Editor");
    EXPECT_EQ(win32::Narrow(L"データ選択"), "データ選択");
    // A character beyond U+FFFF, four bytes in UTF-8, becomes a surrogate pair in Windows' 16-bit
    // wchar_t.
    EXPECT_EQ(win32::Widen("x😀"), L"x\U0001F600");
    // FF never occurs in UTF-8 and is replaced by one U+FFFD. The literal is split because b is a
    // hexadecimal digit and would otherwise be read as part of the escape.
    EXPECT_EQ(win32::Widen("a\xFF"
                           "b"),
              L"a\uFFFDb");
}

} // namespace
