// The toolkit-free form, its controls, the application and the paths over the Win32 back end: a
// form class of Unit1's resource, driven through its window's messages.

#include "Application.h"
#include "Form.h"
#include "GamePaths.h"
#include "Paths.h"
#include "SpinEdit.h"
#include "Unit1Resource.h"

#include "SpinEditCases.h"
#include "Win32ControlDriver.h"
#include "Win32Dialogs.h"
#include "Win32Native.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using driver::DialogTitled;
using driver::Meanwhile;
using driver::Pump;

// The handlers Unit1.ui's connections name.
constexpr const char* HandlerNames[] = {
    "CloseApp",     "Button1Click", "Button2Click", "Button3Click", "Button4Click",
    "Button5Click", "Button6Click", "Button7Click", "Button8Click", "ChangeKabu",
};

// A form on the real resource whose handlers only count their runs. The using declarations make
// Bind and Find public here, so that the tests can call them directly.
class TTestForm : public TForm {
public:
    TTestForm() : TForm(Unit1Resource()) {}
    using TForm::Bind;
    using TForm::Find;

    // The handlers hold a pointer to this form, so it has to outlive whatever they are bound to. A
    // test may change or erase entries of the returned map before it passes it to Bind.
    THandlers Handlers() {
        THandlers handlers;
        for (const char* name : HandlerNames)
            handlers[name] = [this, name] { ++Runs[name]; };
        return handlers;
    }
    HWND WindowHandle() const { return NativeForm()->Window.WindowHandle(); }

    // Reading with [] adds a missing name with the count 0, so a test can ask for a handler that
    // has not run yet.
    std::map<std::string, int> Runs;
};

HWND HandleOf(const TControl& control) {
    // The cast is not checked at run time: it holds because the native side of each control in
    // these tests is a Win32 one.
    return static_cast<win32::TWin32Control*>(control.NativeControl())->WindowHandle();
}

std::unique_ptr<TTestForm> ShownTestForm() {
    auto form = std::make_unique<TTestForm>();
    form->Show();
    // The messages that showing the window has posted are handled here, so a test starts with a
    // form that has settled.
    Pump();
    return form;
}

// A folder of its own under the temporary folder, removed with what is in it.
class TTempFolder {
public:
    TTempFolder() {
        wchar_t base[MAX_PATH + 1] = {};
        ::GetTempPathW(MAX_PATH + 1, base);
        // GetTempPathW ends its answer with a backslash, so the name follows directly. The process
        // id keeps test programs running side by side apart, but two of these objects alive in one
        // process would share the folder.
        Path = std::wstring(base) + L"kz3 フォーム " + std::to_wstring(::GetCurrentProcessId());
        ::CreateDirectoryW(Path.c_str(), nullptr);
    }
    ~TTempFolder() {
        // The order matters, as RemoveDirectoryW removes only empty folders: first the files, then
        // the folders, then the folder that holds them.
        for (const std::wstring& file : Files)
            ::DeleteFileW(file.c_str());
        // Going backwards removes an inner folder before the one it was made in.
        for (auto folder = Folders.rbegin(); folder != Folders.rend(); ++folder)
            ::RemoveDirectoryW(folder->c_str());
        ::RemoveDirectoryW(Path.c_str());
    }
    std::wstring File(const std::wstring& name) {
        const std::wstring path = Path + L"\\" + name;
        // The file is left empty, as only its path matters. The handle is closed at once, because
        // an open one without sharing would stop others from opening the file and the destructor
        // from deleting it.
        const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        ::CloseHandle(file);
        Files.push_back(path);
        return path;
    }
    std::wstring Folder(const std::wstring& name) {
        const std::wstring path = Path + L"\\" + name;
        ::CreateDirectoryW(path.c_str(), nullptr);
        Folders.push_back(path);
        return path;
    }
    std::wstring Path;

private:
    std::vector<std::wstring> Files;
    std::vector<std::wstring> Folders;
};

