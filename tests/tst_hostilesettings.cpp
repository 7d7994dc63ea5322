// "settings.ini" as people and systems leave it, not only as the launcher writes it: lines the INI
// reader does not understand, a folder or a disk that refuses the save, and paths that are not
// regular files. Whatever the file, the window appears at once, nothing but "settings.ini" is ever
// written, and the warning appears exactly when the choices of the run were not saved.

#include "linebreaks.h"
#include "mainwindow.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#endif

enum class Hostile {
    CommentLine,
    CommentLineInReadOnlyFolder,
    CommentLineOnFullDisk,
    ByteOrderMark,
    ByteOrderMarkOnFullDisk,
    Fifo,
    Socket,
    SymlinkToFifo,
    SymlinkToDevice,
    SymlinkToRegularFile,
    LockFolder,
    LockFifo,
    LockSymlink,
    LockHeld,
    FifoAfterStart,
};
Q_DECLARE_METATYPE(Hostile)

class tst_HostileSettings : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSupport::initWidgetTests(); }

private slots:
    void closeSavesOrWarns_data();
    void closeSavesOrWarns();
};

namespace {

const QByteArray settingsText = "[Settings]\nlevelFile=mine.txt\n";
// Files that the INI reader reads, but with a complaint that the settings object keeps.
const QByteArray commentedText = "[Settings]\n# a note\nlevelFile=mine.txt\n";
const QByteArray byteOrderMarkText = "\xEF\xBB\xBF" + settingsText;

#ifdef Q_OS_UNIX
// Every entry below `folder` by its kind as it is itself (a symlink is not followed), with the
// target of a symlink and the contents of a regular file.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat status = {};
        QByteArray entry = "gone";
        if (::lstat(QFile::encodeName(path).constData(), &status) == 0) {
            if (S_ISLNK(status.st_mode)) {
                entry = "symlink to " + QFile::encodeName(QFileInfo(path).symLinkTarget());
            } else if (S_ISREG(status.st_mode)) {
                QFile file(path);
                entry = "file: " + (file.open(QIODevice::ReadOnly) ? file.readAll() : "unreadable");
            } else {
                entry = S_ISDIR(status.st_mode)    ? "folder"
                        : S_ISFIFO(status.st_mode) ? "FIFO"
                        : S_ISSOCK(status.st_mode) ? "socket"
                                                   : "device";
            }
        }
        entries.insert(QDir(folder).relativeFilePath(path), entry);
    }
    return entries;
}
#endif

// Answers every message box that appears while it lives with OK and keeps its texts. The warning of
// a close is shown inside close(), so once close() has returned an empty list means there was none.
class MessageBoxes
{
public:
    MessageBoxes()
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts.append(box->windowTitle() + QLatin1String(": ")
                             + withoutLineBreaks(box->text()) + QLatin1Char(' ')
                             + withoutLineBreaks(box->informativeText()));
                box->button(QMessageBox::Ok)->click();
            }
        });
        timer.start();
    }

    QStringList texts;

private:
    QTimer timer;
};

#ifdef Q_OS_UNIX
// Runs the current test row again in a child process of this test program as the user "nobody":
// root ignores file modes, so only a normal user meets a read-only folder. Skips the row when the
// child cannot be started.
void runCurrentRowAsNobody()
{
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("runuser"),
                {QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"),
                 QCoreApplication::applicationFilePath(),
                 QStringLiteral("%1:%2").arg(QLatin1String(QTest::currentTestFunction()),
                                             QLatin1String(QTest::currentDataTag()))});
    if (!child.waitForStarted())
        QSKIP("runuser is not there to run this row as a normal user");
    QVERIFY(child.waitForFinished(30000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (!output.contains(QLatin1String("Start testing")))
        QSKIP(qPrintable(QLatin1String("the user nobody cannot run this test: ") + output));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             qPrintable(output));
}
#endif

// A small file system of its own that the test fills up, mounted over a folder for the lifetime of
// the object. Mounting needs root.
class FullDisk
{
public:
    explicit FullDisk(const QString &folder)
        : mountPoint(folder)
    {
        mounted =
            QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("size=64k"), QStringLiteral("tmpfs"), folder})
            == 0;
    }
    ~FullDisk()
    {
        if (!mounted)
            return;
        // A working directory inside would keep it busy.
        QDir::setCurrent(QFileInfo(mountPoint).path());
        QProcess::execute(QStringLiteral("umount"), {mountPoint});
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool isMounted() const { return mounted; }

    // Writes into `fileName` until no byte more fits.
    bool fill(const QString &fileName) const
    {
        QFile filler(QDir(mountPoint).filePath(fileName));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(512, 'x');
        while (filler.write(block) == block.size()) {
        }
        return filler.write("x", 1) != 1;
    }

private:
    QString mountPoint;
    bool mounted = false;
};

} // namespace

