// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/files/filemenu.h"

#include "app/files/exports.h"
#include "app/files/savefile.h"
#include "app/files/sessionfile.h"
#include "app/session/session.h"
#include "assets/fonts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

namespace app {

namespace {

const QString kTitle = QStringLiteral("Dunkle Begleiter");

// Only the file's own name is shown, never its folder, and it is wrapped in German quotation
// marks; for example "/tmp/Mond.png" becomes „Mond.png“.
QString displayName(const QString& path) {
    return QStringLiteral("„%1“").arg(QFileInfo(path).fileName());
}

// The one local file a drag carries, if it is a session file.
QString droppedSession(const QMimeData* mime) {
    // A drag with no URLs, or with two or more, is refused, so a drop never opens one file of
    // several without the user seeing which.
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1)
        return {};
    const QUrl url = mime->urls().front();
    if (!url.isLocalFile())
        return {};
    const QString path = url.toLocalFile();
    // The ending is compared without regard to case. Any other file, or a URL that is not a local
    // file, gives an empty string, which every caller takes as "not a session".
    return QFileInfo(path).suffix().compare(QLatin1String(sessionfile::Suffix),
                                            Qt::CaseInsensitive) == 0
               ? path
               : QString();
}

} // namespace

#ifdef _WIN32

namespace {
const QString kQtKey = QStringLiteral("QtProject");
const QString kDialogGroup = QStringLiteral("FileDialog");
// Opens HKEY_CURRENT_USER\Software itself in the native format, so its child groups are the
// top-level keys below it, among them the one Qt's file dialog writes to.
QSettings userSoftware() {
    return QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software"), QSettings::NativeFormat);
}
} // namespace

DialogHistoryForThisRun::DialogHistoryForThisRun() {
    // Registry key names ignore case, so the lookup does too.
    qtKeyExisted_ = userSoftware().childGroups().contains(kQtKey, Qt::CaseInsensitive);
    if (!qtKeyExisted_)
        return;
    // Copies every value of the dialog's group before the dialog runs, so the destructor can write
    // exactly these back.
    QSettings qt(QSettings::UserScope, kQtKey);
    qt.beginGroup(kDialogGroup);
    for (const QString& key : qt.allKeys())
        before_.insert(key, qt.value(key));
}

DialogHistoryForThisRun::~DialogHistoryForThisRun() {
    if (!qtKeyExisted_) {
        // The key is shared by every Qt program: it goes only when the dialog made it.
        userSoftware().remove(kQtKey);
        return;
    }
    QSettings qt(QSettings::UserScope, kQtKey);
    // The whole group is dropped first, so keys the dialog added during this run vanish. Only
    // writing the old values back would leave those keys behind.
    qt.remove(kDialogGroup);
    qt.beginGroup(kDialogGroup);
    for (auto it = before_.cbegin(); it != before_.cend(); ++it)
        qt.setValue(it.key(), it.value());
}

#else

DialogHistoryForThisRun::DialogHistoryForThisRun() {
    // Only the first construction in the process redirects the settings; each later one returns at
    // once, because the static folder and the paths set below stay in place until the program
    // ends.
    static bool done = false;
    if (done)
        return;
    done = true;
    // Gone with the program; a folder that cannot be made leaves Qt's default in place.
    static QTemporaryDir folder;
    if (!folder.isValid())
        return;
    // INI becomes the default format, and the user-scope path of both the INI and the native
    // format points into the temporary folder, so what the dialog keeps by default lands there.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
}

DialogHistoryForThisRun::~DialogHistoryForThisRun() = default;

#endif

