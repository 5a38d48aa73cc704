// The table generated from Unit1.ui, against what the form file itself says. Built for both
// systems: the Windows window is made from this table, the Qt one from the same file by uic.

#include "Unit1FormTable.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string_view>

namespace {

using std::string_view;

const form::TRow* Find(string_view name) {
    for (const form::TRow& c : form::Unit1::Rows) {
        if (c.Name != nullptr && name == c.Name)
            return &c;
    }
    return nullptr;
}

void ExpectRect(const std::optional<form::TRect>& r, int x, int y, int width, int height) {
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->X, x);
    EXPECT_EQ(r->Y, y);
    EXPECT_EQ(r->Width, width);
    EXPECT_EQ(r->Height, height);
}

void ExpectFont(const std::optional<form::TFont>& font, string_view family, int size) {
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(string_view(font->Family), family);
    EXPECT_EQ(font->PointSize, size);
}

TEST(FormTable, TheFormComesFirst) {
    ASSERT_GE(std::size(form::Unit1::Rows), 1u);
    const form::TRow& f = form::Unit1::Rows[0];
    EXPECT_EQ(string_view(form::Unit1::FormClass), "TForm1");
    EXPECT_EQ(string_view(f.Name), "TForm1");
    EXPECT_EQ(f.Parent, nullptr);
    ExpectRect(f.Geometry, 193, 108, 441, 297);
    EXPECT_EQ(string_view(f.Text), "カザミドリ３ Editor");
    ExpectFont(f.Font, "ＭＳ Ｐゴシック", 9);
    // The window's icon is compiled in from its drawn picture, not named by the form.
    EXPECT_EQ(f.Icon, nullptr);
}

