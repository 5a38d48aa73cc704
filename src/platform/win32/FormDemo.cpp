// The form from Unit1.ui on Win32 with no editor behind it: to look at the window as the table
// makes it. Each bound event says which handler it would run.
//
//   kz3_form_demo [--rows]   --rows fills the list with two rows of the editor's format

#include "Unit1FormTable.h"
#include "Win32Dialogs.h"
#include "Win32Form.h"

#include <cstring>
#include <string>

int main(int argc, char** argv) {
    win32::TForm form(form::Unit1::Controls);
    win32::THandlers handlers;
    for (const form::TConnection& connection : form::Unit1::Connections) {
        const std::string name = connection.Handler;
        handlers[name] = [name] { win32::ShowMessageBox(name, "kz3_form_demo", MB_OK); };
    }
    handlers["CloseApp"] = [] {};
    if (!form.Bind(form::Unit1::Connections, handlers).empty())
        return 2;

    // What the editor's start-up does to the form's look: the widths of the list's columns, the
    // first company chosen, the focus on the first button.
    auto* list = form.Find<win32::TListView>("ListView1");
    const int widths[] = {0, 97, 53, 111};
    for (int column = 0; column < 4; ++column)
        list->SetColumnWidth(column, widths[column]);
    form.Find<win32::TComboBox>("ComboBox1")->SetItemIndex(0);
    if (argc > 1 && std::strcmp(argv[1], "--rows") == 0) {
        list->AddRow("1", {"025年04月", "5.0%", "  100,000,000円"});
        list->AddRow("3", {"027年10月", "7.5%", "   25,000,000円"});
    }
    form.Show();
    ::SetFocus(form.Find<win32::TButton>("Button1")->Handle());
    return win32::TForm::Run();
}