// Drops `paths` on the window as the shell does: a DROPFILES block with the wide names.
void Drop(HWND wnd, const std::vector<std::wstring>& paths) {
    // The list wants a null after each name and one more at its end: two paths a and b become
    // "a\0b\0\0". The nulls are added as characters, since a wstring's own terminator is not
    // counted in its size.
    std::wstring names;
    for (const std::wstring& path : paths)
        names += path + L'\0';
    names += L'\0';
    // GHND gives a movable block filled with zeros, so the fields not set below are 0. The size is
    // in bytes, hence the factor for wide characters.
    const HGLOBAL block = ::GlobalAlloc(GHND, sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
    auto* header = static_cast<DROPFILES*>(::GlobalLock(block));
    // The offset of the names is counted from the start of the block; they are copied to header +
    // 1, which is the same place. By the message's convention the receiver releases the block, so
    // Drop does not free it.
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    std::memcpy(header + 1, names.data(), names.size() * sizeof(wchar_t));
    ::GlobalUnlock(block);
    ::SendMessageW(wnd, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);
}

TEST(NeutralFormWin32, FindGivesTheFormsControlsByNameAndKind) {
    const auto form = ShownTestForm();
    // Each entry is looked up as its own kind and then held as a plain TControl, so one loop can
    // check them all.
    const std::vector<std::pair<const char*, TControl*>> found = {
        {"Label2", form->Find<TLabel>("Label2")},
        {"Bevel1", form->Find<TBevel>("Bevel1")},
        {"Button1", form->Find<TButton>("Button1")},
        {"CSpinEdit1", form->Find<TCSpinEdit>("CSpinEdit1")},
        {"ComboBox1", form->Find<TComboBox>("ComboBox1")},
        {"ListView1", form->Find<TListView>("ListView1")},
    };
    for (const auto& [name, control] : found) {
        SCOPED_TRACE(name);
        ASSERT_NE(control, nullptr);
        // The neutral control and the native form's lookup by the same name must lead to the same
        // window: the neutral control stands for the real one and not for a copy.
        EXPECT_EQ(HandleOf(*control),
                  form->NativeForm()->Window.Find<win32::TWin32Control>(name)->WindowHandle());
    }
    EXPECT_EQ(form->Find<TLabel>("Label2")->Caption(), "---年--月--日：－－－－－－－－");
    EXPECT_EQ(form->Find<TButton>("Button6")->Caption(), "株式購入");

    // The dialog has no window on the form, but it is found by name like the controls.
    TOpenDialog* dialog = form->Find<TOpenDialog>("OpenDialog1");
    EXPECT_EQ(dialog->Title, "データ選択");
    // The filter is a row of pairs divided by bars, a text and then its pattern. Here there are
    // two: the save files and all files.
    EXPECT_EQ(dialog->Filter, "カザミドリ３　セーブデータ|AV?.DAT|すべてのファイル (*.*)|*.*");
    EXPECT_EQ(dialog->Owner, form.get());

    // Find throws instead of returning null. The four cases are a control of another kind, a name
    // the form lacks, a control asked for as a dialog, and a dialog asked for as a control.
    EXPECT_THROW(form->Find<TButton>("Label1"), std::logic_error);
    EXPECT_THROW(form->Find<TLabel>("Label9"), std::logic_error);
    EXPECT_THROW(form->Find<TOpenDialog>("Button1"), std::logic_error);
    EXPECT_THROW(form->Find<TCSpinEdit>("OpenDialog1"), std::logic_error);
}

TEST(NeutralFormWin32, TheOpenDialogAnswersFromTheScriptAndIsModalToItsForm) {
    const auto form = ShownTestForm();
    TOpenDialog* dialog = form->Find<TOpenDialog>("OpenDialog1");
    // The two answers are queued and used up in this order, one for each Execute, without a box on
    // the screen. With the queue empty, the third Execute further down opens the real dialog.
    TOpenDialog::SetNextFileName("C:\\ゲーム\\USR\\AV1.DAT");
    TOpenDialog::SetNextCancel();
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->FileName, "C:\\ゲーム\\USR\\AV1.DAT");
    EXPECT_FALSE(dialog->Execute());
    // A cancelled dialog leaves the name of the last choice as it was.
    EXPECT_EQ(dialog->FileName, "C:\\ゲーム\\USR\\AV1.DAT");

    // The real one: its owner is the form's window.
    HWND owner = nullptr;
    bool seen = false;
    int looks = 0;
    // Execute does not return while the box is open, so the box must be looked for from inside its
    // message loop. The function asks for itself again until the box appears, and gives up after
    // 100 looks. It is a std::function because a lambda cannot name itself.
    std::function<void()> look = [&] {
        if (const HWND box = DialogTitled(L"データ選択")) {
            seen = true;
            // The owner is read before the box is told to cancel. The command is posted and not
            // sent, so this function has returned before the box handles it.
            owner = ::GetWindow(box, GW_OWNER);
            ::PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
        } else if (++looks < 100) {
            Meanwhile(look);
        }
    };
    // The first look has to be arranged before Execute, which blocks the test until the box is
    // gone.
    Meanwhile(look);
    EXPECT_FALSE(dialog->Execute());
    ASSERT_TRUE(seen);
    // Being owned by the form's window is what keeps the dialog above it and makes it modal to it.
    EXPECT_EQ(owner, form->WindowHandle());
    EXPECT_EQ(dialog->FileName, "C:\\ゲーム\\USR\\AV1.DAT");
}

