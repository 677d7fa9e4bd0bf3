// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A translator that translates nothing and notes every text the program looks up. Installed
// after the others it is asked first, so that a test learns which texts a picture or a
// window asked for, and can check each against the translation file.

#include <QCoreApplication>
#include <QSet>
#include <QString>
#include <QTranslator>

#include <utility>

class RecordingTranslator final : public QTranslator {
public:
    using Lookup = std::pair<QString, QString>; // context, source

    RecordingTranslator() { QCoreApplication::installTranslator(this); }
    ~RecordingTranslator() override { QCoreApplication::removeTranslator(this); }
    RecordingTranslator(const RecordingTranslator&) = delete;
    RecordingTranslator& operator=(const RecordingTranslator&) = delete;

    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override {
        lookups_.insert({QString::fromUtf8(context), QString::fromUtf8(sourceText)});
        return {};
    }
    bool isEmpty() const override { return false; }

    const QSet<Lookup>& lookups() const { return lookups_; }

private:
    mutable QSet<Lookup> lookups_;
};
