// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakeseams.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Moves the front answer to `answer`; false when none is left.
template <typename T>
bool takeFront(std::deque<T>& queue, T& answer) {
    if (queue.empty()) {
        return false;
    }
    answer = queue.front();
    queue.pop_front();
    return true;
}

}  // namespace

Answer FakeUserDialogs::askQuestion(const QString& title, const QString& text,
                                    QuestionButtons buttons) {
    shown.push_back({ShownDialog::Kind::Question, title, text, buttons, {}, {}, {}});
    Answer answer = Answer::Cancel;
    if (!takeFront(questionAnswers, answer)) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
    }
    return answer;
}

void FakeUserDialogs::showMessage(MessageKind kind, const QString& title, const QString& text) {
    shown.push_back({ShownDialog::Kind::Message, title, text, {}, kind, {}, {}});
}

std::optional<QString> FakeUserDialogs::chooseFileToOpen(const FileDialogSetup& setup) {
    return answerFileDialog(ShownDialog::Kind::OpenFile, setup);
}

std::optional<QString> FakeUserDialogs::chooseFileToSave(const FileDialogSetup& setup) {
    return answerFileDialog(ShownDialog::Kind::SaveFile, setup);
}

std::optional<QString> FakeUserDialogs::answerFileDialog(ShownDialog::Kind kind,
                                                         const FileDialogSetup& setup) {
    shown.push_back({kind, setup.title, {}, {}, {}, setup, {}});
    std::optional<QString> answer;
    if (!takeFront(fileAnswers, answer)) {
        ADD_FAILURE() << "unexpected file dialog";
    }
    return answer;
}

std::optional<QString> FakeUserDialogs::askText(const QString& title, const QString& prompt,
                                                const QString& text) {
    shown.push_back({ShownDialog::Kind::TextInput, title, prompt, {}, {}, {}, text});
    std::optional<QString> answer;
    if (!takeFront(textAnswers, answer)) {
        ADD_FAILURE() << "unexpected input box: " << prompt.toStdString();
    }
    return answer;
}

namespace {

class FakeProgressSession final : public ProgressSession {
public:
    explicit FakeProgressSession(FakeUserDialogs& dialogs) : m_dialogs(dialogs) {}

    WaitEnd wait(const QString& what, int milliseconds, const std::function<bool()>& ready,
                 int) override {
        ShownDialog wait;
        wait.kind = ShownDialog::Kind::Wait;
        wait.text = what;
        wait.milliseconds = milliseconds;
        wait.polled = static_cast<bool>(ready);
        m_dialogs.shown.push_back(wait);
        if (m_dialogs.onWait) {
            return m_dialogs.onWait(wait, ready);
        }
        return ready && ready() ? WaitEnd::Ready : WaitEnd::Elapsed;
    }

private:
    FakeUserDialogs& m_dialogs;
};

}  // namespace

std::unique_ptr<ProgressSession> FakeUserDialogs::beginProgress(const QString& title) {
    ShownDialog progress;
    progress.kind = ShownDialog::Kind::Progress;
    progress.title = title;
    shown.push_back(progress);
    return std::make_unique<FakeProgressSession>(*this);
}

void FakeUserDialogs::pause(int milliseconds) {
    ShownDialog wait;
    wait.kind = ShownDialog::Kind::Wait;
    wait.milliseconds = milliseconds;
    wait.quiet = true;
    shown.push_back(wait);
    if (onWait) {
        onWait(wait, {});
    }
}

std::vector<QString> FakeUserDialogs::shownTexts() const {
    std::vector<QString> texts;
    for (const ShownDialog& dialog : shown) {
        texts.push_back(dialog.text);
    }
    return texts;
}

ShownDialog FakeUserDialogs::only() const {
    EXPECT_EQ(shown.size(), 1u);
    return shown.empty() ? ShownDialog{} : shown.front();
}

QString FakeDesktop::openDocument(const QString& file) {
    QFile content(file);
    opened.push_back({file, current, content.open(QIODevice::ReadOnly) ? content.readAll() : ""});
    return lack;
}

QString FakeDesktop::setCurrentDirectory(const QString& folder) {
    directoryChanges.push_back(folder);
    if (!directoryFailure.isEmpty()) {
        return directoryFailure;
    }
    current = folder;
    return {};
}

bool FakeDesktop::copyFile(const QString& source, const QString& target) {
    if (copyFails) {
        return false;
    }
    QFile::remove(target);
    return QFile::copy(source, target);
}
