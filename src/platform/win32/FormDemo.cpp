// The form from Unit1.ui on Win32 with no editor behind it, through the toolkit-free form and
// application the editor uses: to look at the window as the build makes it. Each bound event says
// which handler it would run.
//
//   kz3_form_demo [--rows]   --rows fills the list with two rows of the editor's format

#include "Application.h"
#include "MessageBox.h"
#include "Unit1FormTable.h"
#include "Unit1Resource.h"

#include <string>

namespace {

class TDemoForm : public TForm {
public:
    TDemoForm() : TForm(Unit1Resource()) {
        THandlers handlers;
        for (const form::TConnection& connection : form::Unit1::Connections) {
            const std::string name = connection.Handler;
            handlers[name] = [name] { MessageBoxA(nullptr, name.c_str(), "kz3_form_demo", MB_OK); };
        }
        handlers["CloseApp"] = [] {};
        Bind(handlers);

        // What the editor's start-up does to the form's look: the widths of the list's columns,
        // the first company chosen.
        auto* list = Find<TListView>("ListView1");
        const int widths[] = {0, 97, 53, 111};
        for (int column = 0; column < 4; ++column)
            list->SetColumnWidth(column, widths[column]);
        Find<TComboBox>("ComboBox1")->SetItemIndex(0);
    }

    void AddRows() {
        auto* list = Find<TListView>("ListView1");
        list->AddRow("1", {"025年04月", "5.0%", "  100,000,000円"});
        list->AddRow("3", {"027年10月", "7.5%", "   25,000,000円"});
    }

    void FocusFirstButton() { Find<TButton>("Button1")->SetFocus(); }
};

} // namespace

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    application.Initialize();
    application.SetTitle("kz3_form_demo");
    TDemoForm* form = nullptr;
    application.CreateForm(form);
    const auto arguments = ProgramArguments(argc, argv);
    if (!arguments.empty() && arguments[0] == "--rows")
        form->AddRows();
    // The focus on the first button, as the editor's start-up leaves it.
    application.Queue([form] { form->FocusFirstButton(); });
    application.Run();
    return 0;
}
