// The editor's window as kz3_startup_timer starts it: the editor's own entry point, with the
// window's first paint reported (FirstPaint.h).

#include "EditorMain.h"
#include "FirstPaint.h"
#include "QtApplication.h"
#include "QtForm.h"

int main(int argc, char** argv) {
    firstpaint::TFirstPaint firstPaint(firstpaint::MonotonicNs());
    return RunEditor(argc, argv, [&firstPaint](TApplication& application) {
        firstPaint.Built();
        qt::Widget(*application.MainForm())->installEventFilter(&firstPaint);
    });
}
