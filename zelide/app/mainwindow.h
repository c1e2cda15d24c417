// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one main window: the document in the editor, the File, Edit, Tools and
// Help menus and the bar of command buttons. The form description
// mainwindow.ui builds the controls and binds them to the handlers below.

#include <QList>
#include <QMainWindow>
#include <QString>
#include <memory>
#include <optional>

#include "app/commands/commandsteps.h"
#include "core/files/documentformat.h"
#include "core/search/searchstate.h"
#include "core/tools/batchfiles.h"
#include "core/tools/prettyprinterstatus.h"
#include "core/window/savepolicy.h"
#include "platform/userdialogs.h"

class Desktop;
class PrettyPrinterRound;
class EditorSearchText;
class FindReplaceDialog;
class QCloseEvent;
class QListWidget;
class QUrl;
class SourceEditor;

namespace Ui {
class TTMainForm;
}

inline const QString FILESAVEMSG = QStringLiteral("Save changes to %s?");
inline const QString FILEOVERWRITEMSG = QStringLiteral("%s already exists. OK to overwrite?");
inline const QString FILEENCODINGMSG = QStringLiteral(
    "The text holds characters that the encoding of %s (Latin-1) cannot hold. Save it as UTF-8?");

class TTMainForm : public QMainWindow {
    Q_OBJECT

public:
    // Runs FormCreate: the window comes up with an empty, unnamed document
    // and the settings of "zel.ini" from the working directory.
    TTMainForm(UserDialogs& dialogs, Desktop& desktop, QWidget* parent = nullptr);
    ~TTMainForm() override;

    // The controls the commands work on; the rest of the form is found by
    // its object name.
    SourceEditor* editWin() const;
    QListWidget* errorListBox() const;

    // What the window keeps across commands, as they left it. Only the
    // commands change it.
    struct State {
        QString fileNameWithPath;
        QString commandLineArgs;
        QString zelCompiler;
        QString IDEDirectory;
        QString initialUserDir;
        SearchState searchState;
    };
    State state() const;

    // The only place that names the document and sets the window title.
    void SetFileName(const QString& fn);
    void ClearEditWin();
    // Asks msg with the file-name part of fn for its "%s".
    Answer ConfirmFileSave(const QString& fn, const QString& msg);
    // Writes the document to its file, if it has a name; false when nothing
    // was written.
    bool DoSaveFile();
    // As the save policy (core/savepolicy.h) says.
    Answer SaveFile();
    Answer SaveFileAs(const QString& nameToShow);
    bool OKtoCloseCurrentDoc();

public slots:
    void runButtonClick();
    void consoleButtonClick();
    void XrefSpellButtonClick();
    void newUnitppClick();
    void FragmentsButtonClick();

    void newFileClickClick();
    void openMenuItemClick();
    void saveMenuItemClick();
    void saveAsMenuItemClick();
    void exitMenuItemClick();

    void cutMenuItemClick();
    void copyMenuItemClick();
    void pasteMenuItemClick();
    void findMenuItemClick();
    void replaceMenuItemClick();
    void undoMenuItemClick();
    void selectAllMenuClick();

    void setCommandLineArgsClickClick();
    void showCommLineArgsMenuClick();
    void biggerTextmenuItemClick();
    void smallerTextMenuItemClick();
    void ChooseZelInterpClick();
    void ShowChosenInterpClick();

    void helpMenuItemClick();

    void FindDialog1Find();
    void ReplaceDialog1Find();
    void ReplaceDialog1Replace();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The document's file; empty while the document has no name.
    QString fileNameWithPath;
    // Passed to the program by Run, exactly as typed; empty when unset.
    QString commandLineArgs;
    // The interpreter's path; empty while none is chosen.
    QString zelCompiler;
    // The working directory at start-up, taken as the IDE's own folder.
    QString IDEDirectory;
    // Second line of "zel.ini": where the Open and Save dialogs start.
    QString initialUserDir;

    FileDialogSetup OpenDialog;
    FileDialogSetup SaveDialog;
    FileDialogSetup OpenDialogExe;
    // fPos and found of the find and replace dialogs.
    SearchState searchState;

    void FormCreate();
    void FormCloseQuery(bool& CanClose);
    void applyDesignGeometry();
    void addMenuKeys();
    void addTextSizeKeys();
    void loadSettings();
    void saveSettings();
    class DocumentSaving;
    DocumentState documentState() const;
    std::optional<QString> chooseDocumentFile(
        const FileDialogSetup& dialog,
        std::optional<QString> (UserDialogs::*choose)(const FileDialogSetup&));
    void openFile(const QString& path);
    void openDroppedFiles(const QList<QUrl>& urls);
    void tellTextLimitReached();
    bool readDocument(const QString& path, DecodedDocument& document);
    void applyFontSize(int points);
    // The commands that launch programs (commands/toolcommands.cpp).
    void interpretApplic();
    // Zel pp's result (commands/prettyprinter.cpp).
    void takePrettyPrinterResult(const PrettyPrinterStatus& status,
                                 const PrettyPrinterRound& round);

    void createSearchDialogs();
    void showSearchMessage(const SearchMessage& message);
    void keepFoundTextInSight();

    // Built from mainwindow.ui; private, so the form's controls are not
    // part of every file that includes the window.
    std::unique_ptr<Ui::TTMainForm> ui;
    UserDialogs& m_dialogs;
    Desktop& m_desktop;
    CommandSteps m_steps;
    FindReplaceDialog* FindDialog1 = nullptr;
    FindReplaceDialog* ReplaceDialog1 = nullptr;
    std::unique_ptr<EditorSearchText> m_searchText;
    QString m_lastChosenFile;  // in Open or Save As
};

extern TTMainForm* TMainForm;
