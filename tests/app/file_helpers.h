// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "app/files/filemenu.h"
#include "app/window/form1.h"
#include "app/session/session.h"
#include "systems/referencesystems.h"

#include <QByteArray>
#include <QFile>
#include <QPrinter>
#include <QString>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace file_helpers {

// The system's name as its button shows it.
inline QString captionOf(int system) {
    const std::string_view c = systems::SystemAt(system).Caption;
    return QString::fromUtf8(c.data(), static_cast<qsizetype>(c.size()));
}

// What the dialogs answer in a test, and what the program told the user.
struct Answers {
    QString savePath; // the save dialog's answer; empty: cancelled
    QString openPath;
    std::function<bool(QPrinter&)> print = [](QPrinter&) { return false; };
    std::optional<QString> note;
    struct Message {
        app::FileDialogs::Kind kind;
        QString title;
        QString text;
    };
    std::vector<Message> messages;
    QString suggested; // the path the last save dialog offered
    int asked = 0;     // dialogs shown
};

inline app::FileDialogs fakeDialogs(Answers& a) {
    app::FileDialogs d;
    d.saveFileName = [&a](QWidget*, const QString&, const QString& suggested, const QString&) {
        ++a.asked;
        a.suggested = suggested;
        return a.savePath;
    };
    d.openFileName = [&a](QWidget*, const QString&, const QString&, const QString&) {
        ++a.asked;
        return a.openPath;
    };
    d.print = [&a](QWidget*, QPrinter& printer) {
        ++a.asked;
        return a.print(printer);
    };
    d.editNote = [&a](QWidget*, const QString&) {
        ++a.asked;
        return a.note;
    };
    d.message = [&a](QWidget*, app::FileDialogs::Kind kind, const QString& title,
                     const QString& text) {
        a.messages.push_back({kind, title, text});
    };
    return d;
}

inline QByteArray contentsOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace file_helpers
