// The project commands of the main window: the save questions on close and
// Quit, New, Import, Open and Save with their dialogs, and the window's
// shortcuts against a focused control.
#include "MainTestSupport.h"
#include "../FullDisk.h"
#include "ufImportFont.h"
#include "ufNewFont.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

using namespace MainTest;

namespace {

// The log records each message as its kind, a colon and the text, so CharQuestion and
// ProjectQuestion must match the window's wording exactly, or every CompareLog using them fails.
const QString CharQuestion = QStringLiteral("Confirm: Current Char has been changed. Save?");
// The carriage return and line feed are part of the expected text: CompareLog compares whole lines
// character by character.
const QString ProjectQuestion =
    QStringLiteral("Confirm: Current font project has been modified.\r\nDo you want to save changes?");
// File dialogs are logged as their kind and filter. They are answered ahead of time with
// AnswerFile, not by a user.
const QString SaveDialog = QStringLiteral("save file: GLCD Font files (*.lcd)|*.lcd");
const QString OpenDialog = QStringLiteral("open file: GLCD Font files (*.lcd)|*.lcd");

// Log lines compared whole, or by their start when the wanted one ends in '*'.
void CompareLog(const QStringList& Got, const QStringList& Want)
{
    // Both lists are put side by side, one entry per line, so a failing check prints what came and
    // what was wanted.
    const QString Both = QStringLiteral("\ngot:\n  ") + Got.join(QStringLiteral("\n  ")) +
                         QStringLiteral("\nwanted:\n  ") + Want.join(QStringLiteral("\n  "));
    // The size check comes first so that Got[I] in the loop below never reads past the end of a
    // shorter log.
    QVERIFY2(Got.size() == Want.size(), qPrintable(Both));
    for (int I = 0; I < Want.size(); ++I) {
        // A wanted line ending in '*' matches by prefix once the star is chopped off. For example,
        // Err + "*" accepts "Error: Error saving font\n" followed by any reason.
        const bool Prefix = Want[I].endsWith(QLatin1Char('*'));
        const bool Same = Prefix ? Got[I].startsWith(Want[I].chopped(1)) : Got[I] == Want[I];
        QVERIFY2(Same, qPrintable(Both));
    }
}

// Fills the New Font dialog and presses OK; the dialog's own result comes back.
TScriptedMessageService::TDialogScript NewFont(const QString& Name, int From, int To, int W, int H)
{
    // The script captures by value because it runs later, when the window opens its dialog, long
    // after NewFont has returned. A dialog of another class gets -1 and is left untouched.
    return [=](QDialog* D) {
        auto* F = qobject_cast<TfrmNewFont*>(D);
        if (!F)
            return -1;
        F->edtFontName->setText(Name);
        F->edtRangeFrom->setValue(From);
        F->edtRangeTo->setValue(To);
        F->edtFontWidth->setValue(W);
        F->edtFontHeight->setValue(H);
        // Clicking OK runs the dialog's own checks. Returning result() hands back what the dialog
        // decided, so a refused value shows up as Rejected instead of being forced through.
        F->btnOk->click();
        return F->result();
    };
}

} // namespace

// Each private slot is one test and each _data slot feeds its test's rows. Every test builds its
// window through Fx and queues its answers on Fx.Messages before the command that asks.
class tst_ufMainProject : public TWindowTestCase {
    Q_OBJECT

    QTemporaryDir Files;

    // Only joins the name onto the temporary folder; the ".lcd" ending is left to the save, which
    // the tests expect to add it.
    QString File(const QString& Name) const { return Files.path() + QLatin1Char('/') + Name; }

private slots:
    // The folder check runs before the base setup so that a temporary folder that could not be
    // made stops the run at the start.
    void initTestCase()
    {
        QVERIFY(Files.isValid());
        // The override takes the base's place as Qt's setup slot, so the base setup has to be
        // called here explicitly.
        TWindowTestCase::initTestCase();
    }

