// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class QAction;
class QIODevice;
class QMenu;
class QPrinter;
class QToolButton;
class QWidget;

namespace app {

class Session;
struct Snapshot;

// How the file commands ask the user: the usual dialogs, or, in tests, functions that
// answer in their place.
struct FileDialogs {
    // A path to save to; empty where the user cancelled.
    std::function<QString(QWidget* parent, const QString& title, const QString& suggestedPath,
                          const QString& filter)>
        saveFileName;
    // A file to open; empty where the user cancelled.
    std::function<QString(QWidget* parent, const QString& title, const QString& folder,
                          const QString& filter)>
        openFileName;
    // Qt's print dialog for `printer`; true where the user chose to print.
    std::function<bool(QWidget* parent, QPrinter& printer)> print;
    // The note a session keeps, edited; nothing where the user cancelled.
    std::function<std::optional<QString>(QWidget* parent, const QString& note)> editNote;
    // A message the user must read: a note that came with a session, or what went wrong.
    enum class Kind { Note, Problem };
    std::function<void(QWidget* parent, Kind kind, const QString& title, const QString& text)>
        message;

    static FileDialogs standard();
};

// "Datei": the commands that take the chart, the page and the numbers out of the program
// and keep or bring back a session. Nothing is read or written but on the user's command;
// a session file is opened from the menu, the command line or a drop onto the window.
class FileCommands : public QObject {
    Q_OBJECT
public:
    // What the commands need of the window they serve, and nothing more.
    struct Window {
        QWidget* widget = nullptr;          // dialogs' parent; its keys and drops are ours
        std::function<Snapshot()> snapshot; // the chart and its figures as shown now
        std::function<void()> showChart;    // brings the chart to the front (under a screen)
    };
    // The menu button goes onto `buttonParent`; the commands' keys work in the whole window.
    FileCommands(Session& session, Window window, QWidget* buttonParent,
                 FileDialogs dialogs = FileDialogs::standard());

    QToolButton* menuButton() const { return button_; }
    QMenu* menu() const { return menu_; }
    struct Actions {
        QAction* savePicture = nullptr;
        QAction* copyPicture = nullptr;
        QAction* print = nullptr;
        QAction* savePdf = nullptr;
        QAction* exportData = nullptr;
        QAction* saveSession = nullptr;
        QAction* openSession = nullptr;
        QAction* editNote = nullptr;
    };
    const Actions& actions() const { return actions_; }
    void setDialogs(FileDialogs dialogs) { dialogs_ = std::move(dialogs); }

    // The commands; each saves or opens nothing where the user cancels its dialog.
    void savePicture();
    void copyPicture();
    void print();
    void savePdf();
    void exportData();
    void saveSession();
    void openSession();
    void editNote();

    // Opens the session at `path` (from the menu, the command line or a drop): true where
    // it is now in place. A file that cannot be read or is not a whole valid session is
    // refused with a message, and nothing changes.
    bool openSessionFile(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Asks for a path and writes the file through `write`; a message where that fails.
    void saveThrough(const QString& title, const QString& suggestedName, const QString& suffix,
                     const QString& filter, const std::function<bool(QIODevice&)>& write);
    QString askSavePath(const QString& title, const QString& suggestedName, const QString& suffix,
                        const QString& filter);
    void problem(const QString& title, const QString& text);

    Session& session_;
    Window window_;
    FileDialogs dialogs_;
    QToolButton* button_ = nullptr;
    QMenu* menu_ = nullptr;
    Actions actions_;
    QString folder_; // where the last file was saved or opened, for the next dialog
};

// Qt's file dialog keeps its history (the folders last visited) in the user's settings; the
// program keeps nothing between runs. Where settings are files, that history goes to a
// temporary folder that goes when the program ends. On Windows Qt keeps it in the registry,
// which cannot be sent elsewhere, so what was there before a dialog is put back after it.
// The standard file dialogs hold one of these while they show.
class DialogHistoryForThisRun {
public:
    DialogHistoryForThisRun();
    ~DialogHistoryForThisRun();
    DialogHistoryForThisRun(const DialogHistoryForThisRun&) = delete;
    DialogHistoryForThisRun& operator=(const DialogHistoryForThisRun&) = delete;

#ifdef _WIN32
private:
    bool qtKeyExisted_ = false;
    QVariantMap before_; // the dialog's group, key by key
#endif
};

// The session file named on the command line: the first argument that is no option.
QString sessionPathFromArguments(const QStringList& arguments);

} // namespace app
