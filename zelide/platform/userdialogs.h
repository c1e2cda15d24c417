// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every message box, question, file dialog and input box of the window goes
// through UserDialogs, so that commands can run with scripted answers.

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/window/answer.h"

enum class QuestionButtons { YesNo, YesNoCancel };

enum class MessageKind { Plain, Information, Warning, Error };

struct FileDialogSetup {
    QString title;       // empty: the platform's own
    QString filter;      // Qt's filter syntax, e.g. "Zel files  (*.zel)"; empty: every file
    QString initialDir;  // empty: the platform's default folder
    QString fileName;    // the name the dialog shows when it opens
};

enum class WaitEnd { Elapsed, Ready, Cancelled };

// A modal progress window kept up while a command waits: it tells what the
// command waits for and how long it has waited, the windows keep painting,
// no other command can run, and its Cancel ends the wait.
class ProgressSession {
public:
    virtual ~ProgressSession() = default;

    // Waits `milliseconds`; with `ready`, ends as soon as it holds, which is
    // asked at once and then every `checkEvery` milliseconds.
    virtual WaitEnd wait(const QString& what, int milliseconds,
                         const std::function<bool()>& ready = {}, int checkEvery = 0) = 0;
};

class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // A modal question.
    virtual Answer askQuestion(const QString& title, const QString& text,
                               QuestionButtons buttons) = 0;
    // A modal message with one OK button.
    virtual void showMessage(MessageKind kind, const QString& title, const QString& text) = 0;
    // The chosen file's full path, or nothing when the dialog was cancelled.
    virtual std::optional<QString> chooseFileToOpen(const FileDialogSetup& setup) = 0;
    // Asks nothing when the file exists: the caller does.
    virtual std::optional<QString> chooseFileToSave(const FileDialogSetup& setup) = 0;
    // A one-line input box holding `text`; the edited text, or nothing on Cancel.
    virtual std::optional<QString> askText(const QString& title, const QString& prompt,
                                           const QString& text) = 0;
    // Shown from now until the session ends.
    virtual std::unique_ptr<ProgressSession> beginProgress(const QString& title) = 0;
    // Waits with no window of its own, which nothing can cancel: the windows
    // keep painting, and no input reaches them meanwhile.
    virtual void pause(int milliseconds) = 0;
};

// The real dialogs, parented to the active window.
class QtUserDialogs final : public UserDialogs {
public:
    Answer askQuestion(const QString& title, const QString& text, QuestionButtons buttons) override;
    void showMessage(MessageKind kind, const QString& title, const QString& text) override;
    std::optional<QString> chooseFileToOpen(const FileDialogSetup& setup) override;
    std::optional<QString> chooseFileToSave(const FileDialogSetup& setup) override;
    std::optional<QString> askText(const QString& title, const QString& prompt,
                                   const QString& text) override;
    std::unique_ptr<ProgressSession> beginProgress(const QString& title) override;
    void pause(int milliseconds) override;
};
