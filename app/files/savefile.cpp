// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/files/savefile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace app {

namespace {

QString withDetail(const QString& message, const QSaveFile& file) {
    const QString detail = file.errorString();
    return detail.isEmpty() ? message
                            : QStringLiteral("%1 (Meldung des Systems: %2)").arg(message, detail);
}

} // namespace

std::optional<QString> saveFile(const QString& path, const std::function<bool(QIODevice&)>& write) {
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return QStringLiteral("Unter diesem Namen gibt es schon etwas, das keine Datei ist.");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        const QFileInfo folder(info.absolutePath());
        const QString where = QDir::toNativeSeparators(info.absolutePath());
        if (!folder.isDir())
            return QStringLiteral("Den Ordner „%1“ gibt es nicht.").arg(where);
        if (!folder.isWritable())
            return withDetail(
                QStringLiteral("In den Ordner „%1“ darf nicht geschrieben werden.").arg(where),
                file);
        if (info.exists() && !info.isWritable())
            return withDetail(QStringLiteral("Die Datei ist schreibgeschützt."), file);
        return withDetail(QStringLiteral("Die Datei lässt sich nicht anlegen."), file);
    }
    // The last buffered bytes are written here and not left to commit(): Qt 6.4's commit
    // does not see a failure of that last write and would put an incomplete file in place
    // of the old one.
    if (!write(file) || !file.flush() || file.error() != QFileDevice::NoError) {
        const QString message = withDetail(
            QStringLiteral("Die Datei konnte nicht vollständig geschrieben werden. Ist der "
                           "Datenträger voll?"),
            file);
        file.cancelWriting();
        return message;
    }
    if (!file.commit())
        return withDetail(QStringLiteral("Die Datei konnte nicht vollständig geschrieben werden. "
                                         "Ist der Datenträger voll?"),
                          file);
    return std::nullopt;
}

} // namespace app
