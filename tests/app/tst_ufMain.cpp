/*
 * Drives the main window TfrmMain through the shared fixture Fx with Qt Test. Each test gets a
 * window from Main(), or from MainWithProject(), which also shows a new font. It then presses
 * keys, clicks grid cells or triggers actions, and compares the editor's picture string, the
 * enabled and checked states, the status labels or the settings file with what it expects. init()
 * deletes the settings folder and resets the scripted message answers, so each test starts like a
 * first start. cleanup() destroys the window, which writes the settings, and fails if a queued
 * answer went unused. Settings tests write the INI before Main() and read it after
 * Fx.Window.reset().
 */
#include "MainTestSupport.h"
#include "../FullDisk.h"
#include "udmGlobal.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QToolButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QScreen>
#include <QScopeGuard>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

using namespace MainTest;

namespace {

// Every menu of the window, as MenuLines writes it.
const char* const MenuTree = R"(&File >
  &New Font >
    New Font From Scratch
    Import An Existing System Font
  Open Font
  Save Font
  -
  Save Char
  -
  Export >
    Export for Swordfish Basic
    Export for Proton Basic
    Export for MikroElektronika
    -
    Custom Export Strategy
  -
  &Quit
&Edit >
  Undo
  -
  Copy
  Paste
  -
  Clear All Pixels
Effe&cts >
  &Invert
  Out&line Char
  -
  &Horizontal Mirror
  &Vertical Mirror
  -
  &Shift >
    Shift Up
    Shift Down
    -
    Shift Left
    Shift Right
    -
    Roll Over
  -
  S&nap To Borders >
    Snap Top
    Snap Bottom
    -
    Snap Left
    Snap Right
&Batch >
  Invert all chars
  Outline all chars
  -
  &Columns >
    Ins Col Left
    Ins Col Right
    -
    Del First Col
    Del Last Col
  &Rows >
    Ins Row Top
    Ins Row Bottom
    -
    Del First Row
    Del Last Row
  -
  &Mirror all chars >
    Horizontal
    Vertical
  &Shift all chars >
    Shift Up
    Shift Down
    -
    Shift Left
    Shift Right
    -
    Roll Over
  S&nap all chars to Border >
    Snap Top
    Snap Bottom
    -
    Snap Left
    Snap Right
  -
  &Optimize
&Tools >
  Quick Help Panel
  Preview Panel
  Tools Panel
  -
  Font Project Toolbar
  Char Editing Toolbar
&Help >
  Help
  -
  About...
)";

// A menu as one line per item: "-" a separator, "Caption >" a submenu followed
// by its items indented.
void MenuLines(const QMenu& M, const QString& Indent, QStringList& Out)
{
    // Walks the actions in menu order, so the output order matches MenuTree line for line.
    for (QAction* A : M.actions()) {
        // A separator is itself an action, so it is tested before menu(), and it becomes a bare
        // "-" at the current indent.
        if (A->isSeparator())
            Out << Indent + QStringLiteral("-");
        else if (A->menu()) {
            Out << Indent + A->text() + QStringLiteral(" >");
            // Each level of nesting adds two spaces. For example, the items of "&Shift >" under
            // "Effe&cts >" get four spaces, because the top level already starts at two.
            MenuLines(*A->menu(), Indent + QStringLiteral("  "), Out);
        } else
            Out << Indent + A->text().section(QLatin1Char('\t'), 0, 0);
    }
}

// '1' where enabled: the New Font Project and Export drop-downs, the File menu's New Font and Export.
QString DropDowns(const QWidget& M)
{
    // Each button name must exist in the window. Only its enabled flag is read, as a '1' or '0'
    // character.
    const auto On = [&](const char* Button) { return M.findChild<QWidget*>(Button)->isEnabled() ? '1' : '0'; };
    // For a menu, the state is read from its menuAction(), which is the entry the parent menu
    // shows and the user can open or not.
    const auto MenuOn = [&](const char* Menu) { return M.findChild<QMenu*>(Menu)->menuAction()->isEnabled() ? '1' : '0'; };
    // Always four characters in this order: New Font Project button, Export button, New Font menu,
    // Export menu. For example, "1010" at the start means both New Font entries are on and both
    // Export entries are off.
    return QString() + On("btnNewFontProject") + On("btnExport") + MenuOn("mnuNewFont") + MenuOn("mnuExport");
}

} // namespace

// The Fx fixture lives as long as the test object. It is started once in initTestCase() and
// stopped once in cleanupTestCase(). Each test reaches the window through it and queues
// message-box answers on Fx.Messages.
class tst_ufMain : public QObject {
    Q_OBJECT

    TWindowFixture Fx;

    // The tests call this after Fx.Window.reset() and expect a new window that reads the settings
    // again.
    TfrmMain& Main() { return Fx.Main(); }
    // Shows a font named "Untitled" with codes 32 to 126, which is 95 characters, each W x H
    // cells. It returns the same window Main() gave, so a test can take both.
    TfrmMain& MainWithProject(int W = 8, int H = 8)
    {
        Main().ShowProject(MakeFont(QStringLiteral("Untitled"), 32, 126, W, H), false);
        return *Fx.Window;
    }
    // Cells are square, so CellWidth serves both axes. For example, with the default grid size of
    // 15, cell (1, 1) has its centre at (22, 22), since 1*15 + 15/2 = 22.
    QPoint CellCentre(int Col, int Row)
    {
        const int CW = Fx.Window->CharEditor()->CellWidth();
        return QPoint(Col * CW + CW / 2, Row * CW + CW / 2);
    }
    // A press and a release at the same point. The tests treat this as one stroke, which records
    // one undo step.
    void Click(Qt::MouseButton B, Qt::KeyboardModifiers M, int Col, int Row)
    {
        QTest::mousePress(Fx.Window->CharEditor(), B, M, CellCentre(Col, Row));
        QTest::mouseRelease(Fx.Window->CharEditor(), B, M, CellCentre(Col, Row));
    }
    // Each call opens a new QSettings on the program's file, so a value written through a
    // temporary Ini() is synced when that object is destroyed at the end of the statement.
    QSettings Ini() { return QSettings(TfrmMain::GetSettingsFileName(), QSettings::IniFormat); }

private slots:
    void initTestCase()
    {
        // Fx.Config is the temporary configuration folder the fixture points the program at.
        // Without it, every settings path would be wrong.
        QVERIFY(Fx.Config.isValid());
        Fx.Start();
    }
    // Undoes Fx.Start() once, after the last test.
    void cleanupTestCase() { Fx.Stop(); }
    void init()
    {
        // Removing the program's settings folder before each test makes every start a first start,
        // unless the test writes an INI itself.
        QDir(Fx.Config.path() + QStringLiteral("/Dotwright")).removeRecursively();
        // Starts each test with no queued answers and an empty log, so Log comparisons see only
        // this test's boxes.
        Fx.Messages = TScriptedMessageService();
    }
    void cleanup()
    {
        // The window is destroyed first, so the settings written at close, and any box raised
        // then, happen before the check. Any answer queued but never asked for is listed in
        // Unanswered.
        Fx.Window.reset();
        QVERIFY2(Fx.Messages.Unanswered.isEmpty(), qPrintable(Fx.Messages.Unanswered.join('\n')));
    }

    void startState()
    {
        TfrmMain& M = Main();
        // The version in the title also appears in the About box check below.
        QCOMPARE(M.windowTitle(), QStringLiteral("Dotwright 1.0.0"));
        QCOMPARE(M.size(), QSize(991, 744));
        QVERIFY(!M.CharEditor()->isVisible());
        QVERIFY(!M.findChild<QSpinBox*>(QStringLiteral("edtGridSize"))->isEnabled());
        QCOMPARE(Label(M, "lblStatusFontName2"), QStringLiteral("No Font Loaded"));
        QCOMPARE(Label(M, "lblStatusFontSize2"), QStringLiteral("?? x ??"));
        QCOMPARE(Label(M, "lblStatusFontRange2"), QStringLiteral("??"));
        QCOMPARE(Label(M, "lblStatusFontCharsCount2"), QStringLiteral("0"));
        QStringList Enabled;
        // Actions() gives a fixed order, so this comparison also pins the order in which the
        // enabled names appear.
        for (QAction* A : M.Actions())
            if (A->isEnabled())
                Enabled << A->objectName();
        QCOMPARE(Enabled, (QStringList{"actNewFontProject", "actNewFontImport", "actOpenFontProject",
                                       "actApplicationExit", "actHelpFile", "actAbout"}));
        // With no font loaded, the drop-downs follow the actions behind them: New Font is on and
        // Export is off.
        QCOMPARE(DropDowns(M), QStringLiteral("1010")); // as the actions they offer
        // Roll over starts on, and the menu check mark agrees with the window's flag.
        QVERIFY(M.RollOver());
        QVERIFY(M.Action("actRollOver")->isChecked());
        QVERIFY(M.ClipboardEmpty());
        QVERIFY(!M.findChild<QWidget*>(QStringLiteral("pnlBusy"))->isVisible());
        QVERIFY(!M.findChild<QWidget*>(QStringLiteral("progressStatus"))->isVisible());
    }