    // Closing the window and Quit, every way the questions can be answered.
    void closeAndQuitQuestions_data()
    {
        QTest::addColumn<bool>("Quit");
        QTest::addColumn<bool>("CharEdited");
        QTest::addColumn<bool>("ProjectModified");
        QTest::addColumn<QList<TModalResult>>("Answers");
        QTest::addColumn<QString>("SaveAs"); // "" no save dialog; "-" cancelled; else a file name
        // When set, character 66 is removed from the font, so the range has a gap and saving is
        // refused.
        QTest::addColumn<bool>("EmptySlot");
        QTest::addColumn<bool>("Closes");
        QTest::addColumn<QStringList>("Log");
        QTest::addColumn<bool>("Stored");          // the edits reached the font
        QTest::addColumn<bool>("ModifiedAfter");   // the project still counts as modified
        using L = QList<TModalResult>;
        // Short names for the answers handed out in order: the character question first, then the
        // project question, then any error box.
        const auto Yes = TModalResult::mrYes, No = TModalResult::mrNo, Cancel = TModalResult::mrCancel;
        // Only the start of the save error is fixed; the reason that follows depends on the
        // failure, so most rows match it with a trailing '*'.
        const QString Err = QStringLiteral("Error: Error saving font\n");

        // With nothing edited and nothing modified, no question is asked and the window closes.
        QTest::newRow("nothing changed") << false << false << false << L{} << "" << false << true
                                         << QStringList{} << false << false;
        // Yes stores the edit into the font, which makes the project modified, so the project
        // question follows even though the project started clean. No then closes without saving.
        QTest::newRow("char yes, project no") << false << true << false << L{Yes, No} << "" << false << true
                                              << QStringList{CharQuestion, ProjectQuestion} << true << true;
        QTest::newRow("char no, project clean") << false << true << false << L{No} << "" << false << true
                                                << QStringList{CharQuestion} << false << false;
        // Cancel on the project question keeps the window open. The unsaved edit stays in the
        // editor, which the check for CharEdited && !Stored && !Closes then confirms.
        QTest::newRow("char no, project cancel") << false << true << true << L{No, Cancel} << "" << false
                                                 << false << QStringList{CharQuestion, ProjectQuestion}
                                                 << false << true;
        // Even when the project question is cancelled, the character Yes has already stored the
        // edit, so Stored is true and the window stays open.
        QTest::newRow("char yes, project cancel") << false << true << false << L{Yes, Cancel} << "" << false
                                                  << false << QStringList{CharQuestion, ProjectQuestion}
                                                  << true << true;
        // "saved" becomes saved.lcd in the temporary folder. The save clears the modified flag and
        // the window title takes the file name.
        QTest::newRow("project yes, saved") << false << false << true << L{Yes} << "saved" << false << true
                                            << QStringList{ProjectQuestion, SaveDialog} << false << false;
        // An empty file name stands for the cancelled dialog. Nothing is written, and the window
        // stays open because the close did not go through.
        QTest::newRow("project yes, save cancelled") << false << false << true << L{Yes} << "-" << false
                                                     << false << QStringList{ProjectQuestion, SaveDialog}
                                                     << false << true;
        // The folder "missing/folder" does not exist, so writing fails. mrOk answers the error box
        // and the window stays open.
        QTest::newRow("project yes, no folder") << false << false << true << L{Yes, TModalResult::mrOk}
                                                << "missing/folder/font" << false << false
                                                << QStringList{ProjectQuestion, SaveDialog, Err + "*"}
                                                << false << true;
        // The gap left at code 66 makes the save refuse the font with the full reason below. It is
        // compared whole, not by prefix.
        QTest::newRow("project yes, empty slot") << false << false << true << L{Yes, TModalResult::mrOk}
                                                 << "slot" << true << false
                                                 << QStringList{ProjectQuestion, SaveDialog,
                                                                Err + "A character of the range is missing or "
                                                                      "differs in size from the others."}
                                                 << false << true;
        // No closes without saving, so the project still counts as modified after the window has
        // gone.
        QTest::newRow("project no") << false << false << true << L{No} << "" << false << true
                                    << QStringList{ProjectQuestion} << false << true;
        QTest::newRow("quit: nothing changed") << true << false << false << L{} << "" << false << true
                                               << QStringList{} << false << false;
        // Quit with both answers Yes stores the character, then saves to quit.lcd, which clears
        // the modified flag.
        QTest::newRow("quit: char yes, project yes, saved") << true << true << false << L{Yes, Yes} << "quit"
                                                            << false << true
                                                            << QStringList{CharQuestion, ProjectQuestion, SaveDialog}
                                                            << true << false;
        // Cancel on the project question stops Quit, just as it stops closing the window.
        QTest::newRow("quit: project cancel") << true << false << true << L{Cancel} << "" << false << false
                                              << QStringList{ProjectQuestion} << false << true;
        QTest::newRow("quit: project no") << true << false << true << L{No} << "" << false << true
                                          << QStringList{ProjectQuestion} << false << true;
        // A failed save during Quit leaves the program running, with the project still modified.
        QTest::newRow("quit: save fails") << true << false << true << L{Yes, TModalResult::mrOk}
                                          << "missing/folder/font" << false << false
                                          << QStringList{ProjectQuestion, SaveDialog, Err + "*"} << false << true;
    }
    void closeAndQuitQuestions()
    {
        QFETCH(bool, Quit);
        QFETCH(bool, CharEdited);
        QFETCH(bool, ProjectModified);
        QFETCH(QList<TModalResult>, Answers);
        QFETCH(QString, SaveAs);
        QFETCH(bool, EmptySlot);
        QFETCH(bool, Closes);
        QFETCH(QStringList, Log);
        QFETCH(bool, Stored);
        QFETCH(bool, ModifiedAfter);

        // A 3 x 2 font with codes 65 to 67 whose characters start blank: "...|..." is the unedited
        // character 65.
        auto Font = MakeFont(QStringLiteral("Matrix"), 65, 67, 3, 2);
        // The pointer is cleared after MakeFont, so the font holds a range with code 66 missing.
        if (EmptySlot)
            Font->SetChar(66, nullptr);
        // The second argument makes the window start with the project already marked modified.
        TfrmMain& M = Fx.MainWith(std::move(Font), ProjectModified);
        // The title is read before any command so that, when no file is written, it can be
        // compared unchanged at the end.
        const QString Caption = M.windowTitle();
        // Sets pixel (1, 0) in the editor, which gives the picture ".#.|..." checked below.
        if (CharEdited)
            Fx.Click(1, 0);
        // All answers are queued before the command, and the scripted service hands them out in
        // the order given.
        for (TModalResult A : Answers)
            Fx.Messages.Answer(A);
        // "-" maps to an empty name, which the script hands back as a cancelled save dialog.
        const QString Target = SaveAs == QStringLiteral("-") ? QString() : File(SaveAs);
        if (!SaveAs.isEmpty())
            Fx.Messages.AnswerFile(Target);

        // Quit goes through its action, while the other rows go through the window's own close.
        if (Quit)
            M.Action(QStringLiteral("actApplicationExit"))->trigger();
        else
            M.close();

        // The log must hold exactly the questions and dialogs of the row, in order; an extra or
        // missing question fails here.
        CompareLog(Fx.Messages.Log, Log);
        QCOMPARE(!M.isVisible(), Closes);
        QCOMPARE(M.ProjectModified(), ModifiedAfter);
        // Stored means the editor's ".#.|..." reached character 65 in the font, not just the
        // screen.
        QCOMPARE(Picture(*M.CurrentFont()->GetChar(65)), Stored ? QStringLiteral(".#.|...") : QStringLiteral("...|..."));
        // Edits that were not stored stay in the editor, marked, unless the window went.
        if (CharEdited && !Stored && !Closes) {
            QVERIFY(M.CharEditor()->Modified());
            QCOMPARE(Picture(*M.CharEditor()), QStringLiteral(".#.|..."));
        }
        // A file exists only when a name was given and the save cleared the modified flag. For
        // example, "project yes, no folder" has a name but stays modified, so no file may exist.
        const bool Written = !Target.isEmpty() && !SaveAs.isEmpty() && !ModifiedAfter;
        // The save adds ".lcd" to the name chosen in the dialog.
        QCOMPARE(QFile::exists(Target + QStringLiteral(".lcd")), Written);
        if (Written)
            QCOMPARE(M.windowTitle(), QStringLiteral("Dotwright 1.0.0 - ") + Target + QStringLiteral(".lcd"));
        else
            QCOMPARE(M.windowTitle(), Caption);
        // The file is removed so that later rows and later runs start without it.
        QFile::remove(Target + QStringLiteral(".lcd"));
    }

