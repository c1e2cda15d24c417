// SPDX-License-Identifier: GPL-3.0-or-later
// The real dialogs, shown for real (offscreen) and answered by a timer that
// finds the modal box, as a person would.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/userdialogs.h"
#include "qtprinting.h"

namespace {

// Runs `answer` on the modal dialog of type T once it is up.
template <typename T>
void answerWhenShown(std::function<void(T&)> answer) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            answer(*dialog);
        }
    });
    timer->start(10);
}

struct SeenBox {
    QString title;
    QString text;
    Qt::TextFormat textFormat = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

SeenBox seen(const QMessageBox& box) {
    return {box.windowTitle(), box.text(), box.textFormat(), box.icon(), box.standardButtons()};
}

struct QuestionCase {
    const char* name;
    QuestionButtons buttons;
    // How the person answers: a button, or Escape when none.
    QMessageBox::StandardButton click;
    Answer answer;
};

void PrintTo(const QuestionCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class RealQuestion : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(RealQuestion, ReturnsTheAnswerCodeOfWhatThePersonDid) {
    const QuestionCase& c = GetParam();
    SeenBox box;
    answerWhenShown<QMessageBox>([&](QMessageBox& shown) {
        box = seen(shown);
        if (c.click == QMessageBox::NoButton) {
            QTest::keyClick(&shown, Qt::Key_Escape);
        } else {
            shown.button(c.click)->click();
        }
    });
    QtUserDialogs dialogs;
    EXPECT_EQ(dialogs.askQuestion(QStringLiteral("Zelmar"),
                                  QStringLiteral("Save changes to demo.zel?"), c.buttons),
              c.answer);
    EXPECT_EQ(box.title, QStringLiteral("Zelmar"));
    EXPECT_EQ(box.text, QStringLiteral("Save changes to demo.zel?"));
    EXPECT_EQ(box.textFormat, Qt::PlainText);
    EXPECT_EQ(box.icon, QMessageBox::Question);
    const QMessageBox::StandardButtons expected =
        c.buttons == QuestionButtons::YesNo
            ? QMessageBox::Yes | QMessageBox::No
            : QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    EXPECT_EQ(box.buttons, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RealQuestion,
    ::testing::Values(
        QuestionCase{"Yes", QuestionButtons::YesNoCancel, QMessageBox::Yes, Answer::Yes},
        QuestionCase{"No", QuestionButtons::YesNoCancel, QMessageBox::No, Answer::No},
        QuestionCase{"Cancel", QuestionButtons::YesNoCancel, QMessageBox::Cancel, Answer::Cancel},
        QuestionCase{"EscapeIsCancel", QuestionButtons::YesNoCancel, QMessageBox::NoButton,
                     Answer::Cancel},
        QuestionCase{"YesOfTwo", QuestionButtons::YesNo, QMessageBox::Yes, Answer::Yes},
        QuestionCase{"NoOfTwo", QuestionButtons::YesNo, QMessageBox::No, Answer::No}),
    [](const ::testing::TestParamInfo<QuestionCase>& row) { return row.param.name; });

TEST(RealMessage, ShowsPlainTextWithItsKindAndOneButton) {
    SeenBox box;
    answerWhenShown<QMessageBox>([&](QMessageBox& shown) {
        box = seen(shown);
        shown.button(QMessageBox::Ok)->click();
    });
    QtUserDialogs dialogs;
    dialogs.showMessage(MessageKind::Error, QStringLiteral("Zelmar"),
                        QStringLiteral("Cannot read \"<b>x</b>.zel\":\r\nNo such file"));
    EXPECT_EQ(box.title, QStringLiteral("Zelmar"));
    // CR LF breaks become one line break; markup-like names stay text.
    EXPECT_EQ(box.text, QStringLiteral("Cannot read \"<b>x</b>.zel\":\nNo such file"));
    EXPECT_EQ(box.textFormat, Qt::PlainText);
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

TEST(RealInputBox, GivesTheEditedTextOnOkAndNothingOnCancel) {
    QtUserDialogs dialogs;
    QString title;
    QString prompt;
    QString offered;
    answerWhenShown<QInputDialog>([&](QInputDialog& box) {
        title = box.windowTitle();
        prompt = box.labelText();
        offered = box.textValue();
        box.setTextValue(QStringLiteral("  -v file  "));
        box.accept();
    });
    EXPECT_EQ(dialogs.askText(QStringLiteral("Enter Command-Line Args"),
                              QStringLiteral("Enter command-line args"), QStringLiteral("old")),
              std::optional<QString>(QStringLiteral("  -v file  ")));
    EXPECT_EQ(title, QStringLiteral("Enter Command-Line Args"));
    EXPECT_EQ(prompt, QStringLiteral("Enter command-line args"));
    EXPECT_EQ(offered, QStringLiteral("old"));

    answerWhenShown<QInputDialog>([](QInputDialog& box) { box.reject(); });
    EXPECT_EQ(dialogs.askText(QStringLiteral("t"), QStringLiteral("p"), QStringLiteral("old")),
              std::nullopt);
}

TEST(RealInputBox, IsWideEnoughForItsWholeTitle) {
    const QString title = QStringLiteral("Enter Command-Line Args");
    int width = 0;
    int titleWidth = 0;
    answerWhenShown<QInputDialog>([&](QInputDialog& box) {
        width = box.width();
        titleWidth = box.fontMetrics().horizontalAdvance(title);
        box.reject();
    });
    QtUserDialogs().askText(title, QStringLiteral("Enter command-line args"), QString());
    // Beside the title: the title bar's icon and its three buttons.
    EXPECT_GE(width, titleWidth + 4 * QFontMetrics(QApplication::font()).height());
}

// On Windows the file dialogs are the system's own, not Qt widgets a test can
// answer; the window's run end to end under Wine answers them
// (tests/windows/window).
#ifndef _WIN32
struct SeenFileDialog {
    QString fileType;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
};

class RealFileDialog : public ::testing::TestWithParam<QFileDialog::AcceptMode> {
protected:
    std::optional<QString> choose(const FileDialogSetup& setup) {
        QtUserDialogs dialogs;
        return GetParam() == QFileDialog::AcceptOpen ? dialogs.chooseFileToOpen(setup)
                                                     : dialogs.chooseFileToSave(setup);
    }
};

TEST_P(RealFileDialog, ShowsTheFilterAsWrittenAndGivesTheChosenFile) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("demo.zel"));
    QFile(file).open(QIODevice::WriteOnly);
    SeenFileDialog seen;
    answerWhenShown<QFileDialog>([&](QFileDialog& dialog) {
        seen.fileType =
            dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->currentText();
        seen.mode = dialog.acceptMode();
        dialog.selectFile(file);
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    const std::optional<QString> chosen =
        choose({QString(), QStringLiteral("Zel files  (*.zel)"), folder.path(), QString()});
    EXPECT_EQ(seen.fileType, QStringLiteral("Zel files  (*.zel)"));
    EXPECT_EQ(seen.mode, GetParam());
    EXPECT_EQ(chosen, std::optional<QString>(QDir::toNativeSeparators(file)));

    answerWhenShown<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(choose({}), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Modes, RealFileDialog,
                         ::testing::Values(QFileDialog::AcceptOpen, QFileDialog::AcceptSave),
                         [](const auto& testInfo) {
                             return std::string(testInfo.param == QFileDialog::AcceptOpen ? "Open"
                                                                                          : "Save");
                         });
#endif

TEST(RealProgress, ShowsWhatItWaitsForAndEndsWhenReadyWhenTheTimeIsUpOrOnCancel) {
    QtUserDialogs dialogs;
    const std::unique_ptr<ProgressSession> progress =
        dialogs.beginProgress(QStringLiteral("Zel pp"));
    QString shownLabel;
    answerWhenShown<QProgressDialog>(
        [&](QProgressDialog& window) { shownLabel = window.labelText(); });
    EXPECT_EQ(progress->wait(QStringLiteral("Backed up"), 50), WaitEnd::Elapsed);
    EXPECT_TRUE(shownLabel.startsWith(QStringLiteral("Backed up"))) << shownLabel.toStdString();

    bool resultThere = false;
    QTimer::singleShot(30, [&] { resultThere = true; });
    EXPECT_EQ(progress->wait(
                  QStringLiteral("Waiting"), 60000, [&] { return resultThere; }, 10),
              WaitEnd::Ready);

    answerWhenShown<QProgressDialog>([](QProgressDialog& window) { window.cancel(); });
    EXPECT_EQ(progress->wait(QStringLiteral("Settling"), 60000), WaitEnd::Cancelled);
}

// A Return meant for a box that has not come up yet must not cancel:
// Cancel is no default button and takes no focus; Escape still cancels.
TEST(RealProgress, ReturnDoesNotCancelButEscapeDoes) {
    QtUserDialogs dialogs;
    const std::unique_ptr<ProgressSession> progress =
        dialogs.beginProgress(QStringLiteral("Zel pp"));
    bool cancelButtonSeen = false;
    answerWhenShown<QProgressDialog>([&](QProgressDialog& window) {
        auto* cancel = window.findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        cancelButtonSeen = true;
        EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
        EXPECT_FALSE(cancel->isDefault());
        EXPECT_FALSE(cancel->autoDefault());
        EXPECT_FALSE(cancel->hasFocus());
        QTest::keyClick(&window, Qt::Key_Return);
        QTest::keyClick(&window, Qt::Key_Enter);
        QTest::keyClick(&window, Qt::Key_Space);
    });
    // The wait ends once the keys were pressed, however long the window took
    // to come up; had one of them cancelled, the wait would end so instead.
    EXPECT_EQ(progress->wait(
                  QStringLiteral("Waiting"), 60000, [&] { return cancelButtonSeen; }, 10),
              WaitEnd::Ready);
    answerWhenShown<QProgressDialog>(
        [](QProgressDialog& window) { QTest::keyClick(&window, Qt::Key_Escape); });
    EXPECT_EQ(progress->wait(QStringLiteral("Settling"), 60000), WaitEnd::Cancelled);
}

// A pause shows nothing and lets no key or click through to a window.
TEST(RealPause, KeepsPaintingButTakesNoInput) {
    QtUserDialogs dialogs;
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("Run"), &window);
    window.show();
    int pressed = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++pressed; });
    bool timerRan = false;
    QTimer::singleShot(20, [&] {
        timerRan = true;
        QTest::mouseClick(button, Qt::LeftButton);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
    });
    dialogs.pause(200);
    EXPECT_TRUE(timerRan);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(pressed, 0);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(pressed, 1) << "the window takes input again after the pause";
}

}  // namespace
