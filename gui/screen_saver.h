// "screenSaver" of the QML documents: saves a picture of a window in the temporary folder.
#pragma once

#include <ctime>

#include <QObject>
#include <QString>

class QImage;
class QQuickWindow;

namespace vul::tools {

class ScreenSaver : public QObject {
    Q_OBJECT

public:
    // The time a picture is named after.
    using Clock = std::time_t (*)();

    // Pictures go to the user's temporary folder (QStandardPaths::TempLocation).
    explicit ScreenSaver(QObject* parent = nullptr);
    // Pictures go to folder, named after the time that clock gives (tests).
    explicit ScreenSaver(const QString& folder, Clock clock = nullptr, QObject* parent = nullptr);

    // "screen-" with the local date and time ("%Y-%m-%d %H:%M:%S") and ".png".
    static QString FileNameFor(std::time_t when);

    // Opens path for writing a new picture: created exclusively, never through a symbolic link,
    // readable by the user alone (0600). A picture of this user already there under the name is
    // replaced; anything else there (a link, another user's file, a folder) makes it fail.
    // The descriptor, or -1 with errno set.
    static int CreatePictureFile(const QString& path);

    // Writes picture as PNG into a file made by CreatePictureFile; false when either fails. The
    // temporary folder is shared: when something that is not a picture of this user has the name
    // (another user can put it there), the picture goes to a fresh name instead, the name with a
    // random part before ".png", and the standard error stream is told once in the process.
    // savedAs, when given, receives the path written.
    static bool SavePicture(const QImage& picture, const QString& path, QString* savedAs = nullptr);

public slots:
    // Saves the window's picture; failures, exceptions among them, are only traced.
    void TakeScreenshot(QQuickWindow* quickWindow);

private:
    QString Folder() const;

    QString m_folder;  // empty: the temporary folder at the time of the picture
    Clock m_clock;
};

}  // namespace vul::tools
