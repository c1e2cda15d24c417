// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Scripted stand-ins for the window's two seams: they answer from queues the
// test fills and record everything that was shown or asked.

#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/desktop.h"
#include "platform/userdialogs.h"

struct ShownDialog {
    enum class Kind { Question, Message, OpenFile, SaveFile, TextInput, Progress, Wait };
    Kind kind = Kind::Message;
    QString title;
    QString text;  // the question, the message, the input box's prompt, what is awaited
    QuestionButtons buttons = QuestionButtons::YesNo;
    MessageKind messageKind = MessageKind::Plain;
    FileDialogSetup setup;
    QString initialText;   // what the input box held
    int milliseconds = 0;  // a wait's length
    bool polled = false;   // a wait that ends once something holds
    bool quiet = false;    // a pause with no window of its own, which cannot be cancelled
};

class FakeUserDialogs : public UserDialogs {
public:
    // Answers, taken from the front. Asking beyond them fails the test.
    std::deque<Answer> questionAnswers;
    std::deque<std::optional<QString>> fileAnswers;  // open and save dialogs alike
    std::deque<std::optional<QString>> textAnswers;

    std::vector<ShownDialog> shown;

    // How a wait in a progress window ends (a pause's end is not asked
    // for). By default the whole time passes,
    // and a wait for something ends as soon as it holds, asked once.
    std::function<WaitEnd(const ShownDialog& wait, const std::function<bool()>& ready)> onWait;

    Answer askQuestion(const QString& title, const QString& text, QuestionButtons buttons) override;
    void showMessage(MessageKind kind, const QString& title, const QString& text) override;
    std::optional<QString> chooseFileToOpen(const FileDialogSetup& setup) override;
    std::optional<QString> chooseFileToSave(const FileDialogSetup& setup) override;
    std::optional<QString> askText(const QString& title, const QString& prompt,
                                   const QString& text) override;
    std::unique_ptr<ProgressSession> beginProgress(const QString& title) override;
    // Recorded as a quiet wait; onWait sees it too.
    void pause(int milliseconds) override;

    // The texts of everything shown, in order.
    std::vector<QString> shownTexts() const;
    // The only dialog shown; fails the test unless exactly one was.
    ShownDialog only() const;

private:
    std::optional<QString> answerFileDialog(ShownDialog::Kind kind, const FileDialogSetup& setup);
};

// A file handed to the desktop, as things stood at that moment.
struct OpenedFile {
    QString file;
    QString directory;  // the working directory then
    QByteArray bytes;   // the file's content then; empty when there was none
};

class FakeDesktop final : public Desktop {
public:
    QString current;
    std::vector<OpenedFile> opened;
    // When set, every change of directory fails with this reason.
    QString directoryFailure;
    // When set, every copy fails.
    bool copyFails = false;
    // What every open says the desktop lacks.
    QString lack;
    std::vector<QString> directoryChanges;

    QString openDocument(const QString& file) override;
    QString currentDirectory() const override { return current; }
    QString setCurrentDirectory(const QString& folder) override;
    bool copyFile(const QString& source, const QString& target) override;
};
