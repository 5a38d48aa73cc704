// The window on a screen at 144 DPI (this suite's prefix sets it) and after a move to a monitor of
// another DPI: the form's pixels are those of a 96-DPI screen, so every place, size and font of the
// form comes out × DPI / 96, rounded to the nearest pixel (a half up).

#include "Win32ControlDriver.h"
#include "Win32Dialogs.h"
#include "Win32Text.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using driver::Meanwhile;
using driver::Pump;

RECT PlaceOf(HWND control) {
    RECT rect{};
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

LONG FontHeight(HWND control) {
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
    ::GetObjectW(handle, sizeof font, &font);
    return font.lfHeight;
}

HWND Handle(const win32::TWin32Form& form, const char* name) {
    const auto* control = form.Find<win32::TWin32Control>(name);
    return control != nullptr ? control->WindowHandle() : nullptr;
}

// What the form says at one DPI, written out: the client area, a button, the list, a bevel, the
// selector, the spin edit's outer edges, Label2's corner, the font's pixel height and the loans'
// first column (97 in the form's pixels).
struct TLayout {
    UINT Dpi;
    SIZE Client;
    RECT Button1;  // 272, 16, 73 × 21
    RECT ListView; // 64, 192, 265 × 85
    RECT Bevel2;   // 8, 96, 425 × 2
    RECT ComboBox; // 64, 112, 89 × 20
    RECT Spin;     // 64, 64, 89 × 21: the edit's left and top, the arrows' right and bottom
    POINT Label2;  // 64, 20
    LONG FontHeight;
    int Column1;
};

constexpr TLayout At96{96,
                       {441, 297},
                       {272, 16, 345, 37},
                       {64, 192, 329, 277},
                       {8, 96, 433, 98},
                       {64, 112, 153, 132},
                       {64, 64, 153, 85},
                       {64, 20},
                       -12,
                       97};
constexpr TLayout At144{144,
                        {662, 446},
                        {408, 24, 518, 56},
                        {96, 288, 494, 416},
                        {12, 144, 650, 147},
                        {96, 168, 230, 198},
                        {96, 96, 230, 128},
                        {96, 30},
                        -18,
                        146};
constexpr TLayout At192{192,
                        {882, 594},
                        {544, 32, 690, 74},
                        {128, 384, 658, 554},
                        {16, 192, 866, 196},
                        {128, 224, 306, 264},
                        {128, 128, 306, 170},
                        {128, 40},
                        -24,
                        194};

void ExpectRect(const RECT& actual, const RECT& expected, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

void ExpectLayout(const win32::TWin32Form& form, const TLayout& expected) {
    SCOPED_TRACE(expected.Dpi);
    EXPECT_EQ(form.Dpi(), expected.Dpi);
    RECT client{};
    ::GetClientRect(form.WindowHandle(), &client);
    EXPECT_EQ(client.right, expected.Client.cx);
    EXPECT_EQ(client.bottom, expected.Client.cy);
    ExpectRect(PlaceOf(Handle(form, "Button1")), expected.Button1, "Button1");
    ExpectRect(PlaceOf(Handle(form, "ListView1")), expected.ListView, "ListView1");
    ExpectRect(PlaceOf(Handle(form, "Bevel2")), expected.Bevel2, "Bevel2");
    ExpectRect(PlaceOf(Handle(form, "ComboBox1")), expected.ComboBox, "ComboBox1");

    const auto* spin = form.Find<win32::TWin32CSpinEdit>("CSpinEdit1");
    const RECT edit = PlaceOf(spin->WindowHandle());
    const RECT arrows = PlaceOf(spin->Arrows());
    ExpectRect({edit.left, edit.top, arrows.right, arrows.bottom}, expected.Spin, "CSpinEdit1");
    EXPECT_EQ(edit.bottom, expected.Spin.bottom);
    // The arrows cover the edit's border, and no more.
    EXPECT_LE(arrows.left, edit.right);
    EXPECT_GE(arrows.left, edit.right - 2);

    // A label sizes itself to its caption: its corner is the form's; its height is a line of its
    // font, so no lower than the font's pixels.
    const RECT label = PlaceOf(Handle(form, "Label2"));
    EXPECT_EQ(label.left, expected.Label2.x);
    EXPECT_EQ(label.top, expected.Label2.y);
    EXPECT_GE(label.bottom - label.top, -expected.FontHeight);

    for (const char* name : {"Label2", "Button1", "ComboBox1", "ListView1", "CSpinEdit1"})
        EXPECT_EQ(FontHeight(Handle(form, name)), expected.FontHeight) << name;
    const auto* list = form.Find<win32::TWin32ListView>("ListView1");
    EXPECT_EQ(ListView_GetColumnWidth(list->WindowHandle(), 1), expected.Column1);
    // The key column stays hidden; the width the neutral code reads is the form's.
    EXPECT_EQ(ListView_GetColumnWidth(list->WindowHandle(), 0), 0);
    EXPECT_EQ(list->ColumnWidth(1), 97);
}

TEST(DpiWin32, TheFormIsScaledToTheScreensDpi) {
    const auto form = driver::ShownForm();
    form->Find<win32::TWin32ListView>("ListView1")->SetColumnWidth(1, 97);
    ExpectLayout(*form, At144);
}

// A move to a monitor of another DPI, as the system announces it: the suggested rectangle's
// corner, everything laid out again for the new DPI, and back.
TEST(DpiWin32, ANewDpiLaysTheWindowOutAgain) {
    const auto form = driver::ShownForm();
    form->Find<win32::TWin32ListView>("ListView1")->SetColumnWidth(1, 97);
    RECT suggested{40, 30, 940, 680};
    ::SendMessageW(form->WindowHandle(), WM_DPICHANGED, MAKEWPARAM(192, 192),
                   reinterpret_cast<LPARAM>(&suggested));
    Pump();
    RECT frame{};
    ::GetWindowRect(form->WindowHandle(), &frame);
    EXPECT_EQ(frame.left, 40);
    EXPECT_EQ(frame.top, 30);
    ExpectLayout(*form, At192);

    suggested = {10, 20, 500, 400};
    ::SendMessageW(form->WindowHandle(), WM_DPICHANGED, MAKEWPARAM(96, 96),
                   reinterpret_cast<LPARAM>(&suggested));
    Pump();
    ExpectLayout(*form, At96);
}

// The separator lines stay the 2-pixel sunken rule of a 96-DPI screen, scaled: the upper half of
// their rows the shadow's colour, the lower half the highlight's (an odd middle row may be
// either), across the width but for the right end (where the light edge turns up, as wide at most
// as half the line is high); nothing else, no black.
void ExpectSunkenRules(const win32::TWin32Form& form, UINT dpi) {
    SCOPED_TRACE(dpi);
    const HWND wnd = form.WindowHandle();
    ::RedrawWindow(wnd, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    // Two rows at 96 DPI: 3 at 144, 4 at 192.
    const LONG rows = (2 * static_cast<LONG>(dpi) + 48) / 96;
    for (const char* name : {"Bevel1", "Bevel2", "Bevel3"}) {
        SCOPED_TRACE(name);
        const HWND bevel = Handle(form, name);
        // The whole line, its border too where the system gives it one.
        RECT frame{};
        ::GetWindowRect(bevel, &frame);
        ASSERT_EQ(frame.bottom - frame.top, rows);
        const LONG width = frame.right - frame.left;
        HDC dc = ::GetWindowDC(bevel);
        for (LONG y = 0; y < rows; ++y) {
            const bool upper = y < rows / 2, lower = y >= rows - rows / 2;
            int wrong = 0;
            COLORREF first = ::GetPixel(dc, 0, y), seen = first;
            for (LONG x = 0; x < width - rows / 2; ++x) {
                const COLORREF pixel = ::GetPixel(dc, x, y);
                const bool fits = upper   ? pixel == shadow
                                  : lower ? pixel == light
                                          : pixel == shadow || pixel == light;
                if (!fits || pixel != first) {
                    ++wrong;
                    seen = pixel;
                }
            }
            EXPECT_EQ(wrong, 0) << "row " << y << " of " << rows << ": " << std::hex << seen
                                << " (shadow " << shadow << ", highlight " << light << ")";
        }
        ::ReleaseDC(bevel, dc);
    }
}

TEST(DpiWin32, TheSeparatorsAreSunkenRulesAtEveryDpi) {
    const auto form = driver::ShownForm();
    ExpectSunkenRules(*form, 144);
    RECT suggested{40, 30, 940, 680};
    ::SendMessageW(form->WindowHandle(), WM_DPICHANGED, MAKEWPARAM(192, 192),
                   reinterpret_cast<LPARAM>(&suggested));
    Pump();
    ExpectSunkenRules(*form, 192);
    suggested = {10, 20, 500, 400};
    ::SendMessageW(form->WindowHandle(), WM_DPICHANGED, MAKEWPARAM(96, 96),
                   reinterpret_cast<LPARAM>(&suggested));
    Pump();
    ExpectSunkenRules(*form, 96);
}

TEST(DpiWin32, EveryCharacterOfTheTextShowsAndOkFollowsIt) {
    driver::ExpectEveryCharacterShowsAndOkFollowsTheText();
}

// A box whose text the system's dialog face cannot draw gets a face that can, no smaller than the
// form's 9 points at the screen's DPI (18 pixels at 144).
TEST(DpiWin32, ABoxsReadableFontFollowsTheDpi) {
    // The tests run in the C locale, whose dialog face has no Japanese glyphs.
    const std::wstring text = L"資金調達を実行します。";
    LONG height = 0;
    std::wstring missing = L"(no box)";
    Meanwhile([&] {
        const HWND box = driver::DialogTitled(L"カザミドリ３");
        const HWND textWnd = box != nullptr ? ::GetDlgItem(box, 0xFFFF) : nullptr;
        if (textWnd != nullptr) {
            missing = driver::MissingGlyphs(textWnd, text);
            height = FontHeight(textWnd);
        }
        win32::CloseAllMessageBoxes();
    });
    win32::ShowMessageBox(win32::Narrow(text), "カザミドリ３", MB_OKCANCEL);
    EXPECT_EQ(missing, L"");
    EXPECT_GE(height < 0 ? -height : height, 18);
}

} // namespace
