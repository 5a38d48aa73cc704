#include "QtLabel.h"

namespace qt {

TQtLabel::TQtLabel(QWidget* parent) : QLabel(parent) {
    setWordWrap(false);
    setMargin(0);
    setIndent(0);
}

void TQtLabel::SetCaption(const QString& caption) {
    setText(caption);
    // A child keeps its top-left corner through adjustSize; only the size follows the text.
    adjustSize();
}

const TControlKind LabelKind{"TLabel", &MakeOver<::TLabel>};

} // namespace qt

std::string TLabel::Caption() const {
    return qt::Widget(*this)->text().toStdString();
}

void TLabel::SetCaption(std::string_view caption) {
    qt::Widget(*this)->SetCaption(
        QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

void TLabel::SetFocusControl(TControl& control) {
    qt::TQtLabel* label = qt::Widget(*this);
    QWidget* field = qt::Widget(control);
    label->setBuddy(field);
    field->setAccessibleName(label->text());
}
