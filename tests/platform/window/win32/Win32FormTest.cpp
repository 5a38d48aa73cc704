// The window that the form table makes on Win32: its frame, the controls with their places,
// texts, fonts, colours and tab order, and the bindings by handler name.

#include "Win32ControlDriver.h"
#include "Win32Dialogs.h"
#include "Win32Text.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using driver::Pump;

// GetWindowRect answers in screen coordinates. MapWindowPoints takes the RECT as two points, its
// corners, and moves both into the parent's client area, so the result can be compared directly
// with the form's own places.
RECT ClientRectOf(HWND control) {
    RECT rect{};
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

LOGFONTW FontOf(HWND control) {
    LOGFONTW font{};
    // A control without a font of its own answers WM_GETFONT with null. GetObjectW then fills
    // nothing in, and the caller gets the zeroed LOGFONTW, whose height 0 fails the size check.
    const auto handle = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
    ::GetObjectW(handle, sizeof font, &font);
    return font;
}

TEST(FormWin32, FixedClientAreaMinimiseAndCloseButNoMaximiseCentred) {
    const auto form = driver::ShownForm();
    RECT client{};
    ::GetClientRect(form->WindowHandle(), &client);
    // This is the client area and not the frame, so the size holds whatever the width of the
    // borders. Bevel2 ends at 433 and starts 8 pixels in: 433 + 8 gives the 441.
    EXPECT_EQ(client.right, 441);
    EXPECT_EQ(client.bottom, 297);

    // The minimise box shows only together with WS_SYSMENU, so both bits are asked for. Without
    // WS_THICKFRAME the user cannot drag the frame to another size.
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(form->WindowHandle(), GWL_STYLE));
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);

    RECT frame{};
    ::GetWindowRect(form->WindowHandle(), &frame);
    MONITORINFO monitor{};
    // GetMonitorInfoW fails unless the size is filled in before the call.
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(::GetMonitorInfoW(
        ::MonitorFromWindow(form->WindowHandle(), MONITOR_DEFAULTTOPRIMARY), &monitor));
    const RECT& area = monitor.rcWork;
    // Left plus right is twice the centre, which avoids halves. The 1 allows for an odd remainder:
    // a frame 447 wide on a work area from 0 to 1920 stands at 736 to 1183, and the sum 1919 is
    // one short of 1920.
    EXPECT_LE(std::abs((frame.left + frame.right) - (area.left + area.right)), 1);
    EXPECT_LE(std::abs((frame.top + frame.bottom) - (area.top + area.bottom)), 1);

    EXPECT_EQ(form->Caption(), "カザミドリ３ Editor");
}

TEST(FormWin32, OwnIconAndVersion6Controls) {
    // The icon is the program's resource, not the system's stand-in.
    EXPECT_NE(::FindResourceW(nullptr, MAKEINTRESOURCEW(1), RT_GROUP_ICON), nullptr);
    const auto form = driver::ShownForm();
    const auto icon = reinterpret_cast<HICON>(::GetClassLongPtrW(form->WindowHandle(), GCLP_HICON));
    ASSERT_NE(icon, nullptr);
    // LoadIconW gives a shared handle for a system icon, so comparing handles is enough to tell
    // the two icons apart.
    EXPECT_NE(icon, ::LoadIconW(nullptr, IDI_APPLICATION));
    // The manifest asks for the common controls of version 6, the only ones that know how many
    // entries a drop-down list shows (Wine's version 6 still calls itself 5.81).
    const HWND combo = form->Find<win32::TWin32ComboBox>("ComboBox1")->WindowHandle();
    EXPECT_EQ(::SendMessageW(combo, CB_GETMINVISIBLE, 0, 0), 12);
}

