// Shared pieces of the fuzz targets: the Qt application object the readers
// and the drawing need (on the offscreen platform), message boxes answered
// without a window, and a check that stops the run with its reason.
#pragma once

#include "platform/messages.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unistd.h>

namespace fuzz {

// Makes the application object once; call from LLVMFuzzerInitialize.
inline void InitQt()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication *app = new QGuiApplication(argc, argv);  // lives to the end
    (void)app;
    // Every message box is answered at once, as by a user pressing Ok.
    platform::SetMessageHandler([](const platform::MessageRequest &) { return platform::MsgResult::Ok; });
    // The font database loads on first use; load it before any input runs.
    (void)QFontMetrics(QFont()).horizontalAdvance(QStringLiteral("0"));
}

// The template of a temporary folder for files a target writes on every
// input: in memory where the system has a folder for that, since every save
// is synced to the disk.
inline QString ScratchFolder()
{
    const char *shm = "/dev/shm";
    return QString::fromLatin1(access(shm, W_OK) == 0 ? shm : "/tmp") + QStringLiteral("/fuzz-XXXXXX");
}

[[noreturn]] inline void Fail(const char *what, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::abort();
}

inline std::string_view View(const uint8_t *data, size_t size)
{
    return std::string_view(reinterpret_cast<const char *>(data), size);
}

} // namespace fuzz

// A broken invariant is a crash that libFuzzer keeps as an artifact.
#define FUZZ_CHECK(cond) ((cond) ? (void)0 : ::fuzz::Fail(#cond, __FILE__, __LINE__))