TEST(NeutralFormWin32, BindBindsEveryConnectionAndAClickRunsItsHandler) {
    const auto form = ShownTestForm();
    form->Bind(form->Handlers());
    // Button8 is not in the table because it starts disabled; it gets its own steps below.
    const std::pair<const char*, const char*> clicks[] = {
        {"Button1", "Button1Click"}, {"Button2", "Button2Click"}, {"Button3", "Button3Click"},
        {"Button4", "Button4Click"}, {"Button5", "Button5Click"}, {"Button6", "Button6Click"},
        {"Button7", "Button7Click"},
    };
    for (const auto& [button, handler] : clicks) {
        SCOPED_TRACE(button);
        ::SendMessageW(HandleOf(*form->Find<TButton>(button)), BM_CLICK, 0, 0);
        Pump();
        // A count of exactly 1 shows that the click arrived and that no connection was bound
        // twice.
        EXPECT_EQ(form->Runs[handler], 1);
    }
    // The undo button starts disabled; enabled from code, it clicks too.
    TButton* undo = form->Find<TButton>("Button8");
    EXPECT_FALSE(undo->Enabled());
    undo->SetEnabled(true);
    EXPECT_TRUE(::IsWindowEnabled(HandleOf(*undo)));
    ::SendMessageW(HandleOf(*undo), BM_CLICK, 0, 0);
    // No Pump is needed here: SendMessageW returns only after the click has been handled.
    EXPECT_EQ(form->Runs["Button8Click"], 1);

    // This is the notification the list sends its parent on a double click, here handed straight
    // to the form. The index -1 means that no row was hit, and the handler must run all the same.
    NMITEMACTIVATE click{};
    click.hdr.hwndFrom = HandleOf(*form->Find<TListView>("ListView1"));
    click.hdr.code = NM_DBLCLK;
    click.iItem = -1;
    ::SendMessageW(form->WindowHandle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&click));
    // One run comes from the click on Button7 in the loop and one from the double click.
    EXPECT_EQ(form->Runs["Button7Click"], 2);

    // A fresh form is used, since the first one is already bound. It need not be shown for Bind to
    // check the names.
    auto other = std::make_unique<TTestForm>();
    THandlers missing = other->Handlers();
    missing.erase("ChangeKabu");
    try {
        other->Bind(missing);
        ADD_FAILURE() << "bound without ChangeKabu";
    } catch (const std::logic_error& error) {
        // The neutral Bind throws where the native one returns a list. Its text has to name the
        // missing handler, or the mistake would be hard to find.
        EXPECT_NE(std::string(error.what()).find("ChangeKabu"), std::string::npos) << error.what();
    }
}

// Ctrl+Z as the keyboard delivers it to the focused control, with the Ctrl key held.
void PressCtrlZ(HWND focus) {
    // A posted key message does not change the state of the keyboard, and a shortcut asks that
    // state whether Ctrl is down. So the state is set by hand, starting from the present one to
    // leave the other keys alone.
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    // The high bit of a key's byte means that it is held down.
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    ::PostMessageW(focus, WM_KEYDOWN, 'Z', 1);
    // The message must be handled while Ctrl still counts as held; releasing it first would turn
    // the shortcut into a plain Z.
    Pump();
    // Without the release, keys in later steps and tests would be taken as pressed with Ctrl.
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
}