TEST(FormWin32, ControlsStandWhereTheFormPutsThem) {
    const auto form = driver::ShownForm();
    // Each place holds edges, not a size: left, top, right, bottom. Button1 from 272 to 345 and
    // from 16 to 37 is 73 wide and 21 high.
    const struct {
        const char* Name;
        RECT Place;
    } fixed[] = {
        {"Button1", {272, 16, 345, 37}},    {"Button7", {352, 192, 425, 213}},
        {"ListView1", {64, 192, 329, 277}}, {"Bevel2", {8, 96, 433, 98}},
        {"ComboBox1", {64, 112, 153, 132}},
    };
    for (const auto& c : fixed) {
        SCOPED_TRACE(c.Name);
        // Asking for the common base class lets one loop look up buttons, a list, a bevel and a
        // combo box alike.
        const win32::TWin32Control* control = form->Find<win32::TWin32Control>(c.Name);
        ASSERT_NE(control, nullptr);
        const RECT at = ClientRectOf(control->WindowHandle());
        EXPECT_EQ(at.left, c.Place.left);
        EXPECT_EQ(at.top, c.Place.top);
        EXPECT_EQ(at.right, c.Place.right);
        EXPECT_EQ(at.bottom, c.Place.bottom);
    }
    // The field and its arrows together fill the spin edit's rectangle, side by side.
    const auto* spin = form->Find<win32::TWin32CSpinEdit>("CSpinEdit1");
    // The spin edit is two windows, the field and its arrows, so each is measured by itself.
    // Together they must span 89 by 21 pixels from (64, 64), which puts the outer edges at 153 and
    // 85.
    const RECT edit = ClientRectOf(spin->WindowHandle());
    const RECT arrows = ClientRectOf(spin->Arrows());
    EXPECT_EQ(edit.left, 64);
    EXPECT_EQ(edit.top, 64);
    // The arrows cover the edit's border, as on Windows.
    EXPECT_LE(arrows.left, edit.right);
    // The overlap may be two pixels at most. With the field ending at 137, for example, the arrows
    // may start at 135, 136 or 137; further left they would cover the text area.
    EXPECT_GE(arrows.left, edit.right - 2);
    EXPECT_EQ(arrows.right, 64 + 89);
    EXPECT_EQ(arrows.top, 64);
    EXPECT_EQ(arrows.bottom, 64 + 21);
    EXPECT_EQ(edit.bottom, 64 + 21);
}

TEST(FormWin32, LabelsSizeThemselvesToTheirCaption) {
    const auto form = driver::ShownForm();
    auto* label = form->Find<win32::TWin32Label>("Label2");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), "---年--月--日：－－－－－－－－");
    // The width depends on the font, so the test keeps this rectangle to compare with and names no
    // exact number.
    const RECT before = ClientRectOf(label->WindowHandle());
    EXPECT_GT(before.right - before.left, 0);

    label->SetCaption("025年04月01日：カザミドリ商事カザミドリ商事");
    // The rectangle is read straight after SetCaption with no Pump between, so the label has to
    // resize within the call and not on a later message.
    const RECT longer = ClientRectOf(label->WindowHandle());
    // Growth goes to the right only: the top left corner stays at (64, 20) for a caption of
    // whatever length.
    EXPECT_EQ(longer.left, 64);
    EXPECT_EQ(longer.top, 20);
    EXPECT_GT(longer.right, before.right);
    EXPECT_EQ(label->Caption(), "025年04月01日：カザミドリ商事カザミドリ商事");

    label->SetCaption("");
    const RECT empty = ClientRectOf(label->WindowHandle());
    // An empty caption leaves a label of no width, so nothing of the old text keeps its place on
    // the form.
    EXPECT_EQ(empty.right, empty.left);
}

// The face a control really draws with, as the font mapper chose it.
std::wstring DrawnFace(HWND control) {
    // A LOGFONTW holds only the face that was asked for. GetTextFaceW names the one in use, but it
    // answers for the font selected into a device context, so the control's font is selected into
    // its own one first.
    HDC dc = ::GetDC(control);
    // The old font has to go back in before the context is released, since the control still owns
    // the one selected here.
    const HGDIOBJ old =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    wchar_t face[LF_FACESIZE] = {};
    ::GetTextFaceW(dc, LF_FACESIZE, face);
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return face;
}