// Each file dialog holds a DialogHistoryForThisRun for exactly the length of its call. On Windows
// the registry is therefore put back as soon as the dialog closes.
FileDialogs FileDialogs::standard() {
    FileDialogs d;
    d.saveFileName = [](QWidget* parent, const QString& title, const QString& suggested,
                        const QString& filter) {
        const DialogHistoryForThisRun history;
        return QFileDialog::getSaveFileName(parent, title, suggested, filter);
    };
    d.openFileName = [](QWidget* parent, const QString& title, const QString& folder,
                        const QString& filter) {
        const DialogHistoryForThisRun history;
        return QFileDialog::getOpenFileName(parent, title, folder, filter);
    };
    d.print = [](QWidget* parent, QPrinter& printer) {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Arbeitsblatt drucken"));
        return dialog.exec() == QDialog::Accepted;
    };
    // Returns nothing on cancel. The length limit only appears in the prompt here;
    // FileCommands::editNote checks it after the dialog.
    d.editNote = [](QWidget* parent, const QString& note) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getMultiLineText(
            parent, QStringLiteral("Hinweis zur Sitzung"),
            QStringLiteral("Dieser Hinweis wird beim Öffnen der Sitzung angezeigt (höchstens "
                           "%1 Zeichen):")
                .arg(sessionfile::MaxNoteLength),
            note, &ok);
        return ok ? std::optional<QString>(text) : std::nullopt;
    };
    d.message = [](QWidget* parent, Kind kind, const QString& title, const QString& text) {
        // Kind::Note gets the information icon; every other kind gets the warning icon.
        QMessageBox box(kind == Kind::Note ? QMessageBox::Information : QMessageBox::Warning, title,
                        text, QMessageBox::Ok, parent);
        // Text from a file is shown as it is: never as markup, which could load pictures.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };
    return d;
}

// The window widget is the QObject parent, so the commands go when the window goes. The dialogs
// default to FileDialogs::standard() and can be replaced later through setDialogs.
FileCommands::FileCommands(Session& session, Window window, QWidget* buttonParent,
                           FileDialogs dialogs)
    : QObject(window.widget), session_(session), window_(std::move(window)),
      dialogs_(std::move(dialogs)) {
    QWidget& form = *window_.widget;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The first dialog starts in the user's documents folder when that exists as a folder,
    // otherwise in the home folder. After that, folder_ follows every path the user picks.
    folder_ = QFileInfo(documents).isDir() ? documents : QDir::homePath();

    menu_ = new QMenu(buttonParent);
    menu_->setObjectName(QStringLiteral("FileMenu"));
    menu_->setAccessibleName(QStringLiteral("Datei"));
    // One row per command: where to store the action, its UTF-8 label, its keys, the member
    // function it runs, and whether a separator goes before it. The menu takes the rows in array
    // order.
    struct Entry {
        QAction** action;
        const char* text;
        QKeySequence keys;
        void (FileCommands::*command)();
        bool separatorBefore;
    };
    // Separators before Print, Export and Save session give four groups: picture, worksheet, data
    // and session.
    const Entry entries[] = {
        {&actions_.savePicture, "Bild speichern…", {}, &FileCommands::savePicture, false},
        {&actions_.copyPicture, "Bild kopieren", QKeySequence::Copy, &FileCommands::copyPicture,
         false},
        {&actions_.print, "Drucken…", QKeySequence::Print, &FileCommands::print, true},
        {&actions_.savePdf, "Als PDF speichern…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
         &FileCommands::savePdf, false},
        {&actions_.exportData, "Daten exportieren…", QKeySequence(Qt::CTRL | Qt::Key_E),
         &FileCommands::exportData, true},
        {&actions_.saveSession, "Sitzung speichern…", QKeySequence::Save,
         &FileCommands::saveSession, true},
        {&actions_.openSession, "Sitzung öffnen…", QKeySequence::Open, &FileCommands::openSession,
         false},
        {&actions_.editNote, "Hinweis zur Sitzung…", {}, &FileCommands::editNote, false},
    };
    for (const Entry& e : entries) {
        if (e.separatorBefore)
            menu_->addSeparator();
        auto* action = new QAction(QString::fromUtf8(e.text), this);
        action->setShortcut(e.keys);
        // The keys work wherever the focus is in the window, also while the panel with the
        // button is hidden; a text field with the focus keeps its own Ctrl+C.
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, e.command);
        menu_->addAction(action);
        // The form also carries the action; that is what lets its window-wide shortcut fire while
        // the menu is closed.
        form.addAction(action);
        *e.action = action;
    }

    button_ = new QToolButton(buttonParent);
    button_->setObjectName(QStringLiteral("FileMenuButton"));
    button_->setText(QStringLiteral("Datei"));
    button_->setAccessibleName(QStringLiteral("Datei"));
    button_->setAccessibleDescription(
        QStringLiteral("Bild speichern oder kopieren, Arbeitsblatt drucken oder als PDF "
                       "speichern, Daten exportieren, Sitzung speichern oder öffnen"));
    button_->setToolTip(button_->accessibleDescription());
    button_->setFont(assets::uiFont(13, true));
    // A click opens the menu at once; the button has no action of its own.
    button_->setPopupMode(QToolButton::InstantPopup);
    button_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button_->setFocusPolicy(Qt::StrongFocus);
    button_->setMenu(menu_);

    // The form takes drops at all, but only those that eventFilter accepts are ever acted on.
    form.setAcceptDrops(true);
    form.installEventFilter(this);
}

