#pragma once
// The Qt side of the application object (Application.h): the QApplication, which ends the run
// when the main form has closed and shows an exception that leaves an event handler.

#include "Application.h"

#include <QApplication>

class TNativeApplication : public QApplication {
    Q_OBJECT
public:
    TNativeApplication(int& argc, char** argv, TApplication& owner);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    TApplication& Owner;
};