TEST(FormWin32, FontsAndColoursOfTheForm) {
    const auto form = driver::ShownForm();
    // The tests run in the C locale, not a Japanese one: what the form shows must still be drawn
    // by the face itself, Latin and Japanese (the mapper's fallback for a Shift-JIS request
    // under another locale has no Latin glyphs).
    const std::wstring shown = L"2025年04月01日：カザミドリ商事 × 10 円 210億円 99,990株 12.5% "
                               L"資金調達 借金免除 元に戻す 終了 選択";
    const struct {
        const char* Name;
    } fonts[] = {
        {"Label1"},
        {"Button1"},
        {"ComboBox1"},
        {"ListView1"},
        // No font of its own: the form's.
        {"CSpinEdit1"},
    };
    for (const auto& c : fonts) {
        SCOPED_TRACE(c.Name);
        const HWND control = form->Find<win32::TWin32Control>(c.Name)->WindowHandle();
        // A height of -12 follows from 9 * 96 / 72 = 12. The minus sign asks for the height of the
        // characters without the internal leading; +12 would mean the whole cell and give smaller
        // letters.
        const LOGFONTW font = FontOf(control);
        // 9 points at 96 dpi.
        EXPECT_EQ(font.lfHeight, -12);
        EXPECT_NE(font.lfCharSet, SHIFTJIS_CHARSET) << win32::Narrow(DrawnFace(control));
        EXPECT_EQ(driver::MissingGlyphs(control, shown), L"")
            << "drawn with " << win32::Narrow(DrawnFace(control));
    }

    const struct {
        const char* Name;
        COLORREF Color;
    } colours[] = {{"Label1", RGB(0, 0, 0)}, {"Label2", RGB(0, 0, 255)}};
    HDC dc = ::GetDC(form->WindowHandle());
    // The odd colour RGB(1, 2, 3) is set before each message because a new context already draws
    // in black. Without it, a form that ignored the message would still pass for Label1, which
    // expects black.
    for (const auto& c : colours) {
        SCOPED_TRACE(c.Name);
        ::SetTextColor(dc, RGB(1, 2, 3));
        ::SendMessageW(
            form->WindowHandle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
            reinterpret_cast<LPARAM>(form->Find<win32::TWin32Label>(c.Name)->WindowHandle()));
        // A static control asks its parent for colours through WM_CTLCOLORSTATIC, and the answer
        // is left in the context passed along. Reading it back tests the form's reply without
        // drawing anything.
        EXPECT_EQ(::GetTextColor(dc), c.Color);
    }
    ::ReleaseDC(form->WindowHandle(), dc);
}

TEST(FormWin32, TabGoesThroughTheControlsInTheFormsOrder) {
    const auto form = driver::ShownForm();
    // Button1 stands at both ends, so the list also proves that Tab wraps round from ListView1.
    // The twelve names take eleven key presses.
    const std::vector<std::string> expected = {
        "Button1", "Button2",    "Button3",   "Button4",    "Button5",   "Button6",
        "Button7", "CSpinEdit1", "ComboBox1", "CSpinEdit2", "ListView1", "Button1",
    };
    // The undo button is last in the order but starts disabled, so Tab passes over it.
    EXPECT_FALSE(::IsWindowEnabled(form->Find<win32::TWin32Button>("Button8")->WindowHandle()));
    const HWND first = form->Find<win32::TWin32Button>("Button1")->WindowHandle();
    ::SetFocus(first);
    // The first entry is written by hand because SetFocus put the focus there and no Tab did; the
    // loop therefore starts at 1.
    std::vector<std::string> seen = {"Button1"};
    for (std::size_t i = 1; i < expected.size(); ++i) {
        driver::Key(::GetFocus(), VK_TAB);
        HWND focus = ::GetFocus();
        // The combo box's field is its child.
        if (::GetParent(focus) != form->WindowHandle())
            focus = ::GetParent(focus);
        // The question mark stays if the focus lands on no known control, or is lost, and the
        // comparison at the end then shows at which step.
        std::string name = "?";
        // Button8 is among the candidates although it must not be reached: a wrong stop there is
        // then reported by its name.
        for (const char* candidate :
             {"Button1", "Button2", "Button3", "Button4", "Button5", "Button6", "Button7",
              "Button8", "CSpinEdit1", "CSpinEdit2", "ComboBox1", "ListView1"})
            if (form->Find<win32::TWin32Control>(candidate)->WindowHandle() == focus)
                name = candidate;
        seen.push_back(name);
    }
    // Comparing the lists as a whole prints the complete order on a failure, not just the first
    // wrong step.
    EXPECT_EQ(seen, expected);
}

