#include "gui/screen_saver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QQuickWindow>
#include <QStandardPaths>

#include "gui/nulo_gui_app.h"
#include "oxa/trace.h"
#include "vul_utils/date_to_string.h"

namespace vul::tools {

namespace {

int OpenExclusive(const QByteArray& path) {
    return ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

}  // namespace

ScreenSaver::ScreenSaver(QObject* parent) : QObject(parent) {}

ScreenSaver::ScreenSaver(const QString& folder, QObject* parent) : QObject(parent), m_folder(folder) {}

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
    if (::lstat(nativePath.constData(), &existing) != 0)
        return -1;
    if (!S_ISREG(existing.st_mode) || existing.st_uid != ::geteuid()) {
        errno = EEXIST;
        return -1;
    }
    if (::unlink(nativePath.constData()) != 0)
        return -1;
    return OpenExclusive(nativePath);
}

QString ScreenSaver::Folder() const {
    return m_folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::TempLocation) : m_folder;
}

bool ScreenSaver::SavePicture(const QImage& picture, const QString& path) {
    const int fd = CreatePictureFile(path);
    if (fd < 0) {
        const int error = errno;
        OXA_TRACE(gui::GetTracer(), oxa::traceLevelError,
                  "TakeScreenshot" << " cannot create " << path.toStdString() << ": " << std::strerror(error));
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return picture.save(&file, "PNG");
}

void ScreenSaver::TakeScreenshot(QQuickWindow* quickWindow) {
    OXA_TRACE(gui::GetTracer(), oxa::traceLevelInfo, "TakeScreenshot");
    const QString path = QDir(Folder()).absoluteFilePath(FileNameFor(std::time(nullptr)));
    if (!quickWindow)
        return;
    const QImage picture = quickWindow->grabWindow();
    if (picture.isNull()) {
        OXA_TRACE(gui::GetTracer(), oxa::traceLevelError, "TakeScreenshot" << " the window gave no picture");
        return;
    }
    SavePicture(picture, path);
}

}  // namespace vul::tools
