// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Reads a Qt translation file (.ts) as the tests need it: every message with its context,
// source, translation and state.

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

namespace ts_file {

struct Message {
    QString context;
    QString source;
    QString comment;          // the translator comment (extracomment)
    QStringList translations; // one, or one per plural form
    QString type;             // the translation's type: empty when finished
};

struct File {
    QString language;
    QString sourceLanguage;
    QList<Message> messages;
    QString error; // empty when the file was read
};

inline File read(const QString& path) {
    File file;
    QFile device(path);
    if (!device.open(QIODevice::ReadOnly)) {
        file.error = QStringLiteral("cannot open ") + path;
        return file;
    }
    QXmlStreamReader xml(&device);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == u"TS") {
                file.language = xml.attributes().value(QStringLiteral("language")).toString();
                file.sourceLanguage =
                    xml.attributes().value(QStringLiteral("sourcelanguage")).toString();
            } else if (name == u"name") {
                context = xml.readElementText();
            } else if (name == u"message") {
                message = Message{context, {}, {}, {}, {}};
            } else if (name == u"source") {
                message.source = xml.readElementText();
            } else if (name == u"extracomment") {
                message.comment = xml.readElementText();
            } else if (name == u"translation") {
                message.type = xml.attributes().value(QStringLiteral("type")).toString();
                // A plural message holds its forms as children; a plain one holds its text.
                QString text;
                while (!xml.atEnd()) {
                    xml.readNext();
                    if (xml.isCharacters())
                        text += xml.text();
                    else if (xml.isStartElement() && xml.name() == u"numerusform")
                        message.translations.append(xml.readElementText());
                    else if (xml.isEndElement() && xml.name() == u"translation")
                        break;
                }
                if (message.translations.isEmpty())
                    message.translations.append(text);
            }
        } else if (xml.isEndElement() && xml.name() == u"message") {
            file.messages.append(message);
        }
    }
    if (xml.hasError())
        file.error = xml.errorString();
    return file;
}

} // namespace ts_file