TEST(FormWin32, EntriesAndColumnsFromTheForm) {
    const auto form = driver::ShownForm();
    const auto* combo = form->Find<win32::TWin32ComboBox>("ComboBox1");
    // The count is asserted before the entries are read, since index 36 exists only if there are
    // 37 of them.
    ASSERT_EQ(combo->Count(), 37);
    EXPECT_EQ(combo->Item(0), "四菱商事");
    EXPECT_EQ(combo->Item(18), "ＡＤＫ");
    EXPECT_EQ(combo->Item(36), "[全銘柄]");

    const HWND list = form->Find<win32::TWin32ListView>("ListView1")->WindowHandle();
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(list, GWL_STYLE));
    // The view is a number in the low two bits, not a flag of its own: report is 1 and list is 3.
    // A plain test of the bit would accept the list view too, so the masked value is compared.
    EXPECT_EQ(style & LVS_TYPEMASK, static_cast<DWORD>(LVS_REPORT));
    EXPECT_TRUE(style & LVS_SINGLESEL);
    EXPECT_TRUE(style & LVS_SHOWSELALWAYS);
    EXPECT_TRUE(style & LVS_NOSORTHEADER);
    EXPECT_FALSE(style & LVS_EDITLABELS);
    // The extended styles of a list view are not part of GWL_STYLE; the control keeps them apart
    // and answers for them by its own message.
    EXPECT_TRUE(ListView_GetExtendedListViewStyle(list) & LVS_EX_FULLROWSELECT);

    const struct {
        const wchar_t* Text;
        int Format;
    } columns[] = {{L"番号", LVCFMT_LEFT},
                   {L"返済日", LVCFMT_CENTER},
                   {L"利率", LVCFMT_CENTER},
                   {L"返済額", LVCFMT_CENTER}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        wchar_t text[32] = {};
        LVCOLUMNW column{};
        // The mask tells the control which fields to fill in. The text is copied into the caller's
        // buffer, so the pointer and its length must be set before the message is sent.
        column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
        column.pszText = text;
        column.cchTextMax = 32;
        ASSERT_TRUE(::SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(i),
                                   reinterpret_cast<LPARAM>(&column)));
        EXPECT_EQ(std::wstring(text), columns[i].Text);
        // The format can carry other bits, for images for example, so only the alignment is
        // compared.
        EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, columns[i].Format);
        // The number column is there with its heading but has width 0, so the user does not see
        // it. The other columns must have some width.
        if (i == 0)
            EXPECT_EQ(column.cx, 0);
        else
            EXPECT_GT(column.cx, 0);
    }
    EXPECT_EQ(::SendMessageW(list, LVM_GETCOLUMNW, 4, 0), FALSE);
    // The open dialog is a component, which the neutral form makes (NeutralFormWin32Test).
}

TEST(FormWin32, ConnectionsBindHandlersByName) {
    const auto form = driver::ShownForm();
    std::vector<std::string> calls;
    win32::THandlers handlers;
    // Each handler notes its own name, so the list of calls shows both which handlers ran and in
    // what order. The name is captured by value, as the loop variable changes.
    for (const char* name :
         {"CloseApp", "Button1Click", "Button2Click", "Button3Click", "Button4Click",
          "Button5Click", "Button6Click", "Button7Click", "Button8Click", "ChangeKabu"})
        handlers[name] = [&calls, name] { calls.emplace_back(name); };
    // Bind returns the connections it found no handler for; an empty list means that each of them
    // is bound.
    EXPECT_TRUE(form->Bind(form::Unit1::Connections, handlers).empty());

    form->Find<win32::TWin32Button>("Button3")->Click();
    // A double click on the list runs the same handler as Button7.
    const HWND list = form->Find<win32::TWin32ListView>("ListView1")->WindowHandle();
    ::SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(40, 40));
    driver::Key(driver::ComboEdit(form->Find<win32::TWin32ComboBox>("ComboBox1")->WindowHandle()),
                VK_DOWN);
    Pump();
    // Three actions give exactly three entries, so no action ran a second handler and binding
    // itself ran none.
    EXPECT_EQ(calls, (std::vector<std::string>{"Button3Click", "Button7Click", "ChangeKabu"}));

    // The first Close runs CloseApp and destroys the window. The second must find the form closed
    // and do nothing, which the count of 1 below proves.
    form->Close();
    form->Close();
    EXPECT_EQ(calls.back(), "CloseApp");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "CloseApp"), 1);
    EXPECT_TRUE(form->Closed());
    EXPECT_EQ(form->WindowHandle(), nullptr);
}

