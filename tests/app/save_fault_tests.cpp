// SPDX-License-Identifier: GPL-2.0-or-later
// Saving never loses data: into a write-protected folder and onto a full file system every
// kind of file fails with a message, and the file that was there stays as it was, with no
// half-written file beside it. tests/app/save_faults.sh runs these with a read-only mount
// (DB_TEST_READONLY_DIR) and a small file system of their own (DB_TEST_FULL_DIR).
#include "app/files/filemenu.h"
#include "app/window/form1.h"
#include "file_helpers.h"
#include "window_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <functional>

namespace {

using namespace window_helpers;
using namespace file_helpers;

struct Kind {
    const char* suffix;
    std::function<void(app::FileCommands&)> save;
};
const Kind kKinds[] = {
    {"dbsitzung", [](app::FileCommands& f) { f.saveSession(); }},
    {"png", [](app::FileCommands& f) { f.savePicture(); }},
    {"pdf", [](app::FileCommands& f) { f.savePdf(); }},
    {"csv", [](app::FileCommands& f) { f.exportData(); }},
};

QByteArray oldContents(const char* suffix) {
    return QByteArrayLiteral("alte Datei (") + suffix + QByteArrayLiteral(")\n");
}

QString folderFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? QString::fromLocal8Bit(value) : QString();
}

QStringList listing(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Each kind of file saved over its old one in `folder`: refused with a message that says
// `why`, the old file unchanged, nothing else left in the folder.
void expectEveryKindRefused(const QString& folder, const char* why) {
    auto form = openWindow();
    Answers answers;
    form->Files->setDialogs(fakeDialogs(answers));
    form->RadioButton5->click();
    form->Button3->click();
    const QStringList before = listing(folder);
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.suffix);
        const QString path =
            QDir(folder).filePath(QStringLiteral("alt.") + QLatin1String(kind.suffix));
        ASSERT_EQ(contentsOf(path), oldContents(kind.suffix));
        answers.messages.clear();
        answers.savePath = path;
        kind.save(*form->Files);
        ASSERT_EQ(answers.messages.size(), 1U);
        EXPECT_EQ(answers.messages[0].kind, app::FileDialogs::Kind::Problem);
        const QString text = answers.messages[0].text;
        EXPECT_TRUE(text.contains(QFileInfo(path).fileName())) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(why))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("ist unverändert"))) << text.toStdString();
        EXPECT_EQ(contentsOf(path), oldContents(kind.suffix));
        EXPECT_EQ(listing(folder), before);
    }
}

// A folder of the test's own, write-protected while it lives and removable afterwards.
struct ProtectedFolder {
    QTemporaryDir dir;
    ~ProtectedFolder() {
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

TEST(SaveFaults, AWriteProtectedFolderKeepsTheOldFiles) {
    QString folder = folderFromEnvironment("DB_TEST_READONLY_DIR");
    ProtectedFolder own;
    if (folder.isEmpty()) {
        // Root writes through a folder's modes: only a read-only mount protects from it.
        if (geteuid() == 0)
            GTEST_SKIP() << "as root a folder is write-protected only by a read-only mount; "
                            "tests/app/save_faults.sh makes one";
        ASSERT_TRUE(own.dir.isValid());
        folder = own.dir.path();
        for (const Kind& kind : kKinds)
            ASSERT_TRUE(writeFile(
                QDir(folder).filePath(QStringLiteral("alt.") + QLatin1String(kind.suffix)),
                oldContents(kind.suffix)));
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }
    expectEveryKindRefused(folder, "darf nicht geschrieben werden");
}

TEST(SaveFaults, AFullFileSystemKeepsTheOldFiles) {
    const QString folder = folderFromEnvironment("DB_TEST_FULL_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "needs a small file system of its own to fill (DB_TEST_FULL_DIR), "
                        "which tests/app/save_faults.sh mounts where it may";
    for (const Kind& kind : kKinds)
        ASSERT_TRUE(
            writeFile(QDir(folder).filePath(QStringLiteral("alt.") + QLatin1String(kind.suffix)),
                      oldContents(kind.suffix)));
    // Fill what is left, to the last block.
    const QString filler = QDir(folder).filePath(QStringLiteral("voll"));
    {
        QFile f(filler);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        qint64 written = 0;
        while (f.write(block) == block.size())
            written += block.size();
        while (f.write(block.left(1)) == 1)
            ++written;
        ASSERT_GT(written, 0);
    }
    expectEveryKindRefused(folder, "Ist der Datenträger voll?");

    // With room again the same commands save: the failure was the full disk.
    ASSERT_TRUE(QFile::remove(filler));
    auto form = openWindow();
    Answers answers;
    form->Files->setDialogs(fakeDialogs(answers));
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.suffix);
        answers.savePath =
            QDir(folder).filePath(QStringLiteral("alt.") + QLatin1String(kind.suffix));
        kind.save(*form->Files);
        EXPECT_TRUE(answers.messages.empty());
        EXPECT_NE(contentsOf(answers.savePath), oldContents(kind.suffix));
        EXPECT_GT(contentsOf(answers.savePath).size(), 100);
    }
}

} // namespace