// ---- Saving ----

QString FileCommands::askSavePath(const QString& title, const QString& suggestedName,
                                  const QString& suffix, const QString& filter) {
    // The suggested path is the last folder joined with the suggested name, and an empty answer
    // means cancel. For example, with suffix "png", "Mond" becomes "Mond.png", "Mond.PNG" stays as
    // it is, and "Mond.txt" becomes "Mond.txt.png".
    QString path =
        dialogs_.saveFileName(window_.widget, title, QDir(folder_).filePath(suggestedName), filter);
    if (path.isEmpty())
        return {};
    // A name typed without its ending gets it, so that the file opens with the right program.
    if (QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) != 0)
        path += QLatin1Char('.') + suffix;
    // The folder is remembered only once a path is chosen; a cancel keeps the previous one.
    folder_ = QFileInfo(path).absolutePath();
    return path;
}

void FileCommands::problem(const QString& title, const QString& text) {
    dialogs_.message(window_.widget, FileDialogs::Kind::Problem, title, text);
}

void FileCommands::saveThrough(const QString& title, const QString& suggestedName,
                               const QString& suffix, const QString& filter,
                               const std::function<bool(QIODevice&)>& write) {
    const QString path = askSavePath(title, suggestedName, suffix, filter);
    if (path.isEmpty())
        return;
    // saveFile returns a text where writing failed and nothing where it worked. That text goes
    // into the middle of the message.
    if (const std::optional<QString> failure = saveFile(path, write))
        problem(title, QStringLiteral("%1 wurde nicht gespeichert. %2 Eine Datei, die es unter "
                                      "diesem Namen schon gab, ist unverändert.")
                           .arg(displayName(path), *failure));
}

void FileCommands::savePicture() {
    // The snapshot is taken before the dialog opens, so the file shows the chart as it was when
    // the command came.
    const Snapshot snapshot = window_.snapshot();
    const QImage picture = chartPicture(snapshot);
    saveThrough(QStringLiteral("Bild speichern"),
                suggestedBaseName(snapshot) + QStringLiteral("_Diagramm.png"),
                QStringLiteral("png"), QStringLiteral("PNG-Bilder (*.png)"),
                [&picture](QIODevice& out) { return picture.save(&out, "PNG"); });
}

void FileCommands::copyPicture() {
    // Copying asks nothing and reports nothing; the clipboard gets the same picture that
    // savePicture would write.
    QApplication::clipboard()->setImage(chartPicture(window_.snapshot()));
}

void FileCommands::savePdf() {
    const Snapshot snapshot = window_.snapshot();
    // The date is read once, before the dialog, and that is the date the page carries.
    const QDate today = QDate::currentDate();
    saveThrough(QStringLiteral("Als PDF speichern"),
                suggestedBaseName(snapshot) + QStringLiteral("_Arbeitsblatt.pdf"),
                QStringLiteral("pdf"), QStringLiteral("PDF-Dokumente (*.pdf)"),
                [&](QIODevice& out) { return writeWorksheetPdf(out, snapshot, today); });
}

void FileCommands::print() {
    const Snapshot snapshot = window_.snapshot();
    // The page size, orientation and zero margins are set before the dialog, so the dialog starts
    // from them.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(suggestedBaseName(snapshot) + QStringLiteral("_Arbeitsblatt"));
    printer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    // A cancel in the print dialog returns before anything is painted, with no message.
    if (!dialogs_.print(window_.widget, printer))
        return;
    paintWorksheet(printer, snapshot, QDate::currentDate());
    // The printer's state after painting is the only sign of failure that is checked.
    if (printer.printerState() == QPrinter::Error)
        problem(QStringLiteral("Drucken"),
                QStringLiteral("Das Arbeitsblatt konnte nicht gedruckt werden."));
}