TEST(NeutralFormWin32, CtrlZClicksTheUndoButtonOnlyWhenItCanBeClickedAndNotInAField) {
    const auto form = ShownTestForm();
    form->Bind(form->Handlers());
    TButton* undo = form->Find<TButton>("Button8");
    const HWND first = HandleOf(*form->Find<TButton>("Button1"));
    ::SetFocus(first);

    PressCtrlZ(first);
    // The shortcut must respect the button's state: a key may not do what a click could not.
    EXPECT_EQ(form->Runs["Button8Click"], 0) << "disabled, as the form starts";

    undo->SetEnabled(true);
    PressCtrlZ(first);
    EXPECT_EQ(form->Runs["Button8Click"], 1);
    EXPECT_EQ(::GetFocus(), first) << "a shortcut leaves the focus where it is";

    // Z alone, or with Shift, is not the shortcut.
    ::PostMessageW(first, WM_KEYDOWN, 'Z', 1);
    Pump();
    EXPECT_EQ(form->Runs["Button8Click"], 1);

    // In a numeric field Ctrl+Z is the field's own undo.
    const HWND field = HandleOf(*form->Find<TCSpinEdit>("CSpinEdit1"));
    ::SetFocus(field);
    PressCtrlZ(field);
    // The undo button is still enabled at this point, so it is the focus in the field that keeps
    // the count at 1.
    EXPECT_EQ(form->Runs["Button8Click"], 1);
}