// Others may be added to the file; these are there, in the file's order, inside the form.
TEST(FormTable, TheControlsOfTheFile) {
    const string_view names[] = {"OpenDialog1", "Label1",    "Label2",    "Label3",  "Label4",
                                 "Label5",      "Label6",    "Label7",    "Label8",  "CSpinEdit1",
                                 "CSpinEdit2",  "ComboBox1", "ListView1", "Bevel1",  "Bevel2",
                                 "Bevel3",      "Button1",   "Button2",   "Button3", "Button4",
                                 "Button5",     "Button6",   "Button7",   "Button8"};
    const form::TRow* previous = &form::Unit1::Rows[0];
    for (const string_view name : names) {
        const form::TRow* c = Find(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_GT(c, previous) << name;
        EXPECT_EQ(string_view(c->Parent), "TForm1");
        previous = c;
    }
}

TEST(FormTable, LabelsAndButtons) {
    const form::TRow* label2 = Find("Label2");
    ASSERT_NE(label2, nullptr);
    EXPECT_EQ(string_view(label2->Class), "TLabel");
    // The labels are no tab stops.
    EXPECT_FALSE(label2->TabOrder.has_value());
    ExpectRect(label2->Geometry, 64, 20, 186, 12);
    EXPECT_EQ(string_view(label2->Text), "---年--月--日：－－－－－－－－");
    ExpectFont(label2->Font, "ＭＳ ゴシック", 9);
    ASSERT_EQ(label2->Palette.size(), 2u);
    EXPECT_EQ(label2->Palette[0].Group, form::TColorGroup::Active);
    EXPECT_EQ(label2->Palette[1].Group, form::TColorGroup::Inactive);
    for (const form::TPaletteColor& p : label2->Palette) {
        EXPECT_EQ(p.Role, form::TColorRole::WindowText);
        EXPECT_EQ(p.Color.Red, 0);
        EXPECT_EQ(p.Color.Green, 0);
        EXPECT_EQ(p.Color.Blue, 255);
        EXPECT_EQ(p.Color.Alpha, 255);
    }
    const form::TRow* label3 = Find("Label3");
    ASSERT_NE(label3, nullptr);
    EXPECT_TRUE(label3->Palette.empty());

    const form::TRow* button5 = Find("Button5");
    ASSERT_NE(button5, nullptr);
    EXPECT_EQ(string_view(button5->Class), "QPushButton");
    ExpectRect(button5->Geometry, 272, 112, 73, 21);
    EXPECT_EQ(string_view(button5->Text), "99,990株");
    EXPECT_EQ(button5->AutoDefault, std::optional<bool>(false));
    EXPECT_EQ(button5->Enabled, std::nullopt);
    EXPECT_EQ(button5->Shortcut, nullptr);

    // The undo button starts disabled and has its key.
    const form::TRow* button8 = Find("Button8");
    ASSERT_NE(button8, nullptr);
    ExpectRect(button8->Geometry, 352, 256, 73, 21);
    EXPECT_EQ(string_view(button8->Text), "元に戻す");
    EXPECT_EQ(button8->Enabled, std::optional<bool>(false));
    EXPECT_EQ(string_view(button8->Shortcut), "Ctrl+Z");

    const form::TRow* bevel3 = Find("Bevel3");
    ASSERT_NE(bevel3, nullptr);
    EXPECT_EQ(string_view(bevel3->Class), "QFrame");
    ExpectRect(bevel3->Geometry, 8, 176, 425, 2);
    EXPECT_EQ(bevel3->FrameShape, form::TFrameShape::HLine);
    EXPECT_EQ(bevel3->FrameShadow, form::TFrameShadow::Sunken);
    EXPECT_FALSE(bevel3->Font.has_value());
}

TEST(FormTable, FieldsComboAndList) {
    const form::TRow* spin1 = Find("CSpinEdit1");
    ASSERT_NE(spin1, nullptr);
    EXPECT_EQ(string_view(spin1->Class), "TCSpinEdit");
    EXPECT_EQ(spin1->MaxValue, std::optional<std::int64_t>(2147483647));
    EXPECT_EQ(spin1->FocusPolicy, form::TFocusPolicy::Strong);
    const form::TRow* spin2 = Find("CSpinEdit2");
    ASSERT_NE(spin2, nullptr);
    EXPECT_EQ(spin2->MaxValue, std::optional<std::int64_t>(32767));
    ExpectRect(spin2->Geometry, 64, 144, 89, 21);

    const form::TRow* combo = Find("ComboBox1");
    ASSERT_NE(combo, nullptr);
    ExpectRect(combo->Geometry, 64, 112, 89, 20);
    EXPECT_EQ(combo->Editable, std::optional<bool>(true));
    EXPECT_EQ(combo->MaxVisibleItems, std::optional<int>(12));
    EXPECT_EQ(combo->InsertPolicy, form::TInsertPolicy::NoInsert);
    ASSERT_EQ(combo->Items.size(), 37u);
    EXPECT_EQ(string_view(combo->Items[0]), "四菱商事");
    EXPECT_EQ(string_view(combo->Items[18]), "ＡＤＫ");
    EXPECT_EQ(string_view(combo->Items[35]), "日木石油");
    EXPECT_EQ(string_view(combo->Items[36]), "[全銘柄]");

    const form::TRow* list = Find("ListView1");
    ASSERT_NE(list, nullptr);
    ExpectRect(list->Geometry, 64, 192, 265, 85);
    ASSERT_EQ(list->Columns.size(), 4u);
    const struct {
        string_view Text;
        unsigned Alignment;
    } columns[] = {{"番号", form::AlignLeft | form::AlignVCenter},
                   {"返済日", form::AlignHCenter | form::AlignVCenter},
                   {"利率", form::AlignHCenter | form::AlignVCenter},
                   {"返済額", form::AlignHCenter | form::AlignVCenter}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(string_view(list->Columns[i].Text), columns[i].Text);
        EXPECT_EQ(list->Columns[i].Alignment, columns[i].Alignment);
    }
}

TEST(FormTable, DialogTabOrderAndBindings) {
    const form::TRow* dialog = Find("OpenDialog1");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(string_view(dialog->Class), "TOpenDialog");
    EXPECT_FALSE(dialog->Geometry.has_value());
    EXPECT_EQ(string_view(dialog->Title), "データ選択");
    EXPECT_EQ(string_view(dialog->Filter),
              "カザミドリ３　セーブデータ|AV?.DAT|すべてのファイル (*.*)|*.*");

    const string_view stops[] = {"Button1",   "Button2",    "Button3",   "Button4",
                                 "Button5",   "Button6",    "Button7",   "CSpinEdit1",
                                 "ComboBox1", "CSpinEdit2", "ListView1", "Button8"};
    int previous = -1;
    for (const string_view name : stops) {
        const form::TRow* c = Find(name);
        ASSERT_NE(c, nullptr) << name;
        ASSERT_TRUE(c->TabOrder.has_value()) << name;
        EXPECT_GT(*c->TabOrder, previous) << name;
        previous = *c->TabOrder;
    }
    EXPECT_EQ(Find("Button1")->TabOrder, std::optional<int>(0));

    const struct {
        string_view Sender, Signal, Handler;
    } bindings[] = {
        {"TForm1", "OnClose", "CloseApp"},          {"Button1", "clicked", "Button1Click"},
        {"Button2", "clicked", "Button2Click"},     {"Button3", "clicked", "Button3Click"},
        {"Button4", "clicked", "Button4Click"},     {"Button5", "clicked", "Button5Click"},
        {"Button6", "clicked", "Button6Click"},     {"Button7", "clicked", "Button7Click"},
        {"Button8", "clicked", "Button8Click"},     {"ComboBox1", "OnChange", "ChangeKabu"},
        {"ListView1", "OnDblClick", "Button7Click"}};
    for (const auto& b : bindings) {
        const bool found = std::any_of(
            std::begin(form::Unit1::Connections), std::end(form::Unit1::Connections),
            [&](const form::TConnection& c) {
                return b.Sender == c.Sender && b.Signal == c.Signal && b.Handler == c.Handler;
            });
        EXPECT_TRUE(found) << b.Sender << " " << b.Signal << " " << b.Handler;
    }
}

} // namespace