void FileCommands::exportData() {
    const Snapshot snapshot = window_.snapshot();
    // The default QLocale decides the separator: with a decimal comma the fields are separated by
    // semicolons, otherwise by commas.
    const QByteArray csv = csvOf(snapshot, QLocale());
    saveThrough(QStringLiteral("Daten exportieren"),
                suggestedBaseName(snapshot) + QStringLiteral("_Daten.csv"), QStringLiteral("csv"),
                QStringLiteral("CSV-Tabellen (*.csv)"),
                [&csv](QIODevice& out) { return out.write(csv) == csv.size(); });
}

// ---- Sessions ----

void FileCommands::saveSession() {
    // The session is put into bytes before the dialog, so the file holds the state at the moment
    // of the command.
    const QByteArray bytes = sessionfile::write(session_.stored());
    saveThrough(QStringLiteral("Sitzung speichern"),
                QStringLiteral("Sitzung.") + QLatin1String(sessionfile::Suffix),
                QLatin1String(sessionfile::Suffix), sessionfile::dialogFilter(),
                [&bytes](QIODevice& out) { return out.write(bytes) == bytes.size(); });
}

void FileCommands::openSession() {
    const QString path = dialogs_.openFileName(window_.widget, QStringLiteral("Sitzung öffnen"),
                                               folder_, sessionfile::dialogFilter());
    if (path.isEmpty())
        return;
    // The folder is remembered even where the file then turns out not to open.
    folder_ = QFileInfo(path).absolutePath();
    openSessionFile(path);
}

bool FileCommands::openSessionFile(const QString& path) {
    const QString title = QStringLiteral("Sitzung öffnen");
    // The read yields either the stored contents or a text that says why it failed. A failure
    // stops here, before the session is touched.
    const std::variant<Session::Stored, QString> read = sessionfile::read(path);
    if (const QString* failure = std::get_if<QString>(&read)) {
        problem(title, QStringLiteral("Die Sitzung %1 wurde nicht geöffnet. %2")
                           .arg(displayName(path), *failure));
        return false;
    }
    const Session::Stored& contents = std::get<Session::Stored>(read);
    // replaceState returning false means the contents do not fit. Both refusals return false
    // without bringing the chart forward or showing the note.
    if (!session_.replaceState(contents)) {
        problem(title, QStringLiteral("Die Sitzung %1 wurde nicht geöffnet: sie passt nicht zu "
                                      "diesem Programm.")
                           .arg(displayName(path)));
        return false;
    }
    // The chart with the opened setting comes to the front.
    if (window_.showChart)
        window_.showChart();
    // The note appears only after the chart is in front, and only when there is a note at all.
    if (!contents.Note.isEmpty())
        dialogs_.message(window_.widget, FileDialogs::Kind::Note,
                         QStringLiteral("Hinweis zur Sitzung"), contents.Note);
    return true;
}

void FileCommands::editNote() {
    if (const std::optional<QString> edited = dialogs_.editNote(window_.widget, session_.note())) {
        // A note that is too long is refused as a whole and the old one stays. Any accepted text,
        // even an unchanged one, is set again.
        if (const std::optional<QString> tooLong = sessionfile::noteTooLong(*edited)) {
            problem(QStringLiteral("Hinweis zur Sitzung"),
                    *tooLong + QStringLiteral("; er bleibt, wie er war."));
            return;
        }
        session_.setNote(*edited);
    }
}

bool FileCommands::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_.widget)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so both event types go through this one
        // cast.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (droppedSession(drag->mimeData()).isEmpty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = droppedSession(drop->mimeData());
        if (path.isEmpty())
            return false;
        drop->acceptProposedAction();
        // The result is not needed here: a failed open has already shown its message.
        openSessionFile(path);
        return true;
    }
    default:
        break;
    }
    return false;
}

// Index 0 is the program itself and is skipped. For example, {"prog", "--fullscreen", "a.x"}
// yields "a.x", and no such argument yields an empty string.
QString sessionPathFromArguments(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (!arguments[i].startsWith(QLatin1Char('-')))
            return arguments[i];
    return {};
}

} // namespace app
