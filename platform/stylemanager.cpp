// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/stylemanager.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QStyleFactory>

#include <map>

namespace platform {

namespace {

// A built-in theme: its display name and the Qt resource path of its style sheet.
struct BuiltInStyle {
    const char* name;
    const char* resource;
};

// Every built-in theme draws on Fusion, which looks the same on every system.
constexpr BuiltInStyle kBuiltInStyles[] = {
    {"Aqua Light Slate", ":/assets/theme/aqua-light-slate.qss"},
};

std::map<QString, std::pair<QString, QString>>& loadedStyles() {
    // Keyed by the case-folded name; holds the name as given and the style sheet.
    static std::map<QString, std::pair<QString, QString>> styles;
    return styles;
}

// The name last passed to apply(); it stays empty until a theme is applied.
QString& activeName() {
    static QString name;
    return name;
}

// A function-local static, created on first use. SetErrorReporter replaces it, and an empty
// reporter silences reports because TrySetStyle checks it before calling.
StyleManager::ErrorReporter& reporter() {
    static StyleManager::ErrorReporter r = [](const QString& message) {
        QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), message,
                        QMessageBox::Close);
        box.exec();
    };
    return r;
}

void apply(const QString& name, const QString& styleSheet) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Without a QApplication nothing is applied, and the active name stays as it was.
    if (!app)
        return;
    // Fusion is set again on every apply; if the factory returns null, the current style stays and
    // only the sheet changes.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    app->setStyleSheet(styleSheet);
    activeName() = name;
}

} // namespace

QString StyleManager::NotFoundMessage(const QString& name) {
    return QStringLiteral("Stil '%1' nicht gefunden").arg(name);
}

bool StyleManager::TrySetStyle(const QString& name, bool showErrorDialog) {
    // Case folding makes "aqua light slate" and "AQUA Light Slate" find the same entry.
    const QString key = name.toCaseFolded();
    if (auto it = loadedStyles().find(key); it != loadedStyles().end()) {
        // A loaded theme wins over a built-in one with the same folded name.
        apply(it->second.first, it->second.second);
        return true;
    }
    for (const auto& style : kBuiltInStyles) {
        if (QString::fromUtf8(style.name).toCaseFolded() != key)
            continue;
        QFile file(QString::fromUtf8(style.resource));
        // An unreadable resource ends the search and falls through to the not-found report.
        if (!file.open(QIODevice::ReadOnly))
            break;
        const QString sheet = QString::fromUtf8(file.readAll());
        // The sheet is cached as a loaded theme, so the next request for it skips the file.
        LoadStyle(QString::fromUtf8(style.name), sheet);
        apply(QString::fromUtf8(style.name), sheet);
        return true;
    }
    if (showErrorDialog && reporter())
        reporter()(NotFoundMessage(name));
    return false;
}

void StyleManager::LoadStyle(const QString& name, const QString& styleSheet) {
    // A later load under a name that differs only in case replaces the entry, including its stored
    // spelling.
    loadedStyles()[name.toCaseFolded()] = {name, styleSheet};
}

QString StyleManager::ActiveStyleName() {
    return activeName();
}

void StyleManager::SetErrorReporter(ErrorReporter r) {
    reporter() = std::move(r);
}

} // namespace platform
