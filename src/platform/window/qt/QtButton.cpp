#include "QtButton.h"

namespace qt {

namespace {

bool Bind(QWidget* widget, std::string_view signal, QObject* form,
          const std::function<void()>& handler) {
    if (signal != "clicked")
        return false;
    QObject::connect(static_cast<QPushButton*>(widget), &QAbstractButton::clicked, form,
                     [handler] { handler(); });
    return true;
}

} // namespace

const TControlKind ButtonKind{"QPushButton", &MakeOver<::TButton>, &Bind};

} // namespace qt

std::string TButton::Caption() const {
    return qt::Widget(*this)->text().toStdString();
}
