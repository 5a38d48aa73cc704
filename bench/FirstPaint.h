#pragma once
// What a window started by kz3_startup_timer reports: the platform's name, the CLOCK_MONOTONIC
// times at which main() was entered, the window was built and its first paint event arrived, and
// the process's peak memory (VmHWM) then. The process ends right at that paint: what comes after
// it (the loop, the teardown) is not part of a start, and under callgrind it would be counted.
// Plain Qt and the C library only, so that each program that includes it pays the same for it.

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace firstpaint {

inline std::int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The process's peak resident memory so far, in KiB, or -1. Read with stdio, not iostreams, so
// that a program that has no use for iostreams does not start them for this.
inline long PeakKiB() {
    std::FILE* status = std::fopen("/proc/self/status", "re");
    if (status == nullptr)
        return -1;
    long peak = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            peak = std::atol(line + 6);
            break;
        }
    }
    std::fclose(status);
    return peak;
}

class TFirstPaint : public QObject {
public:
    explicit TFirstPaint(std::int64_t mainEntered) : MainEntered(mainEntered) {}

    // The window is built: what follows up to the paint is showing it.
    void Built() { BuiltAt = MonotonicNs(); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const std::int64_t at = MonotonicNs();
            std::printf("platform %s\nmain %lld\nbuilt %lld\npainted %lld\npeak %ld\n",
                        QGuiApplication::platformName().toUtf8().constData(),
                        static_cast<long long>(MainEntered), static_cast<long long>(BuiltAt),
                        static_cast<long long>(at), PeakKiB());
            std::fflush(stdout);
            std::_Exit(0);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::int64_t MainEntered;
    std::int64_t BuiltAt = 0;
};

} // namespace firstpaint
