// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/userdialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

namespace {

// Texts carry CR LF line breaks; the box wants one character per break.
QString displayText(const QString& text) {
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QMessageBox::Icon iconOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::Information:
            return QMessageBox::Information;
        case MessageKind::Warning:
            return QMessageBox::Warning;
        case MessageKind::Error:
            return QMessageBox::Critical;
        case MessageKind::Plain:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsOf(QuestionButtons buttons) {
    return buttons == QuestionButtons::YesNo
               ? QMessageBox::Yes | QMessageBox::No
               : QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
}

Answer answerOf(const QMessageBox& box) {
    switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Cancel:
        case QMessageBox::NoButton:
            return Answer::Cancel;
        default:
            return Answer::Other;
    }
}

QString startPath(const FileDialogSetup& setup) {
    if (setup.initialDir.isEmpty()) {
        return setup.fileName;
    }
    return setup.fileName.isEmpty() ? setup.initialDir
                                    : QDir(setup.initialDir).filePath(setup.fileName);
}

// The dialog's own file-type list drops repeated blanks from the filters;
// they are shown as the form writes them.
void showFiltersAsWritten(QFileDialog& dialog, const QString& filter) {
    auto* fileTypes = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (fileTypes == nullptr) {
        return;  // the platform's own dialog, which shows them as they are
    }
    const QStringList written = filter.split(QStringLiteral(";;"));
    for (int i = 0; i < fileTypes->count() && i < written.size(); ++i) {
        fileTypes->setItemText(i, written[i]);
    }
}

std::optional<QString> chooseFile(QFileDialog::AcceptMode mode, const FileDialogSetup& setup) {
    QFileDialog dialog(QApplication::activeWindow(), setup.title, startPath(setup), setup.filter);
    dialog.setAcceptMode(mode);
    if (mode == QFileDialog::AcceptOpen) {
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
    showFiltersAsWritten(dialog, setup.filter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

// Wide enough for the whole title beside the title bar's icon and buttons,
// and for a command line of some length.
int inputBoxWidth(const QWidget& box, const QString& title) {
    const QFontMetrics metrics = box.fontMetrics();
    const int titleBar = metrics.horizontalAdvance(title) + 6 * metrics.height();
    return std::max(titleBar, 50 * metrics.averageCharWidth());
}

// Lets the windows paint, and whatever they wait for happen, meanwhile.
void spendEvents(qint64 milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(std::max<qint64>(milliseconds, 1)), &loop,
                       &QEventLoop::quit);
    loop.exec();
}

// Keeps what a person does from reaching the windows while it exists: no
// key, click, shortcut or request to close starts a command.
class InputHeldBack final : public QObject {
public:
    InputHeldBack() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputHeldBack() override { QCoreApplication::instance()->removeEventFilter(this); }
    InputHeldBack(const InputHeldBack&) = delete;
    InputHeldBack& operator=(const InputHeldBack&) = delete;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::Drop:
                return true;
            case QEvent::Close:
                return event->spontaneous();
            default:
                return false;
        }
    }
};

// Cancel is no default button: a Return meant for a message box that has
// not come up yet must not cancel. Escape and a click cancel.
QPushButton* cancelButtonOfNoDefault() {
    auto* button = new QPushButton(QStringLiteral("Cancel"));
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

class QtProgressSession final : public ProgressSession {
public:
    explicit QtProgressSession(const QString& title)
        : m_window(QString(), QString(), 0, 0, QApplication::activeWindow()) {
        m_window.setCancelButton(cancelButtonOfNoDefault());
        m_window.setWindowTitle(title);
        m_window.setWindowModality(Qt::ApplicationModal);
        m_window.setMinimumDuration(0);
        m_window.setAutoReset(false);
        m_window.setAutoClose(false);
        m_window.setMinimumWidth(m_window.fontMetrics().averageCharWidth() * 70);
        m_window.show();
        m_started.start();
    }

    WaitEnd wait(const QString& what, int milliseconds, const std::function<bool()>& ready,
                 int checkEvery) override {
        QElapsedTimer waited;
        waited.start();
        qint64 nextCheck = 0;
        for (;;) {
            if (m_window.wasCanceled()) {
                return WaitEnd::Cancelled;
            }
            if (ready && waited.elapsed() >= nextCheck) {
                if (ready()) {
                    return WaitEnd::Ready;
                }
                nextCheck += std::max(checkEvery, 1);
            }
            const qint64 left = milliseconds - waited.elapsed();
            if (left <= 0) {
                return WaitEnd::Elapsed;
            }
            m_window.setLabelText(
                what + QStringLiteral("\n\n%1 seconds so far").arg(m_started.elapsed() / 1000));
            spendEvents(std::min<qint64>(
                {left, ready ? nextCheck - waited.elapsed() : left, kRepaintEvery}));
        }
    }

private:
    static constexpr qint64 kRepaintEvery = 100;

    QProgressDialog m_window;
    QElapsedTimer m_started;
};

}  // namespace

Answer QtUserDialogs::askQuestion(const QString& title, const QString& text,
                                  QuestionButtons buttons) {
    QMessageBox box(QMessageBox::Question, title, displayText(text), buttonsOf(buttons),
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    box.exec();
    return answerOf(box);
}

void QtUserDialogs::showMessage(MessageKind kind, const QString& title, const QString& text) {
    QMessageBox box(iconOf(kind), title, displayText(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::optional<QString> QtUserDialogs::chooseFileToOpen(const FileDialogSetup& setup) {
    return chooseFile(QFileDialog::AcceptOpen, setup);
}

std::optional<QString> QtUserDialogs::chooseFileToSave(const FileDialogSetup& setup) {
    return chooseFile(QFileDialog::AcceptSave, setup);
}

std::optional<QString> QtUserDialogs::askText(const QString& title, const QString& prompt,
                                              const QString& text) {
    QInputDialog box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setTextValue(text);
    // The box's own layout sets its width from what it holds.
    if (auto* line = box.findChild<QLineEdit*>()) {
        line->setMinimumWidth(inputBoxWidth(box, title));
    }
    if (box.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return box.textValue();
}

std::unique_ptr<ProgressSession> QtUserDialogs::beginProgress(const QString& title) {
    return std::make_unique<QtProgressSession>(title);
}

void QtUserDialogs::pause(int milliseconds) {
    const InputHeldBack heldBack;
    spendEvents(milliseconds);
}