    void everyActionHasCaptionIconAndPlace()
    {
        TfrmMain& M = Main();
        // 51 actions and 64 icons in the image list, so 13 icons serve the window and the dialogs
        // beyond one per action.
        QCOMPARE(M.Actions().size(), 51);
        // the image list: one icon for every action and the few the window and dialogs use
        QCOMPARE(dmGlobal().ilActions.size(), size_t(64));
        for (QAction* A : M.Actions())
            QVERIFY2(!A->icon().isNull(), qPrintable(A->objectName()));
        for (const QString& Name : TdmGlobal::IconNames())
            QVERIFY2(!dmGlobal().Icon(Name).isNull(), qPrintable(Name));
        QCOMPARE(M.Action("actSaveModifiedChar")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        QCOMPARE(M.Action("actVertMirror")->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
        QCOMPARE(M.Action("actExportSWFToFile")->toolTip(), QStringLiteral("Export font for Swordfish Basic(TM)"));
        QCOMPARE(M.Action("actApplicationExit")->text(), QStringLiteral("&Quit"));
        // Scroll and snap buttons repeat while held down, but invert fires once per press.
        for (const char* B : {"btnScrollUp", "btnSnapLeft"})
            QVERIFY(M.findChild<QToolButton*>(QString::fromLatin1(B))->autoRepeat());
        QVERIFY(!M.findChild<QToolButton*>(QStringLiteral("btnInvert"))->autoRepeat());
        // Counts the character-editing tool buttons whose object names start with one of these
        // prefixes.
        QCOMPARE(M.findChildren<QToolButton*>(QRegularExpression(QStringLiteral("^btn(Add|Del|Roll|Scroll|Horiz|Vert|Invert|Outline|Snap)"))).size(), 21);
    }

    void menusAndToolbars()
    {
        TfrmMain& M = Main();
        QStringList Lines;
        for (QAction* Top : M.menuBar()->actions()) {
            Lines << Top->text() + QStringLiteral(" >");
            MenuLines(*Top->menu(), QStringLiteral("  "), Lines);
        }
        // SkipEmptyParts drops the empty piece after the raw string's final newline, so Want holds
        // only real menu lines.
        const QStringList Want = QString::fromLatin1(MenuTree).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Compares line by line before comparing counts, so a mismatch reports its 1-based line
        // and both texts. The size check then catches lines that are extra or missing.
        for (int I = 0; I < std::min(Lines.size(), Want.size()); ++I)
            QVERIFY2(Lines[I] == Want[I], qPrintable(QStringLiteral("line %1: '%2' instead of '%3'").arg(I + 1).arg(Lines[I], Want[I])));
        QCOMPARE(Lines.size(), Want.size());

        // The character toolbar: "|" a gap.
        QStringList Items;
        auto* Bar = M.findChild<QToolBar*>(QStringLiteral("tbCharacter"));
        // Separators carry no object name and are shown as "|". Other items give their iconText,
        // which is the caption without the '&' marker.
        for (QAction* A : Bar->actions())
            Items << (A->objectName().isEmpty() ? QStringLiteral("|") : A->iconText());
        QCOMPARE(Items.join(QLatin1Char(',')),
                 QStringLiteral("Save Char,|,Undo,|,Copy,Paste,|,Clear All Pixels,Invert,Outline Char,|,"
                                "Horizontal Mirror,Vertical Mirror,|,Ins Col Left,Ins Col Right,Ins Row Top,"
                                "Ins Row Bottom,|,Del First Col,Del Last Col,Del First Row,Del Last Row,|,"
                                "Optimize,|,Shift Up,Shift Down,Roll Over,Shift Left,Shift Right"));
    }

    void menuHintsLeaveTheStatusBarValues()
    {
        TfrmMain& M = MainWithProject();
        // mnuEdit is looked up under the menu bar, and its popup is opened at a point on the
        // window.
        QMenu* Edit = M.menuBar()->findChild<QMenu*>(QStringLiteral("mnuEdit"));
        Edit->popup(M.mapToGlobal(QPoint(20, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(Edit));
        // setActiveAction highlights Copy as a hover would, which is when Qt sends the item's
        // status tip to the window.
        Edit->setActiveAction(M.Action("actCopyCharToClip"));
        // The hint must not replace the status bar contents: there is no temporary message, and
        // the font name label stays visible.
        QCOMPARE(M.statusBar()->currentMessage(), QString());
        QVERIFY(M.findChild<QLabel*>(QStringLiteral("lblStatusFontName2"))->isVisible());
        Edit->close();
    }

    void projectState()
    {
        TfrmMain& M = MainWithProject();
        QCOMPARE(Label(M, "lblStatusFontName2"), QStringLiteral("Untitled"));
        QCOMPARE(Label(M, "lblStatusFontSize2"), QStringLiteral("8 x 8"));
        QCOMPARE(Label(M, "lblStatusFontRange2"), QStringLiteral("32 - 126"));
        // 126 - 32 + 1 = 95 characters in the default range.
        QCOMPARE(Label(M, "lblStatusFontCharsCount2"), QStringLiteral("95"));
        QVERIFY(M.CharEditor()->isVisible());
        // The first code of the range becomes the current character.
        QCOMPARE(M.CurrentFont()->CurrentChar, 32);
        QCOMPARE(M.CharEditor()->HorizCellCount(), 8);
        QVERIFY(M.Action("actShowGrid")->isEnabled());
        QStringList Disabled;
        for (QAction* A : M.Actions())
            if (!A->isEnabled())
                Disabled << A->objectName();
        // With a fresh project, only Undo (no history yet) and Paste (clipboard empty) stay
        // disabled.
        QCOMPARE(Disabled, (QStringList{"actUndo", "actPasteCharFromClip"}));

        // While busy, the editing and project actions and the editor panel are off, About stays
        // on, and all four drop-downs read "0000".
        M.SetBusy(true);
        QVERIFY(!M.Action("actInvertGrid")->isEnabled());
        QVERIFY(!M.Action("actNewFontProject")->isEnabled());
        QVERIFY(M.Action("actAbout")->isEnabled());
        QVERIFY(!M.findChild<QWidget*>(QStringLiteral("pnlEditor"))->isEnabled());
        QCOMPARE(DropDowns(M), QStringLiteral("0000"));
        M.SetBusy(false);
        QVERIFY(M.Action("actInvertGrid")->isEnabled());
        QCOMPARE(DropDowns(M), QStringLiteral("1111"));
        // Undo follows its own rule alone.
        Click(Qt::LeftButton, {}, 0, 0);
        // The click before this gave the undo history one step, so Undo is expected to stay
        // enabled even while busy.
        M.SetBusy(true);
        QVERIFY(M.Action("actUndo")->isEnabled());
        M.SetBusy(false);
        // A font's name is shown as typed: no markup, no picture, no taller status bar.
        const QString Name = QStringLiteral("<h1>Huge</h1><img src=\":/pictures/about.svg\"><b>Bold</b> font");
        // A second font is shown, and its name label is taken to check that the raw markup is
        // drawn as plain text.
        auto* L = Fx.MainWith(MakeFont(Name, 32, 33, 8, 8)).findChild<QLabel*>(QStringLiteral("lblStatusFontName2"));
        // The label is as tall as the size label beside it, so there is one line of text and no
        // heading or picture.
        QCOMPARE(L->sizeHint().height(), M.findChild<QLabel*>(QStringLiteral("lblStatusFontSize2"))->sizeHint().height());
        // Its width covers the whole name as typed, tags included, so no markup was stripped and
        // rendered.
        QVERIFY(L->sizeHint().width() >= L->fontMetrics().horizontalAdvance(Name)); // tags and all
        // A name of any length is shown bounded.
        Fx.MainWith(MakeFont(QStringLiteral("Long") + QString(50 << 20, u'n') + QStringLiteral("end"), 32, 33, 8, 8));
        // The name is 4 + 52,428,800 + 3 characters long (50 << 20 n's). The label shows 64
        // characters: "Long" and 27 n's, an ellipsis, then 29 n's and "end", so both ends survive.
        QCOMPARE(L->text(), QStringLiteral("Long") + QString(27, u'n') + QChar(0x2026) + QString(29, u'n') + "end");
    }

    void shortcutsReachTheActions()
    {
        TfrmMain& M = MainWithProject(2, 1);
        // Shortcuts reach actions only in the active window, so the test waits for activation
        // before pressing keys.
        M.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&M));
        QTest::keyClick(&M, Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(Picture(*M.CharEditor()), QStringLiteral("##"));
        QTest::keyClick(&M, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Picture(*M.CharEditor()), QStringLiteral(".."));
        QTest::keyClick(&M, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(M.ProjectModified());
    }

    void emptyRangeDisablesCharacterCommands()
    {
        TfrmMain& M = MainWithProject(2, 1);
        // The preview is grabbed while the character is still blank, for comparison after the
        // switch.
        const QImage Blank = M.CharEditor()->CharViewer()->grab().toImage();
        // The lit dot would show in the preview if anything of the old project stayed.
        Click(Qt::LeftButton, {}, 0, 0); // a lit dot in the preview, of a project about to go
        // A range from 100 to 50 holds no characters.
        M.ShowProject(MakeFont(QStringLiteral("Empty"), 100, 50, 8, 8), true);
        // The preview must look as it did before the dot was drawn, so nothing of the previous
        // project's character stays.
        QCOMPARE(M.CharEditor()->CharViewer()->grab().toImage(), Blank);
        QVERIFY(!M.Action("actInvertGrid")->isEnabled());
        QVERIFY(M.Action("actOpenFontProject")->isEnabled());
        // With no characters, the size label goes back to the "no font" text.
        QCOMPARE(Label(M, "lblStatusFontSize2"), QStringLiteral("?? x ??"));
        QCOMPARE(Label(M, "lblStatusFontCharsCount2"), QStringLiteral("0"));
    }

    void strokes_data()
    {
        // The button and modifier flags are stored as int so QFETCH can read them, and are cast
        // back in strokes().
        QTest::addColumn<int>("Button");
        QTest::addColumn<int>("Modifiers");
        QTest::addColumn<QString>("Start");
        QTest::addColumn<QString>("Expected");
        // Rows of a 4 x 3 picture are separated by '|', with '#' for ink and '.' for paper. A left
        // click paints ink on a blank grid, and a right click clears on a full one.
        const QString Blank = QStringLiteral("....|....|....");
        const QString Full = QStringLiteral("####|####|####");
        // every click lands on cell (1, 1)
        QTest::newRow("left") << int(Qt::LeftButton) << 0 << Blank << QStringLiteral("....|.#..|....");
        QTest::newRow("right") << int(Qt::RightButton) << 0 << Full << QStringLiteral("####|#.##|####");
        // Ctrl fills the clicked column, Shift the clicked row, and both together give the cross
        // through cell (1, 1).
        QTest::newRow("ctrl left column") << int(Qt::LeftButton) << int(Qt::ControlModifier) << Blank
                                          << QStringLiteral(".#..|.#..|.#..");
        QTest::newRow("ctrl right column") << int(Qt::RightButton) << int(Qt::ControlModifier) << Full
                                           << QStringLiteral("#.##|#.##|#.##");
        QTest::newRow("shift left row") << int(Qt::LeftButton) << int(Qt::ShiftModifier) << Blank
                                        << QStringLiteral("....|####|....");
        QTest::newRow("shift right row") << int(Qt::RightButton) << int(Qt::ShiftModifier) << Full
                                         << QStringLiteral("####|....|####");
        QTest::newRow("ctrl shift left") << int(Qt::LeftButton)
                                         << int(Qt::ControlModifier | Qt::ShiftModifier) << Blank
                                         << QStringLiteral(".#..|####|.#..");
        // The middle button changes no cell. strokes() still expects the editor to be marked
        // modified and one undo step to be recorded for this row.
        QTest::newRow("middle paints nothing") << int(Qt::MiddleButton) << 0 << Blank << Blank;
    }
    void strokes()
    {
        QFETCH(int, Button);
        QFETCH(int, Modifiers);
        QFETCH(QString, Start);
        QFETCH(QString, Expected);
        TfrmMain& M = MainWithProject(4, 3);
        // The start picture is drawn and then marked unmodified, so Modified() afterwards reflects
        // only the click.
        Draw(*M.CharEditor(), Start);
        M.CharEditor()->SetModified(false);
        Click(Qt::MouseButton(Button), Qt::KeyboardModifiers(Modifiers), 1, 1);
        QCOMPARE(Picture(*M.CharEditor()), Expected);
        QVERIFY(M.CharEditor()->Modified());
        // Each click, even one that paints nothing, adds exactly one undo step, and triggering
        // Undo puts back the start picture.
        QCOMPARE(M.UndoMgr().Count(), 1);
        QVERIFY(M.Action("actUndo")->isEnabled());
        M.Action("actUndo")->trigger();
        QCOMPARE(Picture(*M.CharEditor()), Start);
    }

    void dragPaintsEveryCellOnceAndIsOneUndoStep()
    {
        TfrmMain& M = MainWithProject(5, 2);
        // The grid is 5 x 2 cells. The stroke starts with a press on cell (0, 0).
        TPixelGrid* G = M.CharEditor();
        QTest::mousePress(G, Qt::LeftButton, {}, CellCentre(0, 0));
        // Moves are sent as events whose buttons() hold LeftButton, as a drag would carry, so
        // cells (1, 0) to (3, 0) are painted in turn.
        for (int X = 1; X < 4; ++X) {
            QMouseEvent Move(QEvent::MouseMove, CellCentre(X, 0), G->mapToGlobal(CellCentre(X, 0)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(G, &Move);
        }
        // Cell (5, 0) lies just right of the five columns, and (4, 2) just below the two rows. The
        // final picture shows neither was clamped onto cell (4, 0) or (4, 1).
        for (QPoint Past : {CellCentre(5, 0), CellCentre(4, 2)}) { // past the right and the bottom edge
            QMouseEvent Move(QEvent::MouseMove, Past, G->mapToGlobal(Past), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(G, &Move);
        }
        // Shift pressed in the middle of the stroke paints the row from there on.
        QMouseEvent Move(QEvent::MouseMove, CellCentre(4, 1), G->mapToGlobal(CellCentre(4, 1)),
                         Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(G, &Move);
        // Outside the grid nothing happens.
        QMouseEvent Out(QEvent::MouseMove, QPoint(-30, 5), G->mapToGlobal(QPoint(-30, 5)), Qt::NoButton,
                        Qt::LeftButton, Qt::NoModifier);
        // A point left of the grid paints nothing.
        QApplication::sendEvent(G, &Out);
        QTest::mouseRelease(G, Qt::LeftButton, {}, CellCentre(4, 1));
        // Row 0 cells 0 to 3 come from the press and the moves, and row 1 is all ink from the move
        // with Shift. All of it is one undo step.
        QCOMPARE(Picture(*G), QStringLiteral("####.|#####"));
        QCOMPARE(M.UndoMgr().Count(), 1);
        // After the stroke, moves paint nothing.
        QMouseEvent After(QEvent::MouseMove, CellCentre(4, 0), G->mapToGlobal(CellCentre(4, 0)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(G, &After);
        // A move with no button held must not paint cell (4, 0).
        QCOMPARE(Picture(*G), QStringLiteral("####.|#####"));
        // The next stroke may start on the cell where the last one ended.
        Click(Qt::RightButton, {}, 4, 1);
        // The right click at (4, 1), the cell where the drag ended, clears it, so that cell starts
        // a new stroke.
        QCOMPARE(Picture(*G), QStringLiteral("####.|####."));
        // A stroke whose release went elsewhere ends at the first move without its button.
        QTest::mousePress(G, Qt::LeftButton, {}, CellCentre(4, 1));
        // The first move carries no button, which ends the stroke. The second, with Left held
        // again, must leave (4, 0) clear.
        for (Qt::MouseButtons Held : {Qt::MouseButtons(), Qt::MouseButtons(Qt::LeftButton)}) {
            QMouseEvent Lost(QEvent::MouseMove, CellCentre(4, 0), G->mapToGlobal(CellCentre(4, 0)), Qt::NoButton, Held, {});
            QApplication::sendEvent(G, &Lost);
        }
        // Only the press's own cell (4, 1) was painted.
        QCOMPARE(Picture(*G), QStringLiteral("####.|#####"));
    }

    void fiftyOneStrokesLeaveFifty()
    {
        TfrmMain& M = MainWithProject(8, 8);
        for (int I = 0; I < 51; ++I)
            Click(Qt::LeftButton, {}, I % 8, I / 8);
        // The history keeps 50 steps, so the oldest stroke drops out.
        QCOMPARE(M.UndoMgr().Count(), 50);
        for (int I = 0; I < 50; ++I)
            M.Action("actUndo")->trigger();
        // The first stroke can no longer be undone.
        QCOMPARE(Picture(*M.CharEditor()),
                 QStringLiteral("#.......|........|........|........|........|........|........|........"));
        // Once the history is empty, Undo is disabled.
        QVERIFY(!M.Action("actUndo")->isEnabled());
    }

    void charCommands_data()
    {
        QTest::addColumn<QString>("Action");
        QTest::addColumn<bool>("Roll");
        QTest::addColumn<QString>("Start");
        QTest::addColumn<QString>("Expected");
        // Start picture of 4 x 3. For "left roll", row 0 "#..." becomes "...#", and row 1 "##.."
        // becomes "#..#" because the leftmost cell wraps to the right.
        const QString S = QStringLiteral("#...|##..|....");
        QTest::newRow("invert") << "actInvertGrid" << true << S << QStringLiteral(".###|..##|####");
        QTest::newRow("horiz mirror") << "actHorizMirror" << true << S << QStringLiteral("...#|..##|....");
        QTest::newRow("vert mirror") << "actVertMirror" << true << S << QStringLiteral("....|##..|#...");
        QTest::newRow("left roll") << "actScrollLeft" << true << S << QStringLiteral("...#|#..#|....");
        // With roll over off, the left column is lost: row 0 empties and row 1 keeps one dot.
        QTest::newRow("left lose") << "actScrollLeft" << false << S << QStringLiteral("....|#...|....");
        QTest::newRow("right") << "actScrollRight" << true << S << QStringLiteral(".#..|.##.|....");
        // Rolling up moves row 1 to the top, row 2 into the middle, and the old top row "#..." to
        // the bottom.
        QTest::newRow("up roll") << "actScrollUp" << true << S << QStringLiteral("##..|....|#...");
        QTest::newRow("up lose") << "actScrollUp" << false << S << QStringLiteral("##..|....|....");
        QTest::newRow("down") << "actScrollDown" << true << S << QStringLiteral("....|#...|##..");
        // The content's rightmost column is column 1, so snapping right shifts everything by 2
        // columns. Snapping bottom shifts it down 1 row, because the content ends on row 1.
        QTest::newRow("snap right") << "actSnapRight" << true << S << QStringLiteral("..#.|..##|....");
        QTest::newRow("snap bottom") << "actSnapBottom" << true << S << QStringLiteral("....|#...|##..");
        // The content already touches the left and top edges, so these snaps leave the picture as
        // it was.
        QTest::newRow("snap left touching") << "actSnapLeft" << true << S << S;
        QTest::newRow("snap top touching") << "actSnapTop" << true << S << S;
        QTest::newRow("snap bottom blank") << "actSnapBottom" << true << "....|....|...." << "....|....|....";
    }
    void charCommands()
    {
        QFETCH(QString, Action);
        QFETCH(bool, Roll);
        QFETCH(QString, Start);
        QFETCH(QString, Expected);
        TfrmMain& M = MainWithProject(4, 3);
        // Roll over starts on, so one trigger turns it off for the "lose" rows.
        if (!Roll)
            M.Action("actRollOver")->trigger();
        QCOMPARE(M.RollOver(), Roll);
        QCOMPARE(M.Action("actRollOver")->isChecked(), Roll);
        Draw(*M.CharEditor(), Start);
        M.CharEditor()->SetModified(false);
        M.Action(Action)->trigger();
        QCOMPARE(Picture(*M.CharEditor()), Expected);
        // Modified is expected unless a snap left the picture unchanged. The undo count still goes
        // up by one in that case, per the next check.
        QCOMPARE(M.CharEditor()->Modified(), Expected != Start || !Action.startsWith("actSnap")); // a snap moving nothing
        QCOMPARE(M.UndoMgr().Count(), 1);
        M.Action("actUndo")->trigger();
        QCOMPARE(Picture(*M.CharEditor()), Start);
    }

    void outlineIsOneUndoStep()
    {
        TfrmMain& M = MainWithProject(5, 5);
        // A 3 x 3 block in a 5 x 5 grid. Only a change and its undo are checked, not the outline's
        // shape.
        Draw(*M.CharEditor(), QStringLiteral(".....|.###.|.###.|.###.|....."));
        M.Action("actOutlineChar")->trigger();
        QVERIFY(Picture(*M.CharEditor()) != QStringLiteral(".....|.###.|.###.|.###.|....."));
        M.Action("actUndo")->trigger();
        QCOMPARE(Picture(*M.CharEditor()), QStringLiteral(".....|.###.|.###.|.###.|....."));
    }

    void saveCharStoresAndMarksModified()
    {
        TfrmMain& M = MainWithProject(3, 2);
        QVERIFY(!M.ProjectModified());
        M.Action("actSaveModifiedChar")->trigger();
        // Storing marks the project modified even when the editor had no change.
        QVERIFY(M.ProjectModified()); // even when nothing changed
        Click(Qt::LeftButton, {}, 2, 1);
        QVERIFY(M.CharEditor()->Modified());
        // After the click, storing copies the editor into the font's current character, which is
        // code 32 here, and clears the editor's modified flag.
        M.Action("actSaveModifiedChar")->trigger();
        QVERIFY(!M.CharEditor()->Modified());
        const TCharClass* C = M.CurrentFont()->GetChar(32);
        QCOMPARE(C->GetCellValue(2, 1), clInk);
        QCOMPARE(C->GetCellValue(0, 0), clClear);
        // The undo history is kept; the undo reaches the font only by another store.
        QCOMPARE(M.UndoMgr().Count(), 1);
        M.Action("actUndo")->trigger();
        // The undo changed only the editor. The font's cell (2, 1) stays ink.
        QCOMPARE(C->GetCellValue(2, 1), clInk);
        // No message box appeared along the way.
        QVERIFY(Fx.Messages.Log.isEmpty());
    }

    void saveCharIntoEmptySlotShowsError()
    {
        TfrmMain& M = Main();
        auto F = MakeFont(QStringLiteral("Holes"), 65, 66, 4, 4);
        // The slot for 65, the first code of the range and so the character shown, is emptied.
        F->SetChar(65, nullptr);
        M.ShowProject(std::move(F), false);
        // Queues OK for the error box that storing into the empty slot raises.
        Fx.Messages.Answer(TModalResult::mrOk);
        M.Action("actSaveModifiedChar")->trigger();
        QCOMPARE(Fx.Messages.Log, QStringList{"Error: Cannot save to nil char in TPixelGrid.SaveToChar"});
        // The failed store leaves the project unmodified.
        QVERIFY(!M.ProjectModified());
    }

    void copyPaste()
    {
        TfrmMain& M = MainWithProject(4, 2);
        QVERIFY(!M.Action("actPasteCharFromClip")->isEnabled());
        Draw(*M.CharEditor(), QStringLiteral("#...|.#.."));
        M.Action("actCopyCharToClip")->trigger();
        QVERIFY(!M.ClipboardEmpty());
        QVERIFY(M.Action("actPasteCharFromClip")->isEnabled());
        // Copying records no undo step.
        QCOMPARE(M.UndoMgr().Count(), 0); // copy changes nothing
        // The click adds ink at (3, 1), so the paste has something to overwrite.
        Click(Qt::LeftButton, {}, 3, 1);
        M.Action("actPasteCharFromClip")->trigger();
        QCOMPARE(Picture(*M.CharEditor()), QStringLiteral("#...|.#.."));
        QVERIFY(M.CharEditor()->Modified());
        M.Action("actUndo")->trigger();
        // Undo goes back to the picture before the paste, which includes the clicked dot.
        QCOMPARE(Picture(*M.CharEditor()), QStringLiteral("#...|.#.#"));
        // The clipboard character keeps the 4-cell width it was copied at.
        QCOMPARE(M.ClipChar().Width, 4);
    }

    void pasteOfAnotherSizeIsRefused()
    {
        TfrmMain& M = MainWithProject(4, 2);
        Draw(*M.CharEditor(), QStringLiteral("####|####"));
        M.Action("actCopyCharToClip")->trigger();
        // A project of another size keeps the clipboard, but it does not fit.
        M.ShowProject(MakeFont(QStringLiteral("Small"), 48, 57, 3, 2), false);
        QVERIFY(!M.ClipboardEmpty());
        QVERIFY(!M.Action("actPasteCharFromClip")->isEnabled());
        // Activating the disabled action is expected to leave the blank 3 x 2 picture as it was.
        M.Action("actPasteCharFromClip")->activate(QAction::Trigger);
        QCOMPARE(Picture(*M.CharEditor()), QStringLiteral("...|..."));
        // The same size again: it fits.
        M.ShowProject(MakeFont(QStringLiteral("Again"), 48, 57, 4, 2), false);
        // A project of the clipboard's size enables Paste again.
        QVERIFY(M.Action("actPasteCharFromClip")->isEnabled());
    }

    void clearAllPixels()
    {
        TfrmMain& M = MainWithProject(3, 2);
        Draw(*M.CharEditor(), QStringLiteral("##.|.##"));
        M.CharEditor()->SetModified(false);
        // The first confirmation is cancelled: the picture, the undo count and the modified flag
        // stay as they were.
        Fx.Messages.Answer(TModalResult::mrCancel);
        M.Action("actClearAllPixels")->trigger();
        QCOMPARE(Picture(*M.CharEditor()), QStringLiteral("##.|.##"));
        QCOMPARE(M.UndoMgr().Count(), 0);
        QVERIFY(!M.CharEditor()->Modified());
        // The second confirmation is answered OK: all cells clear, and the change can be undone.
        Fx.Messages.Answer(TModalResult::mrOk);
        M.Action("actClearAllPixels")->trigger();
        QCOMPARE(Picture(*M.CharEditor()), QStringLiteral("...|..."));
        QVERIFY(M.CharEditor()->Modified());
        QVERIFY(!M.Busy());
        // The same question is asked once per trigger, so it appears twice in the log.
        QCOMPARE(Fx.Messages.Log, (QStringList{"Confirm: Clear all char's pixels?", "Confirm: Clear all char's pixels?"}));
        M.Action("actUndo")->trigger();
        QCOMPARE(Picture(*M.CharEditor()), QStringLiteral("##.|.##"));
    }

    void showGrid()
    {
        TfrmMain& M = MainWithProject();
        // A new project starts with the grid shown, and the action toggles it off.
        QVERIFY(M.CharEditor()->GridVisible());
        M.Action("actShowGrid")->trigger();
        QVERIFY(!M.Action("actShowGrid")->isChecked());
        QVERIFY(!M.CharEditor()->GridVisible());
    }

    void editorPainting()
    {
        TfrmMain& M = MainWithProject(3, 2);
        // Grid size 10 on a 3 x 2 font gives a 30 x 20 editor image.
        M.findChild<QSpinBox*>(QStringLiteral("edtGridSize"))->setValue(10);
        // The click inks cell (1, 0), which covers x 10 to 19 and y 0 to 9.
        Click(Qt::LeftButton, {}, 1, 0);
        QImage Img = M.CharEditor()->grab().toImage();
        QCOMPARE(Img.size(), QSize(30, 20));
        // (15, 5) lies inside the inked cell, and (5, 15) inside paper cell (0, 1).
        QCOMPARE(Img.pixelColor(15, 5), QColor(Qt::black));        // ink cell
        QCOMPARE(Img.pixelColor(5, 15), QColor(Qt::white));        // paper cell
        // x = 20 is the vertical line between columns 1 and 2, and y = 10 the horizontal line
        // between the rows.
        QCOMPARE(Img.pixelColor(20, 15), QColor(0x80, 0x80, 0x80)); // grid line
        QCOMPARE(Img.pixelColor(5, 10), QColor(0x80, 0x80, 0x80));
        // The left edge column is drawn as a black border.
        QCOMPARE(Img.pixelColor(0, 15), QColor(Qt::black));         // border
        M.Action("actShowGrid")->trigger();
        Img = M.CharEditor()->grab().toImage();
        // With the grid hidden, the line pixels take their cell's colour: (20, 15) lies in paper
        // cell (2, 1), and (10, 5) in the inked cell (1, 0).
        QCOMPARE(Img.pixelColor(20, 15), QColor(Qt::white));
        QCOMPARE(Img.pixelColor(10, 5), QColor(Qt::black));
    }

    void gridSizeRescalesEditor()
    {
        TfrmMain& M = MainWithProject(8, 8);
        auto* Spin = M.findChild<QSpinBox*>(QStringLiteral("edtGridSize"));
        // The spin box goes no lower than 5 cells.
        QCOMPARE(Spin->minimum(), 5);
        Spin->setValue(20);
        QCOMPARE(M.CharEditor()->CellWidth(), 20);
        // 8 cells of 20 pixels each way make 160 x 160.
        QCOMPARE(M.CharEditor()->size(), QSize(160, 160));
    }

    void previewSchemes_data()
    {
        QTest::addColumn<int>("Index");
        QTest::addColumn<int>("Inactive");
        QTest::addColumn<int>("Active");
        // Expected dot colours per scheme index, in the form ModelToQColor converts.
        // BackGroundColor is expected to be 0 for every scheme.
        QTest::newRow("Blue") << 0 << 0x808000 << 0xFFFF00;
        QTest::newRow("Green") << 1 << 0x008000 << 0x00FF00;
        QTest::newRow("Pink") << 2 << 0x800080 << 0xFF00FF;
        QTest::newRow("Red") << 3 << 0x000080 << 0x0000FF;
        QTest::newRow("Yellow") << 4 << 0x008080 << 0x00FFFF;
    }
    void previewSchemes()
    {
        QFETCH(int, Index);
        QFETCH(int, Inactive);
        QFETCH(int, Active);
        TfrmMain& M = MainWithProject(2, 1);
        auto* Box = M.findChild<QComboBox*>(QStringLiteral("cbPreviewColorScheme"));
        // QComboBox signals only on a real change, so another index is chosen first. This way
        // setting Index always fires the handler, including for 0.
        Box->setCurrentIndex(Index == 0 ? 1 : 0);
        Box->setCurrentIndex(Index);
        TSingleCharViewer* V = M.CharEditor()->CharViewer();
        // The viewer is found by this object name.
        QCOMPARE(V->objectName(), QStringLiteral("LiveGLCSViewer"));
        QCOMPARE(V->InactiveDotColor(), Inactive);
        QCOMPARE(V->ActiveDotColor(), Active);
        QCOMPARE(V->BackGroundColor(), 0);
        // A set pixel shows the active colour, a clear one the inactive colour.
        Click(Qt::LeftButton, {}, 0, 0);
        // PaintChar renders the preview. Its first dot starts at the border plus the padding.
        const QImage Img = V->PaintChar();
        const int Offset = V->BorderWidth() + V->Padding();
        QCOMPARE(Img.pixelColor(Offset, Offset), ModelToQColor(Active));
        // The next dot begins DotSize + 1 pixels to the right, so the single pixel at Offset +
        // DotSize is the black gap between dots.
        QCOMPARE(Img.pixelColor(Offset + V->DotSize() + 1, Offset), ModelToQColor(Inactive));
        QCOMPARE(Img.pixelColor(Offset + V->DotSize(), Offset), QColor(Qt::black));
        // -1 and 5 fall outside the five schemes, and the active colour stays as set.
        M.ApplyPreviewColorScheme(-1); // ignored
        M.ApplyPreviewColorScheme(5);
        QCOMPARE(V->ActiveDotColor(), Active);
    }

    // The panels hidden and shown again from the Tools menu, in turn, come back at the sizes they had.
    void panelsComeBackAtTheirSize()
    {
        // Creates the window with a project and reads the panels through Fx.Window, because
        // restarts replace the window.
        MainWithProject();
        // Pending layout is processed before each measurement, so sizes reflect the last toggle.
        const auto Size = [&](const char* Panel) { QApplication::processEvents(); return Fx.Window->findChild<QWidget*>(Panel)->size(); };
        const auto Sizes = [&] { return QList<QSize>{Size("pnlFontChars"), Size("pnlPreview"), Size("pnlTools")}; };
        const QList<QSize> Before = Sizes();
        // P the preview panel, T the tools panel, | a restart: each, both shown in the same order and in the other, one twice
        for (const char* Toggles : {"PP", "TT", "PTPT", "TPPT", "PPPP", "T|T", "TP||PT"}) {
            // The loop's increment runs processEvents after each step, so every hide, show or
            // restart is laid out before the next.
            for (const char* A = Toggles; *A; ++A, QApplication::processEvents()) // each laid out before the next
                *A == '|' ? (Fx.Window.reset(), void(MainWithProject()))
                          : Fx.Window->findChild<QAction*>(*A == 'P' ? "actPreviewPanel" : "actToolsPanel")->trigger();
            // All three panels must be back at their starting sizes after each sequence.
            QVERIFY2(Sizes() == Before, Toggles);
        }
        // Each sequence toggles each panel an even number of times, across restarts too, so both
        // panels end shown.
        QVERIFY(Fx.Window->findChild<QAction*>("actPreviewPanel")->isChecked() && Fx.Window->findChild<QAction*>("actToolsPanel")->isChecked());
    }

    // Shrunk, below the least size too (no window manager stops that), and grown back: no panel lies over
    // another or the status bar, nor the preview over the tools, and the list and the tools take their room back.
    void shrinkAndGrowBack()
    {
        // 25 rows make a tall character for the shrinking test.
        TfrmMain& M = MainWithProject(8, 25);
        QWidget* List = M.findChild<QWidget*>(QStringLiteral("pnlFontChars"));
        // The list panel's expected width is the vertical scroll bar's width plus fixed amounts.
        // It is checked at the start and after growing back.
        const int Width = M.findChild<QAbstractScrollArea*>("grdFontViewer")->verticalScrollBar()->sizeHint().width() + 40 + 40 + 48 + 5;
        QTRY_COMPARE(List->width(), Width);
        // The minimum size must fit within 400 x 300 for the first size below to be reachable.
        QVERIFY(M.minimumSize().boundedTo(QSize(400, 300)) == M.minimumSize());
        // Sizes go to and below the least size (222 and 150 high), then grow back to the start
        // size 991 x 744.
        for (const QSize Size : {QSize(400, 300), QSize(400, 222), QSize(250, 150), QSize(600, 450), QSize(991, 744)}) {
            // Resizing the window handle bypasses the widget's minimum size, as the earlier
            // comment notes.
            M.windowHandle()->resize(Size);
            QTRY_COMPARE(M.size(), Size);
            const QRect Tools = M.findChild<QWidget*>(QStringLiteral("pnlTools"))->geometry();
            // The overlap check is waived only while the window is below its minimum height.
            QVERIFY(Size.height() < M.minimumHeight() || (!Tools.intersects(M.findChild<QWidget*>("pnlPreview")->geometry()) &&
                                                          Tools.bottom() < M.statusBar()->geometry().top()));
            // Every pixel of the window within the tools panel's rectangle is tested against the
            // preview's dot colour.
            const QImage Shot = M.grab(Tools).toImage(); // no dot of the blank preview
            for (int Y = 0; Y < Shot.height(); ++Y)
                for (int X = 0; X < Shot.width(); ++X)
                    QVERIFY(Shot.pixelColor(X, Y) != QColor(0, 128, 128));
        }
        // After growing back, the list regains its width and the tools viewport is tall enough for
        // its content without scrolling.
        QTRY_COMPARE(List->width(), Width);
        const auto* Tools = M.findChild<QScrollArea*>(QStringLiteral("scrTools"));
        QTRY_VERIFY(Tools->viewport()->height() >= Tools->widget()->minimumSizeHint().height());
    }

    void closeAndQuitRefusedWhileBusy()
    {
        TfrmMain& M = MainWithProject();
        M.SetBusy(true);
        // While busy, close() reports refusal, and Quit leaves the window shown.
        QVERIFY(!M.close());
        M.Action("actApplicationExit")->trigger();
        QVERIFY(M.isVisible());
        M.SetBusy(false);
        // Once no longer busy, Quit hides the window.
        M.Action("actApplicationExit")->trigger();
        QVERIFY(!M.isVisible());
    }

    // A box during the work is the window's, over the normal pointer, the busy one gone after; the file asked first sets none.
    void boxesDuringWorkShowTheNormalPointer_data()
    {
        QTest::addColumn<QString>("Action"); // on a font of 1 x 1 characters
        QTest::addColumn<QString>("Box");
        // A path in a folder that does not exist: Open reports a missing file, and Save cannot
        // create it.
        const QString Missing = QStringLiteral("/nonexistent-folder/a.lcd");
        QTest::newRow("pass, character question") << "actBatchInvert" << "Confirm: Current Char has been changed. Save?";
        QTest::newRow("refused delete") << "actDeleteFirstCol" << "Error: Cannot delete more columns";
        QTest::newRow("open error") << "actOpenFontProject" << "Error: File " + Missing + " does not exists.";
        QTest::newRow("save error") << "actSaveFontProject" << "Error: Error saving font\n" + Missing + ": No such file or directory";
    }
    void boxesDuringWorkShowTheNormalPointer()
    {
        QFETCH(QString, Action);
        QFETCH(QString, Box);
        TfrmMain& M = MainWithProject(1, 1);
        // Pass selects the batch invert row. File selects the rows whose first prompt is a file
        // dialog.
        const bool Pass = Action == "actBatchInvert", File = Action.endsWith("FontProject");
        // Editing the 1 x 1 character makes the batch pass ask whether to save it first.
        if (Pass) Click(Qt::LeftButton, Qt::NoModifier, 0, 0); // a character edited, for the pass to ask about
        Fx.Messages.AnswerFile(QStringLiteral("/nonexistent-folder/a.lcd")); // for Open and Save
        // No declines saving in the batch question. The other rows answer their error box with OK.
        Fx.Messages.Answer(Pass ? TModalResult::mrNo : TModalResult::mrOk);
        M.Action(Action)->trigger();
        QCOMPARE(Fx.Messages.Log.last(), Box);
        // The last box belongs to the main window and shows the arrow pointer, not a busy one.
        QCOMPARE(Fx.Messages.Asked.last().Owner, &M);
        QCOMPARE(Fx.Messages.Asked.last().Pointer, std::optional(Qt::ArrowCursor));
        // The first thing asked is the file dialog for Open and Save, which records no pointer.
        // For the other actions it is the box itself.
        QCOMPARE(Fx.Messages.Asked.first().Pointer, File ? std::nullopt : std::optional(Qt::ArrowCursor));
        // No override cursor is left once the action has finished.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void aboutBoxLinksGoToTheOpener()
    {
        TfrmMain& M = Main();
        // The callback stands in for running the dialog. Each negative result names the first
        // check that failed, and otherwise the dialog's own result is returned.
        Fx.Messages.AnswerDialog([](QDialog* D) {
            // Measures the picture, whatever the form said.
            if (D->size() != QSize(540, 376))
                return -1;
            const QList<std::pair<const char*, QPoint>> Places = {
                {"Label8", {445, 62}}, {"Label4", {318, 137}}, {"lblEmail", {318, 154}},
                {"lblUrl", {318, 171}}, {"imgStandaloneApp", {24, 160}}};
            for (const auto& [Name, Pos] : Places)
                if (D->findChild<QWidget*>(QString::fromLatin1(Name))->pos() != Pos)
                    return -2;
            if (D->findChild<QLabel*>(QStringLiteral("Label8"))->text() != QStringLiteral("Version 1.0.0"))
                return -3;
            for (const char* Name : {"lblEmail", "lblUrl"}) {
                auto* L = D->findChild<QLabel*>(QString::fromLatin1(Name));
                // Clicking each link label should log one shell entry, in click order.
                QTest::mouseClick(L, Qt::LeftButton);
            }
            // No close box; Enter presses the default button.
            if (!(D->windowFlags() & Qt::FramelessWindowHint))
                return -4;
            D->show();
            // Return presses the default button, which must close the dialog. A dialog still
            // visible gives -5.
            QTest::keyClick(D, Qt::Key_Return);
            return D->isVisible() ? -5 : D->result();
        });
        M.Action("actAbout")->trigger();
        // Every queued answer, the dialog callback included, was used.
        QVERIFY(Fx.Messages.AllUsed());
        // The log shows the About dialog, then the two links in the order they were clicked.
        QCOMPARE(Fx.Messages.Log, (QStringList{"dialog: frmAbout", "shell: mailto:info@dotwright.example",
                                             "shell: https://dotwright.example"}));
    }

    void settingsWrittenAtCloseAndRestored()
    {
        {
            TfrmMain& M = MainWithProject();
            // Scheme 3, grid size 22, grid hidden, quick help and font toolbar toggled off, and a
            // set geometry are then written when the window is destroyed.
            M.findChild<QComboBox*>(QStringLiteral("cbPreviewColorScheme"))->setCurrentIndex(3);
            M.findChild<QSpinBox*>(QStringLiteral("edtGridSize"))->setValue(22);
            M.Action("actShowGrid")->trigger();
            M.findChild<QAction*>(QStringLiteral("actQuickHelpPanel"))->trigger();
            M.findChild<QAction*>(QStringLiteral("actFontToolbar"))->trigger();
            M.setGeometry(40, 50, 1010, 760);
            Fx.Window.reset();
        }
        QVERIFY(QFile::exists(Fx.Config.path() + QStringLiteral("/Dotwright/Dotwright.ini")));
        QSettings S = Ini();
        S.beginGroup(QStringLiteral("ToolBarItems"));
        // Nine keys in ToolBarItems, eight of them checked below.
        QCOMPARE(S.childKeys().size(), 9);
        QCOMPARE(S.value("PreviewPnl_ColorScheme").toString(), QStringLiteral("3"));
        QCOMPARE(S.value("EditorGrid_Size").toString(), QStringLiteral("22"));
        QCOMPARE(S.value("EditorGrid_Visible").toString(), QStringLiteral("0"));
        QCOMPARE(S.value("QuickHelpPnl_Visible").toString(), QStringLiteral("0"));
        // 0 records a normal window, neither minimised nor maximised.
        QCOMPARE(S.value("MainWinPos_WSTATE").toString(), QStringLiteral("0"));
        QCOMPARE(S.value("MainWinPos_Width").toString(), QStringLiteral("1010"));
        QCOMPARE(S.value("MainWinPos_Height").toString(), QStringLiteral("760"));
        QCOMPARE(S.value("MainWinPos_Left").toString(), QStringLiteral("40"));
        QCOMPARE(S.value("MainWinPos_Top").toString(), QStringLiteral("50"));
        S.endGroup();
        // Each toolbar and panel has its own group for its layout.
        for (const char* Section : {"TBX_tbFont", "TBX_tbCharacter", "TBX_pnlPreview", "TBX_pnlTools", "TBX_frmMain"})
            QVERIFY2(S.childGroups().contains(QString::fromLatin1(Section)), Section);
        QCOMPARE(S.value("TBX_tbFont/Visible").toString(), QStringLiteral("0"));

        // A new window reads the file just written.
        TfrmMain& M = Main();
        QCOMPARE(M.findChild<QComboBox*>(QStringLiteral("cbPreviewColorScheme"))->currentIndex(), 3);
        // Scheme 3 has the same active colour as the "Red" row of previewSchemes.
        QCOMPARE(M.CharEditor()->CharViewer()->ActiveDotColor(), 0x0000FF);
        QCOMPARE(M.findChild<QSpinBox*>(QStringLiteral("edtGridSize"))->value(), 22);
        QCOMPARE(M.CharEditor()->CellWidth(), 22);
        QVERIFY(!M.Action("actShowGrid")->isChecked());
        QVERIFY(!M.CharEditor()->GridVisible());
        QVERIFY(M.findChild<QWidget*>(QStringLiteral("pnlQuickHelp"))->isHidden());
        QVERIFY(M.findChild<QWidget*>(QStringLiteral("tbFont"))->isHidden());
        QCOMPARE(M.geometry(), QRect(40, 50, 1010, 760));
        // The empty font viewer shows no horizontal scroll bar at the restored width.
        QVERIFY(!M.findChild<QAbstractScrollArea*>("grdFontViewer")->horizontalScrollBar()->isVisible()); // empty, at the start width
    }

    // A panel comes back as the user left it at the end, whichever way the window was closed: docked or
    // floating, shown or hidden, a floating one at its place and size.
    void panelComesBackAsLeft_data()
    {
        QTest::addColumn<QString>("Panel");
        QTest::addColumn<bool>("Floating");
        QTest::addColumn<bool>("Shown");
        QTest::addColumn<QString>("How"); // the window closed by "quit", "close" or destroyed ("end")
        QTest::newRow("Tools floating, Quit") << "pnlTools" << true << true << "quit";
        QTest::newRow("Preview floating, close box") << "pnlPreview" << true << true << "close";
        QTest::newRow("Tools floating, close box") << "pnlTools" << true << true << "close";
        QTest::newRow("Preview floating, Quit") << "pnlPreview" << true << true << "quit";
        QTest::newRow("Tools floating and hidden, Quit") << "pnlTools" << true << false << "quit";
        QTest::newRow("Preview docked and hidden, close box") << "pnlPreview" << false << false << "close";
        QTest::newRow("Tools docked, Quit") << "pnlTools" << false << true << "quit";
        QTest::newRow("Tools floating, end") << "pnlTools" << true << true << "end";
    }
    void panelComesBackAsLeft()
    {
        QFETCH(QString, Panel);
        QFETCH(bool, Floating);
        QFETCH(bool, Shown);
        QFETCH(QString, How);
        // The floating panel's place and size, expected back exactly.
        const QRect Place(300, 200, 260, 330);
        {
            TfrmMain& M = MainWithProject();
            auto* D = M.findChild<QDockWidget*>(Panel);
            D->setFloating(Floating);
            if (Floating)
                D->setGeometry(Place);
            D->setVisible(Shown);
            // Closed in the event loop, as the program runs: it ends when its last window has closed.
            QTimer Closer, Limit;
            // Runs once the event loop starts, closing through Quit or through close(), as the
            // user would.
            Closer.callOnTimeout(&M, [&] { How == "quit" ? M.Action("actApplicationExit")->trigger() : void(M.close()); });
            // A 10-second guard that ends the loop if the window never closes.
            Limit.callOnTimeout(qApp, &QCoreApplication::quit);
            Closer.start(0);
            Limit.start(10000);
            // For "end", no loop runs and the window is only destroyed below. The settings must
            // still be written then.
            if (How != "end")
                QCOMPARE(QApplication::exec(), 0);
            // A guard still active shows that the loop ended because the window closed, not
            // because of the timeout.
            QVERIFY(Limit.isActive());
            Fx.Window.reset();
        }
        // Restarts and processes events so the restored dock state is applied before it is read.
        auto* D = MainWithProject().findChild<QDockWidget*>(Panel);
        QApplication::processEvents();
        QCOMPARE(D->isFloating(), Floating);
        QCOMPARE(!D->isHidden(), Shown);
        // The Tools menu check mark follows the panel's shown state.
        QCOMPARE(Fx.Window->findChild<QAction*>(Panel == "pnlTools" ? "actToolsPanel" : "actPreviewPanel")->isChecked(), Shown);
        // The geometry is compared only for a panel that is both floating and shown.
        if (Floating && Shown)
            QCOMPARE(D->geometry(), Place);
    }

    void firstStartDefaults()
    {
        TfrmMain& M = Main();
        // The folder is made at start, the file only at close.
        QVERIFY(QDir(TfrmMain::GetSettingsFolder()).exists());
        QVERIFY(!QFile::exists(TfrmMain::GetSettingsFileName()));
        // Defaults on a first start: scheme 0, grid size 15 and grid shown.
        QCOMPARE(M.findChild<QComboBox*>(QStringLiteral("cbPreviewColorScheme"))->currentIndex(), 0);
        QCOMPARE(M.findChild<QSpinBox*>(QStringLiteral("edtGridSize"))->value(), 15);
        QVERIFY(M.Action("actShowGrid")->isChecked());
        QVERIFY(!M.findChild<QWidget*>(QStringLiteral("pnlQuickHelp"))->isHidden());
        // centred on the screen
        const QRect Screen = M.screen()->availableGeometry();
        // within the frame's width, which is known only once shown
        QVERIFY(qAbs(M.frameGeometry().center().x() - Screen.center().x()) <= 3);
        // Both centres may differ by up to 3 pixels.
        QVERIFY(qAbs(M.frameGeometry().center().y() - Screen.center().y()) <= 3);
    }

    void badSettingsAreCorrected_data()
    {
        QTest::addColumn<QString>("Key");
        QTest::addColumn<QString>("Value");
        // Each row stores one bad value. All must come back as defaults: grid 15, scheme 0, not
        // minimised, on screen.
        QTest::newRow("grid size below 5") << "EditorGrid_Size" << "4";
        QTest::newRow("grid size not a number") << "EditorGrid_Size" << "abc";
        QTest::newRow("scheme too high") << "PreviewPnl_ColorScheme" << "5";
        QTest::newRow("scheme negative") << "PreviewPnl_ColorScheme" << "-1";
        QTest::newRow("minimised") << "MainWinPos_WSTATE" << "1";
        QTest::newRow("off every screen") << "MainWinPos_Left" << "-20000";
    }
    void badSettingsAreCorrected()
    {
        QFETCH(QString, Key);
        QFETCH(QString, Value);
        {
            // The folder is made by hand, since no window has run yet.
            QDir().mkpath(TfrmMain::GetSettingsFolder());
            QSettings S = Ini();
            // A valid position is stored too, so only the key under test is wrong.
            S.setValue(QStringLiteral("ToolBarItems/MainWinPos_Left"), 100);
            S.setValue(QStringLiteral("ToolBarItems/MainWinPos_Top"), 100);
            // The scope ends before Main(), so the file is written by the time the window reads
            // it.
            S.setValue(QStringLiteral("ToolBarItems/") + Key, Value);
        }
        TfrmMain& M = Main();
        QCOMPARE(M.findChild<QSpinBox*>(QStringLiteral("edtGridSize"))->value(), 15);
        QCOMPARE(M.findChild<QComboBox*>(QStringLiteral("cbPreviewColorScheme"))->currentIndex(), 0);
        QVERIFY(!M.isMinimized());
        // The window frame must overlap the available screen area.
        QVERIFY(M.screen()->availableGeometry().intersects(M.frameGeometry()));
    }

    // A settings file Qt cannot fully parse, changed in the session (the save reads it again), is still written.
    void unparsableSettingsFileIsWritten()
    {
        // Bytes before an unclosed group header, a line with no '=', and a grid size of 9.
        const QByteArray Old("\xEF\xBB\xBF[Other\r\n[ToolBarItems]\r\nbroken line\r\nEditorGrid_Size=9\r\n");
        // The window starts before the file exists and reads no file. The change to 21 gives the
        // close something to write.
        Main().findChild<QSpinBox*>(QStringLiteral("edtGridSize"))->setValue(21);
        QFile F(TfrmMain::GetSettingsFileName());
        QVERIFY(F.open(QIODevice::WriteOnly) && F.write(Old) == Old.size() && F.flush());
        // Destroying the window writes over the odd file.
        Fx.Window.reset(); // no error box: none is answered
        // The new value 21 replaces the file's 9.
        QCOMPARE(Ini().value("ToolBarItems/EditorGrid_Size").toString(), QStringLiteral("21"));
        // The layout group is written alongside the values.
        QVERIFY(Ini().childGroups().contains(QStringLiteral("TBX_frmMain"))); // the layout too
    }

    // The client area from the file's place and size: inside the tests' 1600 x 1000 screen, no larger (a frame of 2).
    void windowPlaceFromSettings_data()
    {
        QTest::addColumn<QString>("Stored"); // of MainWinPos_Left, _Top, _Width and _Height
        QTest::addColumn<QRect>("Expected");
        // Too large: the window is clamped inside the screen with a frame of 2, giving 1600 - 4 =
        // 1596 and 1000 - 4 = 996.
        QTest::newRow("huge") << "Left=100 Top=100 Width=100000 Height=100000" << QRect(2, 2, 1596, 996);
        // The height is clamped to 996. The default width 991 is centred: (1600 - 991) / 2 = 304.
        QTest::newRow("tall, no place") << "Height=3000" << QRect(304, 2, 991, 996);
        // Both values are refused, so the default 991 x 744 is centred: (1000 - 744) / 2 = 128
        // from the top.
        QTest::newRow("extreme") << "Left=2147483647 Width=-2147483648" << QRect(304, 128, 991, 744);
        // Height 0 falls back to 744. The place is pulled in so the window fits: 1600 - 2 - 1010 =
        // 588 and 1000 - 2 - 744 = 254.
        QTest::newRow("partly off") << "Left=1500 Top=900 Width=1010 Height=0" << QRect(588, 254, 1010, 744);
        // Maximised: the bounds it comes back to when no longer maximised.
        QTest::newRow("maximised") << "Left=100 Top=120 Width=800 Height=600 WSTATE=2" << QRect(100, 120, 800, 600);
    }
    void windowPlaceFromSettings()
    {
        QFETCH(QString, Stored);
        QFETCH(QRect, Expected);
        QVERIFY(QDir().mkpath(TfrmMain::GetSettingsFolder()));
        // Each "Key=Value" pair becomes ToolBarItems/MainWinPos_Key in the file.
        for (const QString& KV : Stored.split(u' '))
            Ini().setValue("ToolBarItems/MainWinPos_" + KV.section(u'=', 0, 0), KV.section(u'=', 1));
        TfrmMain& M = Main();
        QCOMPARE(M.isMaximized(), Stored.contains("WSTATE=2"));
        // A maximised window is judged by its normal geometry, the bounds it returns to.
        QCOMPARE(M.isMaximized() ? M.normalGeometry() : M.geometry(), Expected);
        // Closing writes back what the window got, so the file holds Expected and not the stored
        // values.
        Fx.Window.reset(); // and the file gets what the window got
        QSettings S = Ini();
        S.beginGroup("ToolBarItems");
        QCOMPARE(QRect(S.value("MainWinPos_Left").toInt(), S.value("MainWinPos_Top").toInt(), S.value("MainWinPos_Width").toInt(),
                       S.value("MainWinPos_Height").toInt()), Expected);
        // WSTATE is written as 2 only for the maximised row, and as 0 otherwise.
        QCOMPARE(S.value("MainWinPos_WSTATE").toInt(), Stored.contains("WSTATE=2") ? 2 : 0);
    }

    void settingsFolderThatCannotBeMade()
    {
        // A regular file where the configuration folder should be, so no folder can be made under
        // it.
        const QString Blocker = Fx.Config.path() + QStringLiteral("/blocker");
        QFile F(Blocker);
        QVERIFY(F.open(QIODevice::WriteOnly));
        F.close();
        qputenv("XDG_CONFIG_HOME", Blocker.toLocal8Bit());
        // Two OK answers: one for the box at the start and one for the box when writing at close.
        Fx.Messages.Answer(TModalResult::mrOk);
        Fx.Messages.Answer(TModalResult::mrOk);
        Main();
        Fx.Window.reset(); // the write fails, and says so
        // The environment is restored before comparing, so a failed comparison does not leave
        // later tests pointed at the file.
        qputenv("XDG_CONFIG_HOME", Fx.Config.path().toLocal8Bit());
        QCOMPARE(Fx.Messages.Log,
                 (QStringList{QStringLiteral("Error: Error creating Data Folder to store INI file\r\n"
                                             "Cannot create the folder ") + Blocker + QStringLiteral("/Dotwright"),
                              QStringLiteral("Error: Unable to write to ") + Blocker +
                                  QStringLiteral("/Dotwright/Dotwright.ini\r\nNot a directory")}));
    }

    // A settings path that is no regular file, or another user's link in a shared folder, is neither read nor
    // written (a pipe hung the start), and one box at the end says why, as it does for a write that fails; a link
    // to a file is read and written through (its name's bytes as they are) and stays a link.
    void settingsPathThatIsNoFile_data()
    {
        QTest::addColumn<QString>("Kind"); // as MakeKind names it, or a case of this test's
        QTest::addColumn<int>("Read");     // the grid size read at the start; a file there holds 17
        QTest::addColumn<QString>("Why");  // the box's second line ("%1": the settings file), none when empty
        // A pipe, a link to a device or a folder is not read, so the grid size stays at the
        // default 15. The write is refused with a box.
        for (const char* Kind : {"pipe", "link to a device", "folder"})
            QTest::newRow(Kind) << QString::fromLatin1(Kind) << 15 << "%1 is not a regular file";
        QTest::newRow("link to a file") << "link to a file" << 17 << "";
        // The link's target name contains a byte that is not valid UTF-8.
        QTest::newRow("link to a name not in UTF-8") << "link to dw\\351.ini" << 17 << "";
        QTest::newRow("another user's link in a shared folder") << "another user's link" << 15 << "%1 is a link that another user owns in a shared folder";
        // The text the system gives for a write past the file size limit.
        const QString TooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
        // Here the limit applies only at the end: the file is read (17), but the temporary copy
        // for the write cannot be made.
        QTest::newRow("file size limit 0") << "file, size limit 0" << 17 << "Cannot write a temporary copy of the settings in %2: " + TooLarge;
        QTest::newRow("file size limit 0, no file") << "no file, size limit 0" << 15 << "Cannot write a temporary copy of the settings in %2: " + TooLarge;
        // What could not be read at the start is left as it was ("%2": the temporary folder); no file loses nothing.
        QTest::newRow("no temporary folder at the start") << "file, no temporary folder at start" << 15
                                                          << "Cannot write a temporary copy of the settings in %2: " + QString::fromLocal8Bit(std::strerror(ENOENT));
        // A limit at the start leaves the file unread (15). The box at the end names the temporary
        // folder.
        QTest::newRow("file size limit 0 at the start") << "file, size limit 0 at start" << 15 << "Cannot write a temporary copy of the settings in %2: " + TooLarge;
        QTest::newRow("file in a folder not in UTF-8") << "file, in cfg\\351" << 17 << "";
        QTest::newRow("pipe in a folder not in UTF-8") << "pipe, in cfg\\351" << 15 << "%1 is not a regular file";
        // A 0440 file is read as 17. An ordinary user running the session cannot write it.
        QTest::newRow("read-only file, ordinary user") << "read-only file, ordinary user" << 17 << QString::fromLocal8Bit(std::strerror(EACCES));
        // With no file and no temporary folder at the start, there is nothing to read and nothing
        // is lost, so no box appears and the file is written.
        QTest::newRow("no temporary folder at the start, no file") << "no file, no temporary folder at start" << 15 << "";
        // The folder not in UTF-8 is root's 0700: an ordinary user cannot reach the file, which is not "no file".
        QTest::newRow("folder not in UTF-8 out of reach, ordinary user") << "file, in cfg\\351, out of reach, ordinary user" << 15 << QString::fromLocal8Bit(std::strerror(EACCES));
    }
    void settingsPathThatIsNoFile()
    {
        QFETCH(QString, Kind);
        QFETCH(int, Read);
        QFETCH(QString, Why);
        // The program is given a folder not in UTF-8 by its bytes; the test reaches it through a link.
        const QByteArray Config = qgetenv("XDG_CONFIG_HOME"), Bytes = QFile::encodeName(Fx.Config.path()) + "/cfg\351";
        // Selects the rows whose settings live in the folder whose name is not UTF-8.
        const bool NotUtf8 = Kind.contains("in cfg\\351");
        const auto Restore = qScopeGuard([&] {
            qputenv("XDG_CONFIG_HOME", Config);
            if (NotUtf8 && QDir(Fx.Config.path() + "/cfg").removeRecursively() + ::unlink(QFile::encodeName(Fx.Config.path() + "/cfg")) + ::rmdir(Bytes) != 0)
                qWarning("the folder not in UTF-8 stays");
            ::unlink(QFile::encodeName(TfrmMain::GetSettingsFolder()) + "/dw\351.ini"); // which Qt cannot name to remove
        });
        if (NotUtf8) {
            // The folder is made with mode 0700. A relative link named "cfg" lets the test reach
            // it by a UTF-8 name, while the program is given the raw bytes.
            QVERIFY(::mkdir(Bytes, 0700) == 0 && ::symlink("cfg\351", QFile::encodeName(Fx.Config.path() + "/cfg")) == 0);
            qputenv("XDG_CONFIG_HOME", Bytes);
        }
        // Folder and Path are the test's way to the settings. For the non-UTF-8 rows this goes
        // through the "cfg" link.
        const QString Folder = NotUtf8 ? Fx.Config.path() + "/cfg/Dotwright" : TfrmMain::GetSettingsFolder(), Path = Folder + "/Dotwright.ini";
        // Named is how the program names the file in its boxes, used to fill %1.
        const QString Named = TfrmMain::GetSettingsFileName(); // in a box: the folder's name decoded
        // Held makes a readable file give a grid size of 17.
        const QByteArray P = QFile::encodeName(Path), Held = "[ToolBarItems]\nEditorGrid_Size=17\n";
        QVERIFY(QDir().mkpath(Folder));
        // The real file gets a name containing a non-UTF-8 byte, and Dotwright.ini becomes a
        // relative link to it.
        if (Kind == "link to dw\\351.ini")
            QVERIFY(MakeKind(Path, "file", Held) && ::rename(P, QFile::encodeName(Folder) + "/dw\351.ini") == 0 &&
                    ::symlink("dw\351.ini", P) == 0);
        else if (Kind == "another user's link")
            QVERIFY(MakeKind(Path, "link to a file", Held) && ::chmod(QFile::encodeName(Folder), 01777) == 0 &&
                    ::lchown(P, 4243, 4243) == 0);
        else if (Kind.startsWith("read-only file"))
            QVERIFY(MakeKind(Path, "file", Held, 0440));
        else if (!Kind.startsWith("no file"))
            QVERIFY(MakeKind(Path, Kind.section(u',', 0, 0), Held));
        // The entries before the session, compared afterwards so that no temporary file is left
        // and nothing is lost.
        const QStringList Before = Entries(Folder);
        rlimit Was{}, Full{0, RLIM_INFINITY};
        // SIGXFSZ is ignored so that a write past a zero limit fails with an error instead of
        // ending the test process.
        QVERIFY(std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR && ::getrlimit(RLIMIT_FSIZE, &Was) == 0);
        // Sets the zero limit only for rows with "limit 0", in the matching phase. "size limit 0"
        // is set at the end (AtStart false). "size limit 0 at start" is set at the start, since
        // endsWith is true there. In every other case it returns true untouched.
        const auto Limit = [&](bool AtStart) { // the file size limit at the start or at the end
            return !Kind.contains("limit 0") || AtStart != Kind.endsWith("at start") || ::setrlimit(RLIMIT_FSIZE, &Full) == 0;
        };
        // TMPDIR is saved so the session can restore it right after the start.
        const QByteArray Temporary = qgetenv("TMPDIR");
        const QString NoFolder = Fx.Config.path() + QStringLiteral("/no such folder");
        // The temporary folder is missing only while the window starts.
        if (Kind.contains("no temporary folder"))
            qputenv("TMPDIR", QFile::encodeName(NoFolder));
        // TempPath fills %2, the folder the box is expected to name.
        const QString TempPath = Kind.contains("no temporary folder") ? NoFolder : QDir::tempPath();
        // A start, the grid size read and changed, the end: the size read, then the boxes.
        const auto Session = [&](bool Child) {
            QStringList Got;
            // A limit that could not be set adds a marker, so the comparison fails visibly.
            if (!Limit(true))
                Got << "<no limit>";
            std::unique_ptr<TfrmMain> Own; // not shown in a child: nothing may paint there
            // The child builds and owns a window that is never shown. The parent uses the
            // fixture's window.
            QSpinBox* GridSize = (Child ? *(Own = std::make_unique<TfrmMain>()) : Main()).findChild<QSpinBox*>("edtGridSize");
            ::setrlimit(RLIMIT_FSIZE, &Was);
            // The environment is restored after the start. Only the start sees the missing
            // temporary folder, and the end writes normally.
            Temporary.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", Temporary);
            // The grid size read at the start goes first, ahead of any markers and boxes.
            Got.prepend(QString::number(GridSize->value()));
            // A change that gives the close something to write.
            GridSize->setValue(21);
            // A box is expected only when Why is set, so OK is queued only then.
            if (!Why.isEmpty())
                Fx.Messages.Answer(TModalResult::mrOk);
            if (!Limit(false))
                Got << "<no limit>";
            // Destroying the window, the child's own or the fixture's, performs the write and
            // raises any box.
            Own.reset();
            Fx.Window.reset();
            ::setrlimit(RLIMIT_FSIZE, &Was);
            // The values and markers, followed by the message log for this session.
            return Got + Fx.Messages.Log;
        };
        // A mode stops only an ordinary user, who must reach the folder.
        const bool AsUser = Kind.contains("ordinary user");
        // 0711 lets the ordinary user pass through the fixture's folder to the settings without
        // listing it.
        QVERIFY(!AsUser || ::chmod(QFile::encodeName(Fx.Config.path()), 0711) == 0);
        // For "ordinary user" rows, the session runs in a forked child as that user. Its lines are
        // joined with form feeds and sent back as UTF-8. A child that fails returns "<...>", which
        // matches no expectation.
        const QStringList Got = AsUser ? QString::fromUtf8(InChild(true, -1, [&] { return Session(true).join(u'\f').toUtf8(); })).split(u'\f') : Session(false);
        // The fixture folder goes back to 0700 whichever way the session went.
        QVERIFY(::chmod(QFile::encodeName(Fx.Config.path()), 0700) == 0);
        // The expected box: a fixed first line, with Why after "\r\n".
        QStringList Boxes = Why.isEmpty() ? QStringList() : QStringList("Error: Unable to write to %1\r\n" + Why);
        // An unreachable folder also fails to be created at the start, and that box comes first.
        if (Kind.contains("out of reach")) // a folder out of reach cannot be made either
            Boxes.prepend("Error: Error creating Data Folder to store INI file\r\nCannot create the folder " + TfrmMain::GetSettingsFolder());
        // Expected list: the grid size read, then the boxes with %1 filled by the program's name
        // for the file and %2 by the temporary folder.
        QCOMPARE(Got, QStringList(QString::number(Read)) + Boxes.replaceInStrings("%1", Named).replaceInStrings("%2", TempPath));
        // Link rows, including the other user's link and the non-UTF-8 target, must still be links
        // afterwards. Other rows must not have become links.
        QCOMPARE(QFileInfo(Path).isSymLink(), Kind.contains(QStringLiteral("link")));
        // The folder's contents are unchanged, except that a "no file" row with no box gains the
        // settings file it wrote.
        QCOMPARE(Entries(Folder), Kind.startsWith("no file") && Why.isEmpty() ? QStringList("Dotwright.ini") : Before);
        if (QFileInfo(Path).isFile()) // read only where a file is: a pipe would hang the reader
            QCOMPARE(FileBytes(Path).contains("EditorGrid_Size=21"), Why.isEmpty());
        QVERIFY(!QFileInfo::exists(Fx.Config.path() + "/cfg\uFFFD")); // the folder's name as the program's decoding would give it
    }

    void maximisedIsKept()
    {
        QDir().mkpath(TfrmMain::GetSettingsFolder());
        // A stored WSTATE of 2 makes the window start maximised, and closing writes 2 back.
        Ini().setValue(QStringLiteral("ToolBarItems/MainWinPos_WSTATE"), 2);
        TfrmMain& M = Main();
        QVERIFY(M.windowState() & Qt::WindowMaximized);
        Fx.Window.reset();
        QCOMPARE(Ini().value(QStringLiteral("ToolBarItems/MainWinPos_WSTATE")).toString(), QStringLiteral("2"));
    }
};

// Creates the application object, runs the test functions in declaration order and exits with the
// failure count. The included moc file supplies the Q_OBJECT code for this class, which is
// declared in a .cpp.
QTEST_MAIN(tst_ufMain)
#include "tst_ufMain.moc"