void tst_HostileSettings::closeSavesOrWarns_data()
{
    QTest::addColumn<Hostile>("hostile");
    QTest::addColumn<bool>("loaded");    // the window shows the file's values rather than defaults
    QTest::addColumn<bool>("saved");     // the file holds the choices afterwards; else a warning
    QTest::addColumn<QString>("reason"); // the warning's reason

    const QString notRegular = QStringLiteral("It is not a regular file, and was left as it is.");
    const QString badLock =
        QStringLiteral("Its lock file is not a regular file, and was left as it is.");
    const QString diskFull = QStringLiteral("It could not be written in full (is the disk full?).");
    QTest::newRow("a comment line is rewritten without a warning")
        << Hostile::CommentLine << true << true << QString();
    QTest::newRow("a comment line in a read-only folder warns")
        << Hostile::CommentLineInReadOnlyFolder << true << false
        << QStringLiteral("Its folder is read-only.");
    QTest::newRow("a comment line on a full disk warns")
        << Hostile::CommentLineOnFullDisk << true << false << diskFull;
    QTest::newRow("a byte order mark is rewritten without a warning")
        << Hostile::ByteOrderMark << true << true << QString();
    QTest::newRow("a byte order mark on a full disk warns")
        << Hostile::ByteOrderMarkOnFullDisk << true << false << diskFull;
    QTest::newRow("a FIFO gives the defaults and a warning")
        << Hostile::Fifo << false << false << notRegular;
    QTest::newRow("a socket gives the defaults and a warning")
        << Hostile::Socket << false << false << notRegular;
    QTest::newRow("a symlink to a FIFO gives the defaults and a warning")
        << Hostile::SymlinkToFifo << false << false << notRegular;
    QTest::newRow("a symlink to a device gives the defaults and a warning")
        << Hostile::SymlinkToDevice << false << false << notRegular;
    QTest::newRow("a symlink to a regular file is followed")
        << Hostile::SymlinkToRegularFile << true << true << QString();
    QTest::newRow("a lock that is a folder warns at once")
        << Hostile::LockFolder << true << false << badLock;
    QTest::newRow("a lock that is a FIFO warns at once")
        << Hostile::LockFifo << true << false << badLock;
    QTest::newRow("a lock that is a symlink warns at once")
        << Hostile::LockSymlink << true << false << badLock;
    // Kept by a live process and fresh, the toolkit would wait until it is 30 s old.
    QTest::newRow("a lock that another program keeps warns after a short wait")
        << Hostile::LockHeld << true << false << QStringLiteral("Another program kept it locked.");
    QTest::newRow("a FIFO put in place while the launcher runs is never opened")
        << Hostile::FifoAfterStart << true << false << notRegular;
}