    // Qt's own boxes: Escape or the close button on the character question is Cancel where the
    // command can stop; the list has moved on already, so there the Yes/No box waits for an answer.
    void escapeNeverDropsTheEdit_data()
    {
        QTest::addColumn<QString>("Command"); // "Down" in the list, "close" the window, else an action
        QTest::addColumn<bool>("Escape");     // else the box's close button
        QTest::addColumn<int>("Then");        // pressed where the box stays up, as only the list's may
        // Only the list's box stays up after Escape or its close button, because the row has
        // already changed. Then answers that box.
        QTest::newRow("list, escape, then yes") << "Down" << true << int(QMessageBox::Yes);
        QTest::newRow("list, close, then no") << "Down" << false << int(QMessageBox::No);
        // "close" is the only command here starting with 'c', so it is the one row that uses the
        // box's close button; the other two use Escape.
        for (const char* C : {"actApplicationExit", "close", "actBatchInvert"})
            QTest::newRow(C) << C << (*C != 'c') << int(QMessageBox::No);
    }
    void escapeNeverDropsTheEdit()
    {
        QFETCH(QString, Command);
        QFETCH(bool, Escape);
        QFETCH(int, Then);
        TfrmMain& M = Fx.MainWith(MakeFont(QStringLiteral("Keys"), 65, 67, 3, 2));
        Fx.Click(1, 0);
        QStringList Seen; // every box that came up
        // The command blocks inside the box's own event loop. This timer still fires there and
        // finds the box through activeModalWidget.
        QTimer Poll;
        Poll.callOnTimeout([&] {
            // Most ticks come while no box is up, and those do nothing.
            auto* B = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!B)
                return;
            // Escape or close is tried first. Whether the box survived is recorded, and the button
            // is pressed only if it did.
            Escape ? QTest::keyClick(B, Qt::Key_Escape) : void(B->close());
            Seen << B->text() + (B->isVisible() ? QStringLiteral(" stays") : QString());
            if (B->isVisible())
                B->button(QMessageBox::StandardButton(Then))->click();
        });
        Poll.start(5);
        // With the scripted service removed, the command shows Qt's own boxes. It is put back
        // right after, so later tests read Fx.Messages again.
        SetMessageService(nullptr);
        Command == "Down"    ? QTest::keyClick(M.findChild<QWidget*>("grdFontViewer"), Qt::Key_Down)
        : Command == "close" ? void(M.close()) : M.Action(Command)->trigger();
        SetMessageService(&Fx.Messages);
        const bool List = Command == "Down";
        // Exactly one box came up. Only the list's box carries " stays", because only there Escape
        // and close do not cancel.
        QCOMPARE(Seen, QStringList{QStringLiteral("Current Char has been changed. Save?") + (List ? " stays" : "")});
        QVERIFY(M.isVisible());
        // Only the list row answering Yes stores the edit into character 65; every other way
        // leaves the font as it was.
        QCOMPARE(Picture(*M.CurrentFont()->GetChar(65)), Then == QMessageBox::Yes ? ".#.|..." : "...|...");
        if (!List) // cancelled: the edit stays on screen, still to be saved
            QVERIFY(M.CharEditor()->Modified() && Picture(*M.CharEditor()) == ".#.|...");
    }

    void newFontDefaults()
    {
        TfrmMain& M = Fx.Main();
        // -1 and -2 tell apart which check failed: the wrong dialog, title or size, or the wrong
        // limits on the fields.
        Fx.Messages.AnswerDialog([](QDialog* D) {
            auto* F = qobject_cast<TfrmNewFont*>(D);
            if (!F || F->windowTitle() != QStringLiteral("New Font") || F->size() != QSize(327, 179))
                return -1;
            if (F->edtRangeFrom->maximum() != 255 || F->edtFontWidth->minimum() != 1 ||
                F->edtFontHeight->maximum() != 50)
                return -2;
            F->btnOk->click();
            return F->result();
        });
        M.Action(QStringLiteral("actNewFontProject"))->trigger();
        // No question comes before the dialog, because the fixture's project is unmodified.
        CompareLog(Fx.Messages.Log, {QStringLiteral("dialog: frmNewFont")});
        const TGLCDFont* F = M.CurrentFont();
        QVERIFY(F);
        QCOMPARE(F->FontName, QStringLiteral("Untitled"));
        QCOMPARE(F->RangeFrom, 32);
        QCOMPARE(F->RangeTo, 126);
        // 126 - 32 + 1 = 95 characters, each one checked below to be a blank 8 x 8 picture.
        QCOMPARE(F->CharCount(), 95);
        QVERIFY(!F->Proportional);
        for (int C = 32; C <= 126; ++C)
            QCOMPARE(Picture(*F->GetChar(C)), QStringLiteral("........|........|........|........|........|........|........|........"));
        // No file name appears in the title until the project has been saved or opened.
        QCOMPARE(M.windowTitle(), QStringLiteral("Dotwright 1.0.0"));
        // A fresh project counts as modified, which is why Quit below asks the project question.
        QVERIFY(M.ProjectModified());
        QVERIFY(M.CharEditor()->isVisible());
        QCOMPARE(Label(M, "lblStatusFontSize2"), QStringLiteral("8 x 8"));
        QVERIFY(M.Action(QStringLiteral("actSaveFontProject"))->isEnabled());
        // Quit asks the project question; No ends the program.
        Fx.Messages.Answer(TModalResult::mrNo);
        M.Action(QStringLiteral("actApplicationExit"))->trigger();
        QVERIFY(!M.isVisible());
    }

    // The dialogs refuse an empty name and an empty range and stay open; a range of one character is taken.
    void dialogsRefuseBadValues_data()
    {
        QTest::addColumn<bool>("Import");
        QTest::addColumn<QString>("Name");
        QTest::addColumn<int>("From");
        QTest::addColumn<int>("To");
        QTest::addColumn<QString>("Message");
        const QString NoName = QStringLiteral("Error: You must give a NAME to the new font");
        // This is the message for the rows below that use From 90, To 80; those are the only rows
        // that use it.
        const QString Range = QStringLiteral("Error: The range From 90 To 80 holds no character: From must not be above To.");
        QTest::newRow("new, no name") << false << "" << 32 << 126 << NoName;
        QTest::newRow("new, from above to") << false << "A" << 90 << 80 << Range;
        QTest::newRow("import, from above to") << true << "A" << 90 << 80 << Range;
        // From equal to To is a range of one character, and it is accepted without a message.
        QTest::newRow("new, one character") << false << "A" << 80 << 80 << "";
        QTest::newRow("import, one character") << true << "A" << 80 << 80 << "";
        // The project file is Windows-1252: the first character it cannot store is named.
        const QString Cannot = QStringLiteral("Error: The font name cannot hold the character \"%1\": a font project "
                                              "stores only the characters of Windows-1252.");
        // The smiley lies outside the BMP and takes two UTF-16 units, yet the message must name
        // the whole character. In the rows, the ë and the euro sign are in Windows-1252, so the
        // snowman is the first one refused.
        const QString Snowman = QStringLiteral("\u2603"), Smiley = QStringLiteral("\U0001F600");
        QTest::newRow("new, snowman") << false << QStringLiteral("T\u00EBst \u2603 \u041F\u0440") << 32 << 126 << Cannot.arg(Snowman);
        QTest::newRow("import, snowman") << true << QStringLiteral("\u20AC\u2603") << 32 << 126 << Cannot.arg(Snowman);
        QTest::newRow("import, outside the BMP") << true << "a" + Smiley << 32 << 126 << Cannot.arg(Smiley);
    }
    void dialogsRefuseBadValues()
    {
        QFETCH(bool, Import);
        QFETCH(QString, Name);
        QFETCH(int, From);
        QFETCH(int, To);
        QFETCH(QString, Message);
        // Both dialogs are reached by the same object names, so one test body serves either class.
        std::unique_ptr<QDialog> D(Import ? static_cast<QDialog*>(new TfrmImportFont) : new TfrmNewFont);
        D->findChild<QLineEdit*>(QStringLiteral("edtFontName"))->setText(Name);
        D->findChild<QSpinBox*>(QStringLiteral("edtRangeFrom"))->setValue(From);
        D->findChild<QSpinBox*>(QStringLiteral("edtRangeTo"))->setValue(To);
        // The dialog is shown without exec, so the click below runs its checks and returns at
        // once.
        D->show();
        // The error box is answered only in rows that expect a message; accepted rows ask nothing.
        if (!Message.isEmpty())
            Fx.Messages.Answer(TModalResult::mrOk);
        D->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
        CompareLog(Fx.Messages.Log, Message.isEmpty() ? QStringList() : QStringList{Message});
        // A refused OK leaves the result at Rejected and the dialog open; an accepted one sets
        // Accepted.
        QCOMPARE(D->result(), int(Message.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
        if (Message.isEmpty())
            return;
        QVERIFY(D->isVisible());
        // Cancel is never refused.
        D->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
        QVERIFY(!D->isVisible());
        QCOMPARE(D->result(), int(QDialog::Rejected));
    }

    // After No to the character question the new project's first character is
    // neither asked about again nor overwritten by the old edits.
    void newAfterCharacterNo()
    {
        TfrmMain& M = Fx.MainWith(MakeFont(QStringLiteral("Old"), 65, 66, 3, 2));
        // Edits the first character, so the New command first asks the character question, which
        // is answered No.
        Fx.Click(0, 0);
        Fx.Messages.Answer(TModalResult::mrNo);
        Fx.Messages.AnswerDialog(NewFont(QStringLiteral("Fresh"), 48, 49, 3, 2));
        M.Action(QStringLiteral("actNewFontProject"))->trigger();
        // Only the character question comes before the dialog; the project was not modified, so no
        // project question is asked.
        CompareLog(Fx.Messages.Log, {CharQuestion, QStringLiteral("dialog: frmNewFont")});
        QCOMPARE(M.CurrentFont()->FontName, QStringLiteral("Fresh"));
        // Character 48 of the new project is blank: the dropped edit of the old project did not
        // leak into it.
        QCOMPARE(Picture(*M.CurrentFont()->GetChar(48)), QStringLiteral("...|..."));
        QCOMPARE(Picture(*M.CharEditor()), QStringLiteral("...|..."));
        QVERIFY(!M.CharEditor()->Modified());
        // The undo history does not carry over from the old project.
        QCOMPARE(M.UndoMgr().Count(), 0);
    }

    // New, a few pixels, Save, Open of what was saved.
    void newSaveOpenRoundTrip()
    {
        TfrmMain& M = Fx.Main();
        // The '&' in the name checks that the name survives being written and read back.
        Fx.Messages.AnswerDialog(NewFont(QStringLiteral("Round & Trip"), 65, 67, 4, 3));
        M.Action(QStringLiteral("actNewFontProject"))->trigger();
        Fx.Click(0, 0);
        // Pixels (0, 0) and (3, 2) of the 4 x 3 character give "#...|....|...#" after Open.
        Fx.Click(3, 2);
        M.Action(QStringLiteral("actSaveModifiedChar"))->trigger();
        // The clipboard is filled here so that later checks can show New keeps it and Open empties
        // it.
        M.Action(QStringLiteral("actCopyCharToClip"))->trigger();
        // The name is queued without an ending; the save writes round.lcd.
        Fx.Messages.AnswerFile(File(QStringLiteral("round")));
        M.Action(QStringLiteral("actSaveFontProject"))->trigger();
        const QString Saved = File(QStringLiteral("round.lcd"));
        QVERIFY(QFile::exists(Saved));
        QCOMPARE(M.windowTitle(), QStringLiteral("Dotwright 1.0.0 - ") + Saved);
        QVERIFY(!M.ProjectModified());

        // No question comes first, because the save just cleared the modified flag.
        Fx.Messages.AnswerDialog(NewFont(QStringLiteral("Other"), 32, 33, 2, 2));
        M.Action(QStringLiteral("actNewFontProject"))->trigger();
        QCOMPARE(M.windowTitle(), QStringLiteral("Dotwright 1.0.0"));
        QVERIFY(!M.ClipboardEmpty()); // New keeps the clipboard

        Fx.Messages.Answer(TModalResult::mrNo); // the new project is not kept
        Fx.Messages.AnswerFile(Saved);
        // Open replaces the project, clipboard and undo history, unlike New, which keeps the
        // clipboard.
        M.Action(QStringLiteral("actOpenFontProject"))->trigger();
        const TGLCDFont* F = M.CurrentFont();
        QCOMPARE(F->FontName, QStringLiteral("Round & Trip"));
        QCOMPARE(F->RangeFrom, 65);
        QCOMPARE(F->RangeTo, 67);
        QCOMPARE(Picture(*F->GetChar(65)), QStringLiteral("#...|....|...#"));
        QCOMPARE(Picture(*F->GetChar(66)), QStringLiteral("....|....|...."));
        QCOMPARE(Picture(*M.CharEditor()), QStringLiteral("#...|....|...#"));
        QCOMPARE(M.windowTitle(), QStringLiteral("Dotwright 1.0.0 - ") + Saved);
        QVERIFY(M.ClipboardEmpty());
        QVERIFY(!M.Action(QStringLiteral("actPasteCharFromClip"))->isEnabled());
        QVERIFY(!M.Action(QStringLiteral("actUndo"))->isEnabled());
        QVERIFY(!M.ProjectModified());
        // The full sequence: New, Save, New, the project question for the unsaved second project,
        // then Open.
        CompareLog(Fx.Messages.Log, {QStringLiteral("dialog: frmNewFont"), SaveDialog, QStringLiteral("dialog: frmNewFont"),
                                     ProjectQuestion, OpenDialog});
        M.close(); // nothing to ask
        QVERIFY(!M.isVisible());
    }

    void openFailureKeepsProject_data()
    {
        QTest::addColumn<QByteArray>("Content"); // empty: no file at all
        QTest::addColumn<QString>("Message");
        // %1 is replaced by the file's path in the test body.
        QTest::newRow("missing") << QByteArray() << QStringLiteral("Error: File %1 does not exists.");
        // The parser's own reason follows, so only the start is compared.
        QTest::newRow("not xml") << QByteArray("garbage") << QStringLiteral("Error: Error loading font: *");
        // WIDTH 2 times HEIGHT 1 needs 2 pixel values, but PIXELS gives only 1.
        QTest::newRow("too few values")
            << QByteArray("<FONT><FONTSIZE WIDTH=\"2\" HEIGHT=\"1\"/><RANGE FROM=\"65\" TO=\"65\"/>"
                          "<CHARS><CHAR CODE=\"65\" PIXELS=\"0\"/></CHARS></FONT>")
            << QStringLiteral("Error: Error loading font: PIXELS of character 65 holds 1 values, 2 needed");
    }
    void openFailureKeepsProject()
    {
        QFETCH(QByteArray, Content);
        QFETCH(QString, Message);
        const QString Name = File(QStringLiteral("broken.lcd"));
        // Every row uses the same file name, so any file left by an earlier row is removed first.
        QFile::remove(Name);
        if (!Content.isEmpty()) {
            QFile F(Name);
            QVERIFY(F.open(QIODevice::WriteOnly));
            F.write(Content);
        }
        TfrmMain& M = Fx.MainWith(MakeFont(QStringLiteral("Current"), 65, 66, 3, 2), true);
        // Sets pixel (2, 1) of the 3 x 2 character, giving "...|..#", which the failed Open must
        // leave in place.
        Fx.Click(2, 1);
        M.Action(QStringLiteral("actSaveModifiedChar"))->trigger();
        // The clipboard is filled to show that a failed Open, unlike a successful one, keeps it.
        M.Action(QStringLiteral("actCopyCharToClip"))->trigger();
        // The pointer is kept so the check below can prove the very same font object survives.
        const TGLCDFont* Before = M.CurrentFont();
        Fx.Messages.Answer(TModalResult::mrNo); // the project question
        Fx.Messages.AnswerFile(Name);
        // Answers the error box; the answers are used in the order project question, file, error.
        Fx.Messages.Answer(TModalResult::mrOk);
        M.Action(QStringLiteral("actOpenFontProject"))->trigger();
        // replace is used rather than arg because only the "missing" row holds %1.
        CompareLog(Fx.Messages.Log, {ProjectQuestion, OpenDialog, QString(Message).replace(QStringLiteral("%1"), Name)});
        QCOMPARE(M.CurrentFont(), Before);
        QCOMPARE(M.CurrentFont()->FontName, QStringLiteral("Current"));
        QCOMPARE(Picture(*M.CurrentFont()->GetChar(65)), QStringLiteral("...|..#"));
        QCOMPARE(Picture(*M.CharEditor()), QStringLiteral("...|..#"));
        QCOMPARE(M.windowTitle(), QStringLiteral("Dotwright 1.0.0"));
        QVERIFY(M.ProjectModified());
        QVERIFY(!M.ClipboardEmpty());
        // After the failure the window must not be left busy.
        QVERIFY(!M.Busy());
    }

    // The ".lcd" ending, and the question for a name that was lengthened onto a file.
    void saveNames_data()
    {
        QTest::addColumn<QString>("Chosen");
        QTest::addColumn<QString>("Written");
        QTest::addColumn<bool>("Exists");
        QTest::addColumn<int>("Overwrite"); // answer to the question; 0 none asked
        // A missing ".lcd" is appended, and an ending of ".lcd" in any letter case is kept as
        // chosen. For example, "abc.txt" becomes "abc.txt.lcd".
        QTest::newRow("abc") << "abc" << "abc.lcd" << false << 0;
        QTest::newRow("abc.LCD") << "abc.LCD" << "abc.LCD" << false << 0;
        QTest::newRow("abc.Lcd") << "abc.Lcd" << "abc.Lcd" << false << 0;
        QTest::newRow("abc.txt") << "abc.txt" << "abc.txt.lcd" << false << 0;
        // The dialog only saw "abc", so replacing the existing abc.lcd needs a question of its
        // own.
        QTest::newRow("appended onto a file, kept") << "abc" << "abc.lcd" << true << int(TModalResult::mrNo);
        QTest::newRow("appended onto a file, replaced") << "abc" << "abc.lcd" << true << int(TModalResult::mrYes);
        // The dialog was given abc.lcd itself, and no further question is asked.
        QTest::newRow("chosen file, the dialog asked") << "abc.lcd" << "abc.lcd" << true << 0;
    }
    void saveNames()
    {
        QFETCH(QString, Chosen);
        QFETCH(QString, Written);
        QFETCH(bool, Exists);
        QFETCH(int, Overwrite);
        // Each row has its own folder, so the count of files below sees only this row's file.
        QTemporaryDir Dir;
        const QString Target = Dir.path() + QLatin1Char('/') + Written;
        if (Exists) {
            QFile F(Target);
            QVERIFY(F.open(QIODevice::WriteOnly));
            F.write("old");
        }
        TfrmMain& M = Fx.MainWith(MakeFont(QStringLiteral("Names"), 65, 65, 2, 2), true);
        Fx.Messages.AnswerFile(Dir.path() + QLatin1Char('/') + Chosen);
        if (Overwrite)
            Fx.Messages.Answer(TModalResult(Overwrite));
        const bool Saved = M.SaveFontProject();
        // For example, the "kept" row: the file exists and the answer is mrNo, so Replaced is
        // false, the save reports failure, the file still says "old" and the project stays
        // modified.
        const bool Replaced = !Exists || Overwrite == 0 || Overwrite == int(TModalResult::mrYes);
        QCOMPARE(Saved, Replaced);
        QStringList Log{SaveDialog};
        if (Overwrite)
            Log << QStringLiteral("Confirm: ") + Target + QStringLiteral(" already exists.\r\nDo you want to replace it?");
        CompareLog(Fx.Messages.Log, Log);
        QFile F(Target);
        QVERIFY(F.open(QIODevice::ReadOnly));
        const QByteArray Bytes = F.readAll();
        QCOMPARE(Bytes == "old", !Replaced);
        // Exactly one file remains: no second ending and nothing else is left beside it.
        QCOMPARE(QDir(Dir.path()).entryList(QDir::Files).size(), 1);
        QCOMPARE(M.ProjectModified(), !Replaced);
    }

    // A file the user may write, in a folder the user may not, is saved in place; while another program keeps
    // a lock on it, the save ends with the reason after a short wait and the file as it was.
    void saveIntoFolderWithoutWriteRight_data()
    {
        QTest::addColumn<bool>("Locked");
        QTest::newRow("saved") << false;
        QTest::newRow("locked by another program") << true;
    }
    void saveIntoFolderWithoutWriteRight()
    {
        QFETCH(bool, Locked);
        TUserDir Dir; // the user's, in a child as an ordinary user
        const QString Name = Dir.path() + QStringLiteral("/kept.lcd");
        // Creates the file kept.lcd holding "old" before the folder loses its write right.
        QVERIFY(MakeKind(Name, "file", "old"));
        // HoldLock gives the lock holder's process id for 60000 ms; a negative value means it
        // could not start, and 0 means no lock.
        const pid_t Holder = Locked ? HoldLock(Name, 60000) : 0;
        QVERIFY(Holder >= 0);
        // Read and search only: no new file can be made in the folder, so the save has to write
        // the existing file in place.
        QFile::setPermissions(Dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        TfrmMain& M = Fx.MainWith(MakeFont(QStringLiteral("InPlace"), 65, 65, 2, 2), true);
        M.hide(); // the child has none of Qt's painting threads: nothing may paint in it
        QCoreApplication::processEvents();
        const QByteArray Saved = InChild(true, -1, [&] {
            Fx.Messages.AnswerFile(Name); // here, where it is used
            if (Locked)
                Fx.Messages.Answer(TModalResult::mrOk); // the error box
            // The child hands back an empty result on success, or its message log, which the
            // parent compares below.
            return M.SaveFontProject() ? "" : Fx.Messages.Log.join('\n').toUtf8();
        });
        // The lock holder is killed and reaped, so no process outlives the test.
        QVERIFY(!Holder || (::kill(Holder, SIGKILL) == 0 && ::waitpid(Holder, nullptr, 0) == Holder));
        // The write right is restored before the checks, so a failing comparison cannot leave the
        // folder read-only.
        QFile::setPermissions(Dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString Reason = "Error: Error saving font\n" + Name + ": " + Name + " is locked by another program";
        QCOMPARE(QString::fromUtf8(Saved), Locked ? SaveDialog + '\n' + Reason : QString());
        TGLCDFont Back{QString()};
        // When locked, the file still holds "old", which does not load as a font project.
        QCOMPARE(Back.LoadFromFile(Name), !Locked);
        QCOMPARE(Locked ? FileBytes(Name) : Back.FontName.toUtf8(), Locked ? "old" : "InPlace");
    }

    void importFont_data()
    {
        QTest::addColumn<bool>("Optimize");
        QTest::newRow("boxes cleared") << false;
        QTest::newRow("all boxes") << true;
    }
    void importFont()
    {
        QFETCH(bool, Optimize);
        const QFont Chosen(QStringLiteral("DejaVu Sans Mono"), 12);
        // The raster size the import gives the digits 48 to 57 at 12 points, before any trimming.
        const QSize Raster = TGLCDFont::ImportCellSize(Chosen.family(), 12, 0, 48, 57);
        TfrmMain& M = Fx.Main();
        Fx.Messages.AnswerFont(Chosen);
        // The name field starts with the chosen family; the script then sets the name, the range
        // and every box.
        Fx.Messages.AnswerDialog([Optimize](QDialog* D) {
            auto* F = qobject_cast<TfrmImportFont*>(D);
            if (!F || F->edtFontName->text() != QStringLiteral("DejaVu Sans Mono"))
                return -1;
            F->edtFontName->setText(QStringLiteral("Digits"));
            F->edtRangeFrom->setValue(48);
            F->edtRangeTo->setValue(57);
            for (QCheckBox* B : F->findChildren<QCheckBox*>())
                B->setChecked(Optimize);
            F->btnOk->click();
            return F->result();
        });
        M.Action(QStringLiteral("actNewFontImport"))->trigger();
        const TGLCDFont* F = M.CurrentFont();
        QVERIFY(F);
        QCOMPARE(F->FontName, QStringLiteral("Digits"));
        QCOMPARE(F->CharCount(), 10);
        QVERIFY(M.ProjectModified());
        QCOMPARE(M.windowTitle(), QStringLiteral("Dotwright 1.0.0"));
        if (!Optimize) {
            // With every box cleared, nothing is trimmed and the size equals the raster.
            QCOMPARE(QSize(F->GetWidth(), F->GetHeight()), Raster);
            return;
        }
        // Every side now touches ink in some character.
        QVERIFY(F->GetWidth() < Raster.width() && F->GetHeight() < Raster.height());
        // Starting at -1 means a call that writes nothing cannot pass the all-zero comparison.
        int L = -1, R = -1, T = -1, B = -1;
        M.ComputeOptimizations(L, R, T, B);
        QCOMPARE(QList<int>({L, R, T, B}), QList<int>({0, 0, 0, 0}));
        // The editor shows the first character of the range, code 48.
        QCOMPARE(Picture(*M.CharEditor()), Picture(*F->GetChar(48)));
    }

    // A font and size whose characters the project file cannot hold is refused first.
    void importBeyondTheCellLimit()
    {
        TfrmMain& M = Fx.MainWith(MakeFont(QStringLiteral("Kept"), 65, 66, 3, 2), true);
        const TGLCDFont* Before = M.CurrentFont();
        Fx.Messages.Answer(TModalResult::mrNo); // the project question
        Fx.Messages.AnswerFont(QFont(QStringLiteral("DejaVu Sans"), 900));
        Fx.Messages.AnswerDialog([](QDialog* D) {
            auto* F = qobject_cast<TfrmImportFont*>(D);
            F->btnOk->click();
            return F->result();
        });
        Fx.Messages.Answer(TModalResult::mrOk);
        M.Action(QStringLiteral("actNewFontImport"))->trigger();
        // "font" is the font dialog; the size error follows the import dialog, matched by its
        // start.
        CompareLog(Fx.Messages.Log, {ProjectQuestion, QStringLiteral("font"), QStringLiteral("dialog: frmImportFont"),
                                     QStringLiteral("Error: DejaVu Sans at 900 points gives characters of *")});
        QVERIFY2(Fx.Messages.Log.last().endsWith(
                     QStringLiteral("pixels; a font project holds characters of at most 1024 x 1024 pixels.")),
                 qPrintable(Fx.Messages.Log.last()));
        // A refused import leaves the old font object in place, with its 2 characters.
        QCOMPARE(M.CurrentFont(), Before);
        QCOMPARE(M.CurrentFont()->CharCount(), 2);
    }

    // The window's shortcuts reach their actions although a control has the focus.
    void shortcutsWinOverFocusedControl()
    {
        TfrmMain& M = Fx.MainWith(MakeFont(QStringLiteral("Keys"), 65, 66, 3, 2));
        M.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&M));
        auto* Spin = M.findChild<QSpinBox*>(QStringLiteral("edtGridSize"));
        auto* Text = Spin->findChild<QLineEdit*>();
        const int Size = Spin->value();
        // Text is selected so that a Ctrl+C reaching the control would copy text instead of the
        // character.
        QTest::mouseClick(Text, Qt::LeftButton);
        Text->selectAll();
        QVERIFY(Text->hasFocus());
        // Sets pixel (1, 1) of the 3 x 2 character, giving "...|.#." for the copy and the mirror
        // below.
        Fx.Click(1, 1);
        // The spin box passes focus on to its inner text field, which is where the keys below are
        // sent.
        Spin->setFocus();
        QVERIFY(Text->hasFocus());
        QTest::keyClick(Text, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(!M.ClipboardEmpty());
        QCOMPARE(Picture(M.ClipChar()), QStringLiteral("...|.#."));
        QTest::keyClick(Text, Qt::Key_H, Qt::ControlModifier); // horizontal mirror, not a backspace
        QCOMPARE(Picture(*M.CharEditor()), QStringLiteral("...|.#.")); // symmetric: the same
        QTest::keyClick(Text, Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(Picture(*M.CharEditor()), QStringLiteral("###|#.#"));
        QTest::keyClick(Text, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Picture(*M.CharEditor()), QStringLiteral("...|.#."));
        // Undo takes back the paste, not the inversion before it.
        QTest::keyClick(Text, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Picture(*M.CharEditor()), QStringLiteral("###|#.#"));
        // The spin box value is unchanged, which shows none of the keys reached the control.
        QCOMPARE(Spin->value(), Size);
    }
};

// QTEST_MAIN builds the program's main, which runs every private slot of the class.
QTEST_MAIN(tst_ufMainProject)
#include "tst_ufMainProject.moc"
