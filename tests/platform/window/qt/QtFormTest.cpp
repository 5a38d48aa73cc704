// The Qt form made from a table of its own: each row becomes the neutral control its class
// names, whatever order the setup made the widgets in, and a row the back end cannot make, or an
// event a control does not have, is refused.

#include "QtForm.h"
#include "Form.h"
#include "QtOpenDialog.h"

#include <QPushButton>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

// Each widget as uic makes it for the rows below, in the reverse of their order.
void SetupEveryKind(QWidget* form) {
    // The name and the size are those of the first row of EveryKind, and the other rows give this
    // name as their Parent.
    form->setObjectName(QStringLiteral("TTest"));
    form->resize(240, 120);
    const auto named = [](QWidget* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
    };
    // The parent passed to each constructor owns the widget, so nothing here is deleted by hand.
    // The object name is the only link between a widget and its row.
    named(new qt::TQtOpenDialog(form), "OpenDialog1");
    named(new qt::TQtListView(form), "ListView1");
    named(new qt::TQtComboBox(form), "ComboBox1");
    named(new qt::TQtCSpinEdit(form), "CSpinEdit1");
    named(new QPushButton(form), "Button1");
    named(new QFrame(form), "Bevel1");
    named(new qt::TQtLabel(form), "Label1");
}

// The form's own row comes first, and ARowTheBackEndCannotMakeIsRefused reuses it as EveryKind[0].
// The classes mix Qt names with others: the QFrame row is found as a TBevel and the QPushButton
// row as a TButton.
constexpr form::TRow EveryKind[] = {
    {.Class = "QWidget", .Name = "TTest", .Geometry = form::TRect{0, 0, 240, 120}},
    {.Class = "TLabel", .Name = "Label1", .Parent = "TTest"},
    {.Class = "QFrame", .Name = "Bevel1", .Parent = "TTest"},
    {.Class = "QPushButton", .Name = "Button1", .Parent = "TTest"},
    {.Class = "TCSpinEdit", .Name = "CSpinEdit1", .Parent = "TTest"},
    {.Class = "TComboBox", .Name = "ComboBox1", .Parent = "TTest"},
    {.Class = "TListView", .Name = "ListView1", .Parent = "TTest"},
    {.Class = "TOpenDialog", .Name = "OpenDialog1", .Parent = "TTest"},
};

// The using declarations make Bind and Find callable from the tests.
class TTestForm : public TForm {
public:
    explicit TTestForm(const TFormResource& resource) : TForm(resource) {}
    using TForm::Bind;
    using TForm::Find;
};

// Goes past the neutral controls to the Qt widget itself, by object name at any depth below the
// form. The result is null when no widget has the name.
QWidget* Child(const TForm& form, const char* name) {
    return qt::Widget(form)->findChild<QWidget*>(QString::fromLatin1(name));
}

TEST(QtForm, EachRowIsTheNeutralControlOfItsClassOverTheWidgetOfItsName) {
    const TTestForm form(TFormResource{&SetupEveryKind, EveryKind, {}});
    const std::pair<const char*, TControl*> found[] = {
        {"Label1", form.Find<TLabel>("Label1")},
        {"Bevel1", form.Find<TBevel>("Bevel1")},
        {"Button1", form.Find<TButton>("Button1")},
        {"CSpinEdit1", form.Find<TCSpinEdit>("CSpinEdit1")},
        {"ComboBox1", form.Find<TComboBox>("ComboBox1")},
        {"ListView1", form.Find<TListView>("ListView1")},
    };
    for (const auto& [name, control] : found) {
        SCOPED_TRACE(name);
        // Comparing pointers shows that the control stands over the very widget the setup made,
        // not over a second one of the same kind.
        EXPECT_EQ(qt::Widget(*control), Child(form, name));
    }
    // A label is a frame to Qt; its row makes it a label only.
    EXPECT_THROW(form.Find<TBevel>("Label1"), std::logic_error);
    EXPECT_NE(form.Find<TOpenDialog>("OpenDialog1"), nullptr);
}

TEST(QtForm, AConnectionToAnEventItsControlHasNotIsRefusedByName) {
    // The first four connections pair a control with an event it has, the other six do not. The
    // refused ones are reported in the order of this table, each as control.event -> handler.
    constexpr form::TConnection connections[] = {
        {"Button1", "clicked", "Click"},      {"ComboBox1", "OnChange", "Change"},
        {"ListView1", "OnDblClick", "Click"}, {"TTest", "OnClose", "Close"},
        {"Bevel1", "clicked", "Click"},       {"Label1", "clicked", "Click"},
        {"Button1", "OnChange", "Change"},    {"CSpinEdit1", "OnChange", "Change"},
        {"OpenDialog1", "clicked", "Click"},  {"TTest", "clicked", "Click"},
    };
    TTestForm form(TFormResource{&SetupEveryKind, EveryKind, connections});
    int clicks = 0;
    int changes = 0;
    int closes = 0;
    // Several connections may share one handler: Click serves both Button1 and ListView1, so one
    // click and one double click make clicks 2.
    const THandlers handlers = {
        {"Click", [&] { ++clicks; }}, {"Change", [&] { ++changes; }}, {"Close", [&] { ++closes; }}};
    try {
        // Bind goes through the whole table before it throws, which is why the message can list
        // all six refusals and the four good connections work afterwards. FAIL() returns from the
        // test rather than throwing, so the catch below cannot swallow it.
        form.Bind(handlers);
        FAIL() << "the connections were all bound";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(),
                     "the form's connections cannot be bound: Bevel1.clicked -> Click, "
                     "Label1.clicked -> Click, Button1.OnChange -> Change, "
                     "CSpinEdit1.OnChange -> Change, OpenDialog1.clicked -> Click, "
                     "TTest.clicked -> Click");
    }
    // Those it could bind are bound.
    static_cast<QPushButton*>(Child(form, "Button1"))->click();
    emit static_cast<qt::TQtComboBox*>(Child(form, "ComboBox1"))->OnChange();
    emit static_cast<qt::TQtListView*>(Child(form, "ListView1"))->OnDblClick();
    // The form's own event is reached through Close() on the neutral form, while the other three
    // are raised on their Qt widgets.
    form.Close();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(closes, 1);
}

TEST(QtForm, ARowTheBackEndCannotMakeIsRefused) {
    // Turns the outcome into a string: the message of the refusal, or "made" when the constructor
    // returns. Only std::runtime_error is caught, so a std::logic_error, as Bind and Find throw,
    // would escape and fail the test.
    const auto refusal = [](std::span<const form::TRow> rows) -> std::string {
        try {
            TTestForm form(TFormResource{&SetupEveryKind, rows, {}});
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return "made";
    };
    // The setup does make a widget named Label1, so the class is the only thing wrong with this
    // row.
    constexpr form::TRow unknownClass[] = {
        EveryKind[0],
        {.Class = "TMemo", .Name = "Label1", .Parent = "TTest"},
    };
    EXPECT_EQ(refusal(unknownClass), "a control this back end does not make: TMemo Label1");
    // Here it is the other way round: TLabel is a class the form can make, but no widget is called
    // Label2.
    constexpr form::TRow noWidget[] = {
        EveryKind[0],
        {.Class = "TLabel", .Name = "Label2", .Parent = "TTest"},
    };
    EXPECT_EQ(refusal(noWidget), "the form's setup made no Label2");
    // The full table through the same lambda shows that the refusals above come from their rows
    // and not from the setup.
    EXPECT_EQ(refusal(EveryKind), "made");
}

} // namespace