TEST(FormWin32, AHandlerTheFormLacksIsReported) {
    const auto form = driver::ShownForm();
    win32::THandlers handlers;
    for (const char* name : {"CloseApp", "Button1Click", "Button2Click", "Button3Click",
                             "Button4Click", "Button5Click", "Button6Click", "ChangeKabu"})
        handlers[name] = [] {};
    // Two handlers are left out but three connections are reported, because both Button7 and the
    // list's double click name Button7Click. Each entry gives the sender, its signal and the
    // handler it wanted.
    EXPECT_EQ(form->Bind(form::Unit1::Connections, handlers),
              (std::vector<std::string>{"Button7.clicked -> Button7Click",
                                        "Button8.clicked -> Button8Click",
                                        "ListView1.OnDblClick -> Button7Click"}));
}

} // namespace

namespace {

// What the screen shows of the form's client rectangle `area`, pixel by pixel.
std::vector<COLORREF> ShownPixels(HWND form, const RECT& area) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    HDC screen = ::GetDC(form);
    // The pixels are copied to memory in one go and read from there, so nothing painted during the
    // slow GetPixel loop can mix into the result.
    HDC copy = ::CreateCompatibleDC(screen);
    // The bitmap must be made from the screen's context. A new memory context holds a one-pixel
    // monochrome bitmap, and one made to match that would lose the colours.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    // The first bitmap is kept because a bitmap cannot be deleted while it is selected; it goes
    // back in before DeleteObject.
    const HGDIOBJ old = ::SelectObject(copy, bitmap);
    ::BitBlt(copy, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    // The pixels lie row by row, so the one at (x, y) has index y * width + x. A button of 73 by
    // 21 gives 1533 entries.
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(::GetPixel(copy, x, y));
    ::SelectObject(copy, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(copy);
    ::ReleaseDC(form, screen);
    return pixels;
}

} // namespace

// A long save name makes the date and name label reach under 選択 and 終了 (the form puts them
// 22 pixels after its 186): the buttons still show whole, whichever of the two paints last.
TEST(FormWin32, ALongNameNeverDrawsOverTheButtons) {
    const auto form = driver::ShownForm();
    auto* label = form->Find<win32::TWin32Label>("Label2");
    ASSERT_NE(label, nullptr);
    const HWND wnd = form->WindowHandle();
    std::vector<RECT> buttons;
    for (const char* name : {"Button1", "Button2"}) {
        auto* button = form->Find<win32::TWin32Button>(name);
        ASSERT_NE(button, nullptr);
        buttons.push_back(ClientRectOf(button->WindowHandle()));
    }
    // With this short caption the label ends before the buttons, so what is recorded next is how
    // they look uncovered. RDW_UPDATENOW paints within the call, before the pixels are read.
    label->SetCaption("025年04月01日：ＡＢ");
    ::RedrawWindow(wnd, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    std::vector<std::vector<COLORREF>> whole;
    for (const RECT& button : buttons)
        whole.push_back(ShownPixels(wnd, button));

    label->SetCaption("025年04月01日：カザミドリ商事カザミドリ商事カザミドリ商事");
    // This is the condition for the test to mean anything: the long label must reach past the left
    // edge of Button2. If it did not, the buttons would stay whole without proof of the drawing
    // order.
    ASSERT_GT(ClientRectOf(label->WindowHandle()).right, buttons[1].left);
    // Repainting the whole window leaves the order to the system. Repainting the label alone
    // afterwards makes it the last to draw, the case in which it could cover the buttons.
    struct TOrder {
        const char* Name;
        HWND Repainted;
    } orders[] = {{"the whole window", wnd}, {"the label last", label->WindowHandle()}};
    for (const TOrder& order : orders) {
        SCOPED_TRACE(order.Name);
        ::RedrawWindow(order.Repainted, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Pump();
        // The vectors are compared inside EXPECT_TRUE, so a failure names the button and does not
        // print its pixels.
        for (std::size_t i = 0; i < buttons.size(); ++i)
            EXPECT_TRUE(ShownPixels(wnd, buttons[i]) == whole[i]) << "button " << i + 1;
    }
}
