/*
 * Grabs the contents of a Qt Quick window and stores them as a PNG named after the current time,
 * in a given folder or else the temporary one. TakeScreenshot builds the path and grabs the image,
 * and SavePicture obtains a descriptor and writes through it. Files are created exclusively: an
 * earlier picture of the same user is replaced, while a name held by anything else leads to a
 * fresh random name. That choice rests on errno being EEXIST, which the helpers must preserve.
 */
#include "gui/screen_saver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QQuickWindow>
#include <QStandardPaths>

#include "gui/nulo_gui_app.h"
#include "oxa/exception.h"
#include "oxa/trace.h"
#include "vul_utils/date_to_string.h"

namespace vul::tools {

namespace {

constexpr char kPictureSuffix[] = ".png";

// With O_CREAT, O_EXCL makes the call fail with EEXIST if the name exists in any form, even as a
// dangling link.
int OpenExclusive(const QByteArray& path) {
    return ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

std::time_t CurrentTime() { return std::time(nullptr); }

// A new file (0600, created exclusively) under path's name with a random part before its ".png";
// the descriptor with its path, or -1 with errno.
int CreateFreshPictureFile(const QString& path, QString& freshPath) {
    // mkostemps fills in the six X characters in place and must be told the length of what follows
    // them, 4 for ".png": "a.png" becomes something like "a-k3Xp9Q.png".
    QByteArray name = QFile::encodeName(path);
    if (name.endsWith(kPictureSuffix)) name.chop(static_cast<int>(std::strlen(kPictureSuffix)));
    name += QByteArray("-XXXXXX") + kPictureSuffix;
    const int fd = ::mkostemps(name.data(), static_cast<int>(std::strlen(kPictureSuffix)), O_CLOEXEC);
    if (fd >= 0) freshPath = QFile::decodeName(name);
    return fd;
}

// Goes to the error stream once per process; later cases appear in the trace alone.
void ReportTakenNameOnce(const QString& path, const QString& freshPath) {
    static std::once_flag reported;
    std::call_once(reported, [&] {
        std::cerr << "Screenshots: the name " << path.toStdString()
                  << " is taken by something that is not a picture of this user; the picture is saved as "
                  << freshPath.toStdString() << ", and later ones likewise under fresh names" << std::endl;
    });
}

}  // namespace

ScreenSaver::ScreenSaver(QObject* parent) : QObject(parent), m_clock(&CurrentTime) {}

ScreenSaver::ScreenSaver(const QString& folder, Clock clock, QObject* parent)
    : QObject(parent), m_folder(folder), m_clock(clock ? clock : &CurrentTime) {}

// The name is precise to a second, so two pictures taken within the same second share it and the
// later one replaces the earlier.
QString ScreenSaver::FileNameFor(std::time_t when) {
    return QStringLiteral("screen-") + QString::fromStdString(vul::utils::DateToString(when, "%Y-%m-%d %H:%M:%S")) +
           QStringLiteral(".png");
}

int ScreenSaver::CreatePictureFile(const QString& path) {
    const QByteArray nativePath = QFile::encodeName(path);
    int fd = OpenExclusive(nativePath);
    if (fd >= 0 || errno != EEXIST)
        return fd;

    // The temporary folder is shared: only an earlier picture of ours (a plain file of this user)
    // is replaced, and the new file is created afresh, so nothing planted there is ever written to.
    struct stat existing {};
    // lstat looks at the name itself, so a symbolic link fails the regular-file test below instead
    // of passing for its target.
    if (::lstat(nativePath.constData(), &existing) != 0)
        return -1;
    if (!S_ISREG(existing.st_mode) || existing.st_uid != ::geteuid()) {
        // The successful lstat left no meaningful errno, and SavePicture needs EEXIST to switch to
        // a fresh name.
        errno = EEXIST;
        return -1;
    }
    if (::unlink(nativePath.constData()) != 0)
        return -1;
    // If someone takes the name again after the unlink, this fails with EEXIST and the caller
    // falls back to a fresh name.
    return OpenExclusive(nativePath);
}

QString ScreenSaver::Folder() const {
    return m_folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::TempLocation) : m_folder;
}

// Returns true once the PNG has been written. savedAs is set as soon as the file exists, so it can
// hold a path even when a later step returns false.
bool ScreenSaver::SavePicture(const QImage& picture, const QString& path, QString* savedAs) {
    QString written = path;
    int fd = CreatePictureFile(path);
    if (fd < 0 && errno == EEXIST) {
        fd = CreateFreshPictureFile(path, written);
        if (fd >= 0) {
            OXA_TRACE(gui::GetTracer(), oxa::traceLevelWarning,
                      "TakeScreenshot"
                          << " the name " << path.toStdString()
                          << " is taken by something that is not a picture of this user; saved as "
                          << written.toStdString());
            ReportTakenNameOnce(path, written);
        }
    }
    if (fd < 0) {
        // Saved first, since building the trace line can change errno.
        const int error = errno;
        OXA_TRACE(gui::GetTracer(), oxa::traceLevelError,
                  "TakeScreenshot"
                      << " cannot create " << path.toStdString() << ": " << std::strerror(error));
        return false;
    }
    if (savedAs) *savedAs = written;
    QFile file;
    // On success QFile owns the descriptor and closes it; on failure it is still ours to close.
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return picture.save(&file, "PNG");
}

void ScreenSaver::TakeScreenshot(QQuickWindow* quickWindow) {
    // A slot that QML calls: nothing may leave it.
    try {
        OXA_TRACE(gui::GetTracer(), oxa::traceLevelInfo, "TakeScreenshot");
        // The clock is read before the grab, so the name carries the time of the request.
        const QString path = QDir(Folder()).absoluteFilePath(FileNameFor(m_clock()));
        if (!quickWindow) return;
        const QImage picture = quickWindow->grabWindow();
        if (picture.isNull()) {
            OXA_TRACE(gui::GetTracer(), oxa::traceLevelError,
                      "TakeScreenshot"
                          << " the window gave no picture");
            return;
        }
        SavePicture(picture, path);
    } catch (...) {
        oxa::TraceCurrentException(gui::GetTracer(), "TakeScreenshot: ");
    }
}

}  // namespace vul::tools