void tst_HostileSettings::closeSavesOrWarns()
{
#ifndef Q_OS_UNIX
    QSKIP("FIFOs, sockets, device nodes and file modes are those of Unix");
#else
    QFETCH(Hostile, hostile);
    QFETCH(bool, loaded);
    QFETCH(bool, saved);
    QFETCH(QString, reason);
    if (hostile == Hostile::CommentLineInReadOnlyFolder && ::geteuid() == 0) {
        runCurrentRowAsNobody();
        return;
    }

    TestSupport::ScopedWorkingDirectory cwd;
    // What the launcher's working directory holds besides, out of its reach.
    const QString other = cwd.filePath(QStringLiteral("other"));
    QVERIFY(QDir().mkdir(other));
    const QString settingsFile = cwd.settingsFile();
    QString savedFile = settingsFile; // where the choices land when they are saved
    std::unique_ptr<FullDisk> disk;
    int socket = -1;
    std::unique_ptr<QLockFile> lock;
    const auto makeFifo = [](const QString &path) {
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
    };
    const auto link = [](const QString &target, const QString &path) {
        QVERIFY(QFile::link(target, path));
    };

    switch (hostile) {
    case Hostile::CommentLine:
    case Hostile::CommentLineInReadOnlyFolder:
        TestSupport::writeFile(settingsFile, commentedText);
        break;
    case Hostile::ByteOrderMark:
        TestSupport::writeFile(settingsFile, byteOrderMarkText);
        break;
    case Hostile::CommentLineOnFullDisk:
    case Hostile::ByteOrderMarkOnFullDisk: {
        if (::geteuid() != 0)
            QSKIP("mounting a small file system to fill needs root");
        const QString mountPoint = cwd.filePath(QStringLiteral("disk"));
        QVERIFY(QDir().mkdir(mountPoint));
        disk = std::make_unique<FullDisk>(mountPoint);
        if (!disk->isMounted())
            QSKIP("this system does not let the test mount a file system");
        QVERIFY(QDir::setCurrent(mountPoint));
        savedFile = QDir(mountPoint).filePath(QStringLiteral("settings.ini"));
        TestSupport::writeFile(savedFile, hostile == Hostile::CommentLineOnFullDisk
                                              ? commentedText
                                              : byteOrderMarkText);
        QVERIFY(disk->fill(QStringLiteral("filler")));
        break;
    }
    case Hostile::Fifo:
        makeFifo(settingsFile);
        break;
    case Hostile::Socket: {
        socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(settingsFile);
        QVERIFY(socket >= 0 && size_t(path.size()) < sizeof(address.sun_path));
        qstrcpy(address.sun_path, path.constData());
        QVERIFY(::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0);
        break;
    }
    case Hostile::SymlinkToFifo:
        makeFifo(other + QLatin1String("/fifo"));
        link(QStringLiteral("other/fifo"), settingsFile);
        break;
    case Hostile::SymlinkToDevice:
        // A null device of the test's own, so that a fault cannot replace the system's.
        if (::mknod(QFile::encodeName(other + QLatin1String("/null")).constData(), S_IFCHR | 0666,
                    makedev(1, 3))
            != 0)
            QSKIP("making a device node needs root");
        link(QStringLiteral("other/null"), settingsFile);
        break;
    case Hostile::SymlinkToRegularFile:
        TestSupport::writeFile(other + QLatin1String("/kept.ini"), settingsText);
        link(QStringLiteral("other/kept.ini"), settingsFile);
        savedFile = other + QLatin1String("/kept.ini");
        break;
    case Hostile::LockFolder:
        TestSupport::writeFile(settingsFile, settingsText);
        QVERIFY(QDir().mkdir(settingsFile + QLatin1String(".lock")));
        break;
    case Hostile::LockFifo:
        TestSupport::writeFile(settingsFile, settingsText);
        makeFifo(settingsFile + QLatin1String(".lock"));
        break;
    case Hostile::LockSymlink:
        TestSupport::writeFile(settingsFile, settingsText);
        link(QStringLiteral("other/nothing"), settingsFile + QLatin1String(".lock"));
        break;
    case Hostile::LockHeld:
        TestSupport::writeFile(settingsFile, settingsText);
        lock = std::make_unique<QLockFile>(settingsFile + QLatin1String(".lock"));
        QVERIFY(lock->tryLock());
        break;
    case Hostile::FifoAfterStart:
        TestSupport::writeFile(settingsFile, settingsText);
        break;
    }
    const QString folder = QDir::currentPath();
    // The read-only folder keeps its mode only while the window lives, so that it can be removed.
    const bool readOnly = hostile == Hostile::CommentLineInReadOnlyFolder;
    if (readOnly)
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    QMap<QString, QByteArray> before;

    QStringList warnings;
    {
        MainWindow window;
        if (hostile == Hostile::FifoAfterStart) {
            QVERIFY(QFile::remove(settingsFile));
            makeFifo(settingsFile);
        }
        before = snapshot(cwd.path());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("browseEdit"))->text(),
                 loaded ? QStringLiteral("mine.txt") : QStringLiteral("data/1.txt"));
        auto *debugMode = window.findChild<QCheckBox *>(QStringLiteral("debugModeBox"));
        QVERIFY(!debugMode->isChecked());
        debugMode->click();

        MessageBoxes boxes;
        QVERIFY(window.close());
        warnings = boxes.texts;
    }
    const QMap<QString, QByteArray> after = snapshot(cwd.path());
    if (readOnly)
        QVERIFY(
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    if (socket >= 0)
        ::close(socket);

    const QString warning =
        QStringLiteral("Settings not saved: The choices of this run could not be saved to %1. %2")
            .arg(QDir(folder).absoluteFilePath(QStringLiteral("settings.ini")), reason);
    QCOMPARE(warnings, saved ? QStringList() : QStringList{warning});

    // Nothing but the file of the settings changes, and that only when the choices were saved.
    const QString savedEntry = QDir(cwd.path()).relativeFilePath(savedFile);
    QMap<QString, QByteArray> unchanged = after;
    if (saved) {
        QVERIFY(unchanged.contains(savedEntry));
        QVERIFY2(unchanged.value(savedEntry).contains("debugMode=true"),
                 unchanged.value(savedEntry).constData());
        unchanged[savedEntry] = before.value(savedEntry);
    }
    QCOMPARE(unchanged, before);
    QDir::setCurrent(cwd.path());
#endif
}

QTEST_MAIN(tst_HostileSettings)
#include "tst_hostilesettings.moc"