TEST(NeutralFormWin32, NeutralMethodsReadAndChangeTheRealControls) {
    const auto form = ShownTestForm();
    form->Bind(form->Handlers());

    auto* label = form->Find<TLabel>("Label2");
    label->SetCaption("025年04月01日：カザミドリ商事");
    EXPECT_EQ(driver::Text(HandleOf(*label)), L"025年04月01日：カザミドリ商事");

    auto* button = form->Find<TButton>("Button2");
    button->SetEnabled(false);
    EXPECT_FALSE(::IsWindowEnabled(HandleOf(*button)));
    EXPECT_FALSE(button->Enabled());
    // The button has to be enabled again first, because a disabled window cannot take the focus.
    button->SetEnabled(true);
    button->SetFocus();
    EXPECT_EQ(::GetFocus(), HandleOf(*button));
    EXPECT_TRUE(button->Focused());

    auto* combo = form->Find<TComboBox>("ComboBox1");
    EXPECT_EQ(combo->Count(), 37);
    EXPECT_EQ(combo->Item(0), "四菱商事");
    combo->SetItemIndex(2);
    // The choice is read once from the window and once through the neutral control, so a value
    // that is merely remembered on one side would show.
    EXPECT_EQ(::SendMessageW(HandleOf(*combo), CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(combo->Text(), "小林組");
    // Choosing an entry from code does not run the change handler; only a choice made by the user
    // does. A handler that sets the index itself therefore does not call itself again.
    EXPECT_EQ(form->Runs["ChangeKabu"], 0);
    // The focus in the combo box's field is the combo box's.
    combo->SetFocus();
    EXPECT_TRUE(combo->Focused());
    EXPECT_FALSE(button->Focused());

    auto* list = form->Find<TListView>("ListView1");
    // AddRow returns the index of the new row. The first text is the row's caption and the others
    // fill the columns after it, so SubItem counts from 1: SubItem(0, 3) is the third of them, the
    // amount.
    EXPECT_EQ(list->AddRow("1", {"025年04月", "5.0%", "100,000,000円"}), 0);
    EXPECT_EQ(list->AddRow("3", {"027年10月", "7.5%", "25,000,000円"}), 1);
    EXPECT_EQ(ListView_GetItemCount(HandleOf(*list)), 2);
    EXPECT_EQ(list->RowCount(), 2);
    EXPECT_EQ(list->Caption(1), "3");
    EXPECT_EQ(list->SubItem(1, 1), "027年10月");
    EXPECT_EQ(list->SubItem(0, 3), "100,000,000円");
    EXPECT_EQ(list->Selected(), -1);
    // The row is selected through the window, as a user would do it, so Selected has to ask the
    // control and not its own memory.
    ListView_SetItemState(HandleOf(*list), 1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list->Selected(), 1);
    list->SetColumnWidth(2, 53);
    EXPECT_EQ(ListView_GetColumnWidth(HandleOf(*list), 2), 53);
    EXPECT_EQ(list->ColumnWidth(2), 53);
    list->Clear();
    EXPECT_EQ(ListView_GetItemCount(HandleOf(*list)), 0);
    // Clearing the list takes the selection with it; the index 1 from before would point at no
    // row.
    EXPECT_EQ(list->Selected(), -1);
}

TEST(NeutralFormWin32, SpinEditsFollowTheNumericFieldRules) {
    const auto form = ShownTestForm();
    auto* cash = form->Find<TCSpinEdit>("CSpinEdit1");
    auto* share = form->Find<TCSpinEdit>("CSpinEdit2");
    EXPECT_EQ(cash->MinValue(), 0);
    EXPECT_EQ(cash->MaxValue(), spincases::IntMax);
    EXPECT_EQ(share->MaxValue(), 32767);
    for (const auto& c : spincases::TypedCases) {
        SCOPED_TRACE(testing::Message() << "typed \"" << c.Typed << "\"");
        TCSpinEdit* field = c.Field == spincases::TField::Cash ? cash : share;
        driver::Type(HandleOf(*field), c.Typed);
        // Value is asked before Text on purpose, as a read may put the typed text right. The two
        // checks that follow want the text as it stands after the read, in the control and in its
        // window.
        EXPECT_EQ(field->Value(), c.Read);
        EXPECT_EQ(field->Text(), c.TextAfterRead);
        EXPECT_EQ(driver::Text(HandleOf(*field)), win32::Widen(c.TextAfterRead));
    }
    for (const auto& c : spincases::SetValueCases) {
        // The table also holds cases for other ranges. Only those for 0 to 32767 fit this field as
        // the form sets it up, and the rest are skipped.
        if (c.Min != 0 || c.Max != 32767)
            continue;
        SCOPED_TRACE(c.Set);
        share->SetValue(c.Set);
        EXPECT_EQ(share->Text(), c.Text);
    }
    // Disabled with its arrows.
    share->SetEnabled(false);
    EXPECT_FALSE(::IsWindowEnabled(HandleOf(*share)));
    // The arrows are a window of their own, so disabling the field does not by itself disable
    // them.
    EXPECT_FALSE(
        ::IsWindowEnabled(static_cast<win32::TWin32CSpinEdit*>(share->NativeControl())->Arrows()));
}

TEST(NeutralFormWin32, ALabelNamingAFieldComesRightBeforeItAndTheTabOrderStays) {
    const auto form = ShownTestForm();
    // Lists the windows in the order Tab reaches them. A null start gives the first one, and the
    // search wraps round at the end, so the loop stops when it meets the first again; without that
    // it would not end.
    const auto tabOrder = [&form] {
        std::vector<HWND> order;
        const HWND first = ::GetNextDlgTabItem(form->WindowHandle(), nullptr, FALSE);
        for (HWND at = first; at != nullptr;) {
            order.push_back(at);
            at = ::GetNextDlgTabItem(form->WindowHandle(), at, FALSE);
            if (at == first)
                break;
        }
        return order;
    };
    // The order is taken before a label is moved, since moving windows in the Z order is what
    // could change it.
    const std::vector<HWND> before = tabOrder();
    const std::pair<const char*, const char*> pairs[] = {
        {"Label3", "CSpinEdit1"},
        {"Label4", "ComboBox1"},
        {"Label5", "CSpinEdit2"},
        {"Label6", "ListView1"},
    };
    for (const auto& [labelName, fieldName] : pairs) {
        auto* label = form->Find<TLabel>(labelName);
        TControl* field = form->Find<TControl>(fieldName);
        label->SetFocusControl(*field);
        // The window just before the field in the Z order must be its label. Screen readers take
        // the name of a field from the static text in that place.
        EXPECT_EQ(::GetWindow(HandleOf(*field), GW_HWNDPREV), HandleOf(*label)) << labelName;
    }
    // The pairs are checked again after the last move, because placing a later label could have
    // come between an earlier label and its field.
    for (const auto& [labelName, fieldName] : pairs)
        EXPECT_EQ(::GetWindow(HandleOf(*form->Find<TControl>(fieldName)), GW_HWNDPREV),
                  HandleOf(*form->Find<TLabel>(labelName)))
            << labelName;
    EXPECT_EQ(tabOrder(), before);
}

TEST(NeutralFormWin32, CloseRunsOnCloseOnceAndEndsWaitingBoxes) {
    const auto form = ShownTestForm();
    form->Bind(form->Handlers());
    // The close is arranged before the box opens, because ShowMessageBox does not return until the
    // box has been answered or ended.
    Meanwhile([&form] { form->Close(); });
    // Nobody answers this box: closing the form ends it, and the caller gets IDCANCEL, so code
    // waiting for a yes does not go on.
    EXPECT_EQ(win32::ShowMessageBox("資金を書き換えますか？", "カザミドリ３", 33), IDCANCEL);
    EXPECT_TRUE(form->Closed());
    EXPECT_EQ(form->Runs["CloseApp"], 1);
    form->Close();
    ::SendMessageW(form->WindowHandle(), WM_CLOSE, 0, 0);
    // Neither a second Close nor a WM_CLOSE may run the handler again, or it would clean up twice.
    EXPECT_EQ(form->Runs["CloseApp"], 1);
    EXPECT_EQ(win32::WaitingMessageBoxes(), 0);
    Pump();
}

TEST(NeutralFormWin32, AnOnCloseThatThrowsIsShownAndTheWindowStillCloses) {
    const auto form = ShownTestForm();
    THandlers handlers = form->Handlers();
    // Only this entry is replaced; the other handlers stay, as Bind throws if one is missing.
    handlers["CloseApp"] = [] { throw std::runtime_error("解放に失敗しました。"); };
    form->Bind(handlers);
    std::vector<std::string> shown;
    win32::TWin32Form::SetExceptionHandler(
        [&shown](const std::exception& error) { shown.push_back(error.what()); });
    // The handle is kept from before the close, since the form no longer gives it afterwards and
    // IsWindow needs it below.
    const HWND window = form->WindowHandle();
    form->Close();
    // The exception handler is shared by all forms and refers to a local variable of this test, so
    // it has to be taken out before the test ends.
    win32::TWin32Form::SetExceptionHandler({});
    EXPECT_EQ(shown, std::vector<std::string>{"解放に失敗しました。"});
    EXPECT_TRUE(form->Closed());
    EXPECT_FALSE(::IsWindow(window));
    Pump();
}

TEST(NeutralFormWin32, OneDroppedFileReachesOnDropFileInUtf8) {
    // The folder is declared before the form and so destroyed after it: the files are removed when
    // no window can be using them.
    TTempFolder folder;
    const std::wstring save = folder.File(L"カザミドリ３ AV1.DAT");
    const std::wstring other = folder.File(L"AV2.DAT");
    const std::wstring sub = folder.Folder(L"セーブ");
    const auto form = ShownTestForm();
    std::vector<std::string> dropped;
    form->OnDropFile = [&dropped](const std::string& path) { dropped.push_back(path); };
    // Without it the shell sends no drop at all.
    EXPECT_NE(::GetWindowLongPtrW(form->WindowHandle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);

    Drop(form->WindowHandle(), {save});
    ASSERT_EQ(dropped.size(), 1U);
    // The path comes from the shell in UTF-16 and must arrive whole as UTF-8, with its space and
    // its full-width characters.
    EXPECT_EQ(dropped[0], win32::Narrow(save));
    EXPECT_NE(dropped[0].find("カザミドリ３ AV1.DAT"), std::string::npos);

    Drop(form->WindowHandle(), {sub});
    Drop(form->WindowHandle(), {save, other});
    // A folder, or more than one file at a time, is ignored, so the count stays at the 1 from the
    // first drop.
    EXPECT_EQ(dropped.size(), 1U);
}

// Run only as the child of the test below, with the arguments it gives.
TEST(ProgramArgumentsWin32, DISABLED_Child) {
    // The name of the program is not in the list. The two test flags are, although the test
    // library takes its own flags out of argv, because the words come from the command line of the
    // process.
    const std::vector<std::string> expected = {
        "--gtest_also_run_disabled_tests",
        "--gtest_filter=ProgramArgumentsWin32.DISABLED_Child",
        "カザミドリ３ AV1.DAT",
        "a\"b",
        "ü",
        "x\"y z"};
    // With no argv at all the same words must come out, so the answer cannot have been built from
    // what is passed in.
    EXPECT_EQ(ProgramArguments(0, nullptr), expected);
    // The process's own argv: every word, whatever the C runtime counted.
    EXPECT_EQ(ProgramArguments(__argc, __argv), expected);
}

TEST(ProgramArgumentsWin32, JapaneseArgumentsComeAsUtf8) {
    wchar_t self[MAX_PATH + 1] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH + 1);
    // The path of the program is quoted, as it may contain spaces. The next words try a name with
    // a space, an escaped quote that stays part of its word, and a letter outside the Japanese
    // code page.
    std::wstring command = L"\"" + std::wstring(self) +
                           L"\" --gtest_also_run_disabled_tests"
                           L" --gtest_filter=ProgramArgumentsWin32.DISABLED_Child"
                           L" \"カザミドリ３ AV1.DAT\" a\\\"b ü"
                           // "" inside quotes is a quote and the quoting goes on (the C
                           // runtime's rule; CommandLineToArgvW would make two words of it).
                           L" \"x\"\"y z\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant.
    ASSERT_TRUE(::CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                 &startup, &process));
    // A child that hangs fails the test after 60 seconds instead of stopping the whole run.
    ASSERT_EQ(::WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
    // The start value 1 counts as a failure, so an exit code that could not be read does not pass
    // for success.
    DWORD code = 1;
    ::GetExitCodeProcess(process.hProcess, &code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    // The child's checks reach this test only through its exit code, which is 0 when its tests
    // passed.
    EXPECT_EQ(code, 0U);
}

TEST(PathsNeutralWin32, AbsolutePathAgainstTheStartFolderAndLocalPathFromCp932) {
    TTempFolder folder;
    // The start folder is put back before the test ends. Other tests depend on it, and Windows
    // does not remove a folder that is the current one of a process.
    wchar_t was[MAX_PATH + 1] = {};
    ::GetCurrentDirectoryW(MAX_PATH + 1, was);
    ASSERT_TRUE(::SetCurrentDirectoryW(folder.Path.c_str()));
    const std::string here = win32::Narrow(folder.Path);
    // A relative path gets the current folder in front. One with a drive or a server is returned
    // as it stands, so the slashes and the ".." of the fourth case are kept and not resolved.
    const std::pair<const char*, std::string> cases[] = {
        {"AV1.DAT", here + "\\AV1.DAT"},
        {"セーブ\\AV1.DAT", here + "\\セーブ\\AV1.DAT"},
        {"C:\\ゲーム\\AV1.DAT", "C:\\ゲーム\\AV1.DAT"},
        {"C:/ゲーム/../AV1.DAT", "C:/ゲーム/../AV1.DAT"},
        {"\\\\server\\share\\AV1.DAT", "\\\\server\\share\\AV1.DAT"},
    };
    for (const auto& [path, absolute] : cases)
        EXPECT_EQ(AbsolutePath(path), absolute) << path;
    ::SetCurrentDirectoryW(was);

    EXPECT_EQ(DisplayPath("C:\\ゲーム\\AV1.DAT"), "C:\\ゲーム\\AV1.DAT");
    UseInstallationOf("Software\\CLASSES\\KAZAMIDORI");
    // "C:\カザミ\" in CP932.
    EXPECT_EQ(LocalPath("C:\\\x83\x4a\x83\x55\x83\x7e\\"), "C:\\カザミ\\");
}

TEST(ApplicationRunWin32, QueuedCallsRunInOrderOnceRunHasShownTheMainForm) {
    // Messages still waiting from earlier tests are handled first, so that Run starts with an
    // empty queue.
    Pump();
    int argc = 1;
    char name[] = "kz3";
    char* argv[] = {name, nullptr};
    TApplication application(argc, argv);
    application.Initialize();
    application.SetTitle("カザミドリ３");
    // CreateForm fills this pointer in, and the first form made becomes the main form. The queued
    // functions hold the variable by reference and use it only once Run is going.
    TTestForm* form = nullptr;
    application.CreateForm(form);
    ASSERT_EQ(application.MainForm(), form);
    form->Bind(form->Handlers());
    std::vector<std::string> order;
    bool shown = false;
    application.Queue([&] {
        order.push_back("first");
        // Visibility is noted inside the call because it can be seen only while Run is at work;
        // after it the form is closed.
        shown = ::IsWindowVisible(form->WindowHandle());
    });
    application.Queue([&] {
        order.push_back("second");
        // Closing the main form is what lets Run return, so this call has to be the last one
        // queued.
        form->Close();
    });
    // Queue only stores the calls. If one ran at once, it would find the form not yet shown.
    EXPECT_TRUE(order.empty());
    application.Run();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(shown);
    EXPECT_EQ(form->Runs["CloseApp"], 1);
}

} // namespace
