// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktopstart.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace ui {

namespace {

constexpr char Request[] = "raise\n";

// A name in the abstract socket namespace (no file in any folder), one per
// user and folder as it is on disk: jp.example.pinora/UID/HASH.
bool addressOf(const QString &folder, sockaddr_un &address, socklen_t &length)
{
    QString path = QFileInfo(folder).canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    const QByteArray name = "jp.example.pinora/" + QByteArray::number(uint(getuid())) + '/' + hash;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) + 1 > sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
    length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));
    return true;
}

// The other end belongs to this user.
bool sameUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

} // namespace

bool RaiseRunningCopy(const QString &folder)
{
    sockaddr_un address;
    socklen_t length = 0;
    if (!addressOf(folder, address, length))
        return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool sent = false;
    if (connect(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0 && sameUser(fd))
        sent = send(fd, Request, sizeof Request - 1, MSG_NOSIGNAL) == ssize_t(sizeof Request - 1);
    close(fd);
    return sent;
}

RunningCopyListener::RunningCopyListener(const QString &programFolder, const QString &dataFolder, QWidget *main)
    : m_main(main)
{
    listen(programFolder);
    const QString data = QFileInfo(dataFolder).canonicalFilePath();
    if (!data.isEmpty() && data != QFileInfo(programFolder).canonicalFilePath())
        listen(data);
}

RunningCopyListener::~RunningCopyListener()
{
    qDeleteAll(findChildren<QSocketNotifier *>());
    for (int fd : std::as_const(m_servers))
        close(fd);
}

void RunningCopyListener::listen(const QString &folder)
{
    sockaddr_un address;
    socklen_t length = 0;
    if (!addressOf(folder, address, length))
        return;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    // A name taken already (by something that is not this program: a copy
    // of it on the folder holds the lock) leaves only the raising out.
    if (bind(fd, reinterpret_cast<const sockaddr *>(&address), length) != 0 || ::listen(fd, 4) != 0) {
        close(fd);
        return;
    }
    m_servers.append(fd);
    auto *n = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(n, &QSocketNotifier::activated, this, [this, fd] { accept(fd); });
}

void RunningCopyListener::accept(int server)
{
    for (;;) {
        const int fd = accept4(server, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        if (!sameUser(fd)) {
            close(fd);
            continue;
        }
        // The request comes at once after the connection; one reading of
        // it, then the connection is closed.
        auto *n = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(n, &QSocketNotifier::activated, this, [this, n, fd] {
            char text[16];
            const ssize_t got = read(fd, text, sizeof text);
            if (got < 0 && (errno == EAGAIN || errno == EINTR))
                return;
            n->setEnabled(false);
            n->deleteLater();
            close(fd);
            if (got == ssize_t(sizeof Request - 1) && std::memcmp(text, Request, size_t(got)) == 0)
                raise();
        });
    }
}

void RunningCopyListener::raise()
{
    // The dialog the program waits on (the first-run dialog, a question),
    // or the main window once it is shown.
    QWidget *w = QApplication::activeModalWidget();
    if (!w)
        w = m_main;
    if (!w || !w->isVisible())
        return;
    if (w->isMinimized())
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->raise();
    w->activateWindow();
}

QString JapaneseFontProblem()
{
    if (!QFontDatabase::families(QFontDatabase::Japanese).isEmpty())
        return QString();
    // The words in English as well: without the fonts the Japanese ones
    // show as boxes.
    return QStringLiteral("日本語の文字を表示できるフォントが見つかりません。画面の文字が□で表示されます。\r\n"
                          "次のパッケージをインストールしてから、ピノラを起動し直してください。\r\n"
                          "  sudo apt install fonts-ipafont-gothic fonts-ipafont-mincho\r\n\r\n"
                          "No font with Japanese characters is installed, so the text shows as boxes.\r\n"
                          "Install the packages fonts-ipafont-gothic and fonts-ipafont-mincho and start Pinora again.");
}

} // namespace ui
