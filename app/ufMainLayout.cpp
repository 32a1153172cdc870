// The main window's layout: menus, toolbars, docks, the centre panel with the
// editor's toolbar and quick help, the status bar and the busy panel.
#include "ufMain.h"

#include "udmGlobal.h"
#include "NxColumnClasses.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the menu bar from named actions, then leaves the Tools and Help menus for CreateDocks to
// fill. CreateDocks finds them by the object names "mnuTools" and "mnuHelp" set here, so this must
// run first and those names must stay.
void TfrmMain::CreateMenus()
{
    QMenuBar* Bar = menuBar();
    Bar->setObjectName(QStringLiteral("tbMenu"));
    // Each action is looked up by its Latin-1 name through Action, so every name listed below must
    // match an action's name.
    auto Act = [this](const char* Name) { return Action(QString::fromLatin1(Name)); };
    // Add turns an empty name into a separator, so {"a", "", "b"} gives a, a separator, then b.
    auto Add = [&](QMenu* M, std::initializer_list<const char*> Names) {
        for (const char* N : Names) {
            // Only the first character is tested, and it is '\0' just for the empty string.
            if (*N)
                M->addAction(Act(N));
            else
                M->addSeparator();
        }
    };

    QMenu* File = Bar->addMenu(QStringLiteral("&File"));
    File->setObjectName(QStringLiteral("mnuFile"));
    QMenu* New = File->addMenu(QStringLiteral("&New Font"));
    New->setObjectName(QStringLiteral("mnuNewFont"));
    Add(New, {"actNewFontProject", "actNewFontImport"});
    // The submenu's own menu action goes into FRules under arR2. This is the same rule the New
    // Font Project drop-down in CreateToolbars gets.
    FRules.insert(New->menuAction(), TActionRule::arR2);
    // The two empty names put a separator on each side of actSaveModifiedChar, setting it apart
    // from the project actions and from the Export submenu.
    Add(File, {"actOpenFontProject", "actSaveFontProject", "", "actSaveModifiedChar", ""});
    QMenu* Export = File->addMenu(QStringLiteral("Export"));
    Export->setObjectName(QStringLiteral("mnuExport"));
    Export->setIcon(dmGlobal().Icon(QStringLiteral("ExportMenu")));
    Add(Export, {"actExportSWFToFile", "actExportProtonToFile", "actExportMikroE", "", "actExportCustom"});
    // The Export submenu gets arR1, matching the Export drop-down on the Font toolbar.
    FRules.insert(Export->menuAction(), TActionRule::arR1);
    // The leading empty name separates Exit from the Export submenu above it.
    Add(File, {"", "actApplicationExit"});

    QMenu* Edit = Bar->addMenu(QStringLiteral("&Edit"));
    Edit->setObjectName(QStringLiteral("mnuEdit"));
    Add(Edit, {"actUndo", "", "actCopyCharToClip", "actPasteCharFromClip", "", "actClearAllPixels"});

    // Menus that show their own captions (with mnemonics) for the same actions.
    auto Captioned = [&](QMenu* M, const char* Name, const QString& Caption) {
        // A menu item with its own caption that runs and follows the action.
        QAction* A = Act(Name);
        // The shortcut is shown, not registered: the action's own one fires.
        QString Text = Caption;
        if (!A->shortcut().isEmpty())
            Text += QLatin1Char('\t') + A->shortcut().toString(QKeySequence::NativeText);
        // The item is a new QAction owned by the menu. This lets its caption and mnemonic differ
        // from the toolbar's text for the same action.
        auto* Item = M->addAction(A->icon(), Text);
        // The item's checkable, checked and enabled state is copied once here. Later changes reach
        // it only through the changed connection below.
        Item->setCheckable(A->isCheckable());
        Item->setChecked(A->isChecked());
        Item->setEnabled(A->isEnabled());
        // The "Item" suffix gives names such as actInvertGridItem, so the item and the action
        // never share an object name.
        Item->setObjectName(QString::fromLatin1(Name) + QStringLiteral("Item"));
        // A click runs the real action, so its handlers and any check toggle happen there. The
        // changed signal then brings the item's check back in line. A is the context object, so
        // the link ends when A is destroyed.
        connect(Item, &QAction::triggered, A, [A] { A->trigger(); });
        // Only the enabled and checked states follow the action. A later change to its text or
        // icon does not reach the item.
        connect(A, &QAction::changed, Item, [A, Item] {
            Item->setEnabled(A->isEnabled());
            Item->setChecked(A->isChecked());
        });
    };
    // Single-character effects use their own captions, while the Shift and Snap submenus reuse the
    // actions as they are.
    QMenu* Effects = Bar->addMenu(QStringLiteral("Effe&cts"));
    Effects->setObjectName(QStringLiteral("mnuEffects"));
    Captioned(Effects, "actInvertGrid", QStringLiteral("&Invert"));
    Captioned(Effects, "actOutlineChar", QStringLiteral("Out&line Char"));
    Effects->addSeparator();
    Captioned(Effects, "actHorizMirror", QStringLiteral("&Horizontal Mirror"));
    Captioned(Effects, "actVertMirror", QStringLiteral("&Vertical Mirror"));
    Effects->addSeparator();
    QMenu* Shift = Effects->addMenu(QStringLiteral("&Shift"));
    // actRollOver is also listed under Batch's "Shift all chars". One QAction can sit in several
    // menus at once.
    Add(Shift, {"actScrollUp", "actScrollDown", "", "actScrollLeft", "actScrollRight", "", "actRollOver"});
    Effects->addSeparator();
    QMenu* Snap = Effects->addMenu(QStringLiteral("S&nap To Borders"));
    Add(Snap, {"actSnapTop", "actSnapBottom", "", "actSnapLeft", "actSnapRight"});

    QMenu* Batch = Bar->addMenu(QStringLiteral("&Batch"));
    Batch->setObjectName(QStringLiteral("mnuBatch"));
    // The trailing empty name leaves a separator before the Columns submenu.
    Add(Batch, {"actBatchInvert", "actBatchOutline", ""});
    // addMenu returns a submenu owned by Batch, so it is filled inline without keeping a pointer.
    Add(Batch->addMenu(QStringLiteral("&Columns")),
        {"actInsetColLeft", "actInsertColRight", "", "actDeleteFirstCol", "actDeleteLastCol"});
    Add(Batch->addMenu(QStringLiteral("&Rows")),
        {"actInsertRowTop", "actInsertRowBottom", "", "actDeleteFirstRow", "actDeleteLastRow"});
    Batch->addSeparator();
    Add(Batch->addMenu(QStringLiteral("&Mirror all chars")), {"actBatchHMirror", "actBatchVMirror"});
    Add(Batch->addMenu(QStringLiteral("&Shift all chars")),
        {"actBatchVertShiftUp", "actBatchVertShiftDown", "", "actBatchHorizShiftLeft",
         "actBatchHorizShiftRight", "", "actRollOver"});
    Add(Batch->addMenu(QStringLiteral("S&nap all chars to Border")),
        {"actBatchSnapTop", "actBatchSnapBottom", "", "actBatchSnapLeft", "actBatchSnapRight"});
    Batch->addSeparator();
    Captioned(Batch, "actOptimize", QStringLiteral("&Optimize"));

    QMenu* Tools = Bar->addMenu(QStringLiteral("&Tools"));
    Tools->setObjectName(QStringLiteral("mnuTools"));
    // actQuickHelpMenu must already exist when this runs. CreateCentre keeps its checked state
    // tied to actQuickHelp on the editor toolbar.
    Tools->addAction(actQuickHelpMenu);
    // filled with the panel and toolbar toggles once they exist
    Bar->addMenu(QStringLiteral("&Help"))->setObjectName(QStringLiteral("mnuHelp"));
}

// Builds the Font and Character toolbars. CreateDocks later takes their toggleViewAction for the
// Tools menu, so this must run before CreateDocks.
void TfrmMain::CreateToolbars()
{
    auto Act = [this](const char* Name) { return Action(QString::fromLatin1(Name)); };

    tbFont = new QToolBar(QStringLiteral("Font"), this);
    tbFont->setObjectName(QStringLiteral("tbFont"));
    tbFont->setIconSize(QSize(16, 16));
    // A drop-down button that opens a menu of Actions; it is enabled by the
    // rule of the actions it offers.
    auto DropDown = [&](const char* Name, const QString& Caption, const QString& Hint, const QString& Icon,
                        TActionRule Rule, std::initializer_list<const char*> Actions) {
        // The menu is parented to the window rather than the toolbar, so it lives as long as the
        // window.
        auto* M = new QMenu(Caption, this);
        M->setIcon(dmGlobal().Icon(Icon));
        for (const char* A : Actions)
            M->addAction(Act(A));
        M->menuAction()->setToolTip(Hint);
        // The button's default action is this menu action. The button shows that action's enabled
        // state, icon and tooltip, so registering the action in FRules covers the button too.
        FRules.insert(M->menuAction(), Rule);
        auto* B = new QToolButton(tbFont);
        B->setObjectName(QString::fromLatin1(Name));
        B->setDefaultAction(M->menuAction());
        // InstantPopup opens the menu on any click, so the button never triggers the menu action
        // itself.
        B->setPopupMode(QToolButton::InstantPopup);
        tbFont->addWidget(B);
    };
    // A blank fixed-width widget spaces groups apart without the line that addSeparator would
    // draw.
    auto Gap = [](QToolBar* Bar, int Width) {
        auto* W = new QWidget(Bar);
        W->setFixedWidth(Width);
        Bar->addWidget(W);
    };
    DropDown("btnNewFontProject", QStringLiteral("New Font Project"), QStringLiteral("New Font Project"),
             QStringLiteral("NewFontMenu"), TActionRule::arR2, {"actNewFontProject", "actNewFontImport"});
    tbFont->addAction(Act("actOpenFontProject"));
    tbFont->addAction(Act("actSaveFontProject"));
    Gap(tbFont, 15);
    // The drop-down offers the same four export actions as the File > Export submenu, but without
    // its separator.
    DropDown("btnExport", QStringLiteral("Export"), QStringLiteral("Export font"), QStringLiteral("ExportMenu"),
             TActionRule::arR1, {"actExportSWFToFile", "actExportProtonToFile", "actExportMikroE", "actExportCustom"});
    // Both toolbars go to the top area in call order, so tbCharacter sits after tbFont.
    addToolBar(Qt::TopToolBarArea, tbFont);

    tbCharacter = new QToolBar(QStringLiteral("Character"), this);
    tbCharacter->setObjectName(QStringLiteral("tbCharacter"));
    tbCharacter->setIconSize(QSize(16, 16));
    // "|" stands for a 12 px gap, so "actUndo", "|", "actCopyCharToClip" gives Undo, a gap, then
    // Copy.
    for (const char* N :
         {"actSaveModifiedChar", "|", "actUndo", "|", "actCopyCharToClip", "actPasteCharFromClip", "|",
          "actClearAllPixels", "actInvertGrid", "actOutlineChar", "|", "actHorizMirror", "actVertMirror",
          "|", "actInsetColLeft", "actInsertColRight", "actInsertRowTop", "actInsertRowBottom", "|",
          "actDeleteFirstCol", "actDeleteLastCol", "actDeleteFirstRow", "actDeleteLastRow", "|",
          "actOptimize", "|", "actScrollUp", "actScrollDown", "actRollOver", "actScrollLeft",
          "actScrollRight"}) {
        // Only the first character is compared, and none of the action names start with '|'.
        if (*N == '|')
            Gap(tbCharacter, 12);
        else
            tbCharacter->addAction(Act(N));
    }
    addToolBar(Qt::TopToolBarArea, tbCharacter);
}

// Builds the Tools dock's content: underlined group captions, two crosses of buttons and three
// rows of buttons. Each button is also added to FToolButtons for ClearToolButtonCaptions. The
// widget is returned without a parent, and the scroll area in CreateDocks takes ownership.
QWidget* TfrmMain::CreateToolsPanel()
{
    auto* Body = new QWidget;
    Body->setObjectName(QStringLiteral("pnlToolsBody"));
    auto* V = new QVBoxLayout(Body);
    V->setContentsMargins(6, 4, 6, 4);
    V->setSpacing(2);
    // Each group caption gets 4 px of space above it, so the groups stand apart inside the tight 2
    // px spacing.
    auto Group = [&](const QString& Caption, const char* LabelName) {
        auto* L = new QLabel(Caption, Body);
        // ApplyUIFont finds SpTBXLabel1 and SpTBXLabel5 by these names, so the names must not
        // change.
        L->setObjectName(QString::fromLatin1(LabelName));
        QFont F = L->font();
        F.setUnderline(true);
        L->setFont(F);
        V->addSpacing(4);
        V->addWidget(L);
    };
    // Repeat turns on auto-repeat, so a held button fires its action again and again.
    auto Button = [&](const char* Name, const char* ActionName, bool Repeat) {
        auto* B = new QToolButton(Body);
        B->setObjectName(QString::fromLatin1(Name));
        B->setDefaultAction(Action(QString::fromLatin1(ActionName)));
        B->setFixedSize(25, 25);
        B->setIconSize(QSize(16, 16));
        B->setAutoRaise(true);
        B->setAutoRepeat(Repeat);
        FToolButtons << B;
        return B;
    };
    // A cross of buttons: top, left, centre, right, bottom (centre may be empty).
    auto Cross = [&](const char* const (&Names)[5][2]) {
        auto* G = new QGridLayout;
        G->setSpacing(1);
        // These are the (row, column) cells of a 3×3 grid: top (0,1), left (1,0), centre (1,1),
        // right (1,2), bottom (2,1).
        const int Places[5][2] = {{0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 1}};
        // A null button name skips its slot. Auto-repeat is on for every slot but the centre (I !=
        // 2), so only the arrows repeat.
        for (int I = 0; I < 5; ++I)
            if (Names[I][0])
                G->addWidget(Button(Names[I][0], Names[I][1], I != 2), Places[I][0], Places[I][1]);
        // The grid sits beside a stretch, so it stays packed at the left instead of spreading
        // across the panel.
        auto* H = new QHBoxLayout;
        H->addLayout(G);
        H->addStretch();
        V->addLayout(H);
    };
    // Row puts non-repeating buttons in a line, kept to the left by the trailing stretch.
    auto Row = [&](std::initializer_list<std::pair<const char*, const char*>> Names) {
        auto* H = new QHBoxLayout;
        H->setSpacing(1);
        for (auto [N, A] : Names)
            H->addWidget(Button(N, A, false));
        H->addStretch();
        V->addLayout(H);
    };

    Group(QStringLiteral("Shift / Move "), "SpTBXLabel1");
    // The arrays are static, so they outlive this call. Cross only reads them.
    static const char* const ShiftNames[5][2] = {{"btnScrollUp", "actScrollUp"},
                                                 {"btnScrollLeft", "actScrollLeft"},
                                                 {"btnRollOver", "actRollOver"},
                                                 {"btnScrollRight", "actScrollRight"},
                                                 {"btnScrollDown", "actScrollDown"}};
    Cross(ShiftNames);
    Group(QStringLiteral("Snap To Borders"), "SpTBXLabel5");
    // The null centre leaves Snap with four buttons and an empty middle cell.
    static const char* const SnapNames[5][2] = {{"btnSnapTop", "actSnapTop"},
                                                {"btnSnapLeft", "actSnapLeft"},
                                                {nullptr, nullptr},
                                                {"btnSnapRight", "actSnapRight"},
                                                {"btnSnapBottom", "actSnapBottom"}};
    Cross(SnapNames);
    Group(QStringLiteral("Effects"), "SpTBXLabel2");
    Row({{"btnInvert", "actInvertGrid"}, {"btnOutline", "actOutlineChar"},
         {"btnHorizMirror", "actHorizMirror"}, {"btnVertMirror", "actVertMirror"}});
    Group(QStringLiteral("Columns"), "SpTBXLabel3");
    Row({{"btnAddColLeft", "actInsetColLeft"}, {"btnAddColRight", "actInsertColRight"},
         {"btnDelColLeft", "actDeleteFirstCol"}, {"btnDelColRight", "actDeleteLastCol"}});
    Group(QStringLiteral("Rows"), "SpTBXLabel4");
    Row({{"btnAddRowTop", "actInsertRowTop"}, {"btnAddRowBottom", "actInsertRowBottom"},
         {"btnDelRowTop", "actDeleteFirstRow"}, {"btnDelRowBottom", "actDeleteLastRow"}});
    // The scroll area resizes this body, so any extra height goes to this stretch and the groups
    // stay at the top.
    V->addStretch();
    return Body;
}

// Builds grdFontViewer inside pnlFontChars with three columns and forwards its drawing and
// selection to the window. pnlFontChars must exist first, which CreateDocks ensures.
void TfrmMain::CreateCharList()
{
    grdFontViewer = new TNextGrid(pnlFontChars);
    grdFontViewer->setObjectName(QStringLiteral("grdFontViewer"));
    grdFontViewer->SetOptions(goDisableColumnMoving | goHeader | goSelectFullRow);
    grdFontViewer->SetAppearanceOptions(aoBoldTextSelection);
    grdFontViewer->SetGridLinesStyle(lsHorizontalOnly);
    grdFontViewer->SetRowSize(45);
    // The generic parameter returns the concrete column type. This lets callers use type-specific
    // setters such as SetAlignment or SetDrawingOptions. Columns are added in call order: Char,
    // Code, then GLCD.
    auto Column = [this](auto* C, const char* Name, const char* Caption, int Width) {
        C->SetName(QString::fromLatin1(Name));
        C->Header().SetCaption(QString::fromLatin1(Caption));
        C->SetWidth(Width);
        grdFontViewer->Columns().Add(C);
        return C;
    };
    nxColChar = Column(new TNxTextColumn, "nxColChar", "Char", 40);
    nxColChar->SetAlignment(taCenter);
    nxColChar->SetFont(QFont(QStringLiteral("MS Shell Dlg 2"), 12));
    nxColCode = Column(new TNxTextColumn, "nxColCode", "Code", 40);
    nxColCode->SetTextBefore(QStringLiteral(" "));
    nxColLCD = Column(new TNxImageColumn, "nxColLCD", "GLCD", 120);
    nxColLCD->SetDrawingOptions(doBackgroundOnly);
    // Only the column, row and rectangle are passed on. The grid pointer and cell state are
    // dropped.
    grdFontViewer->OnCustomDrawCell = [this](TNxCustomGridControl*, int ACol, int ARow, const TRect& R,
                                             TCellState) { grdFontViewerCustomDrawCell(ACol, ARow, R); };
    // The inner lambda captures ACol and ARow by reference. This holds only while RunCommand runs
    // it within this call.
    grdFontViewer->OnSelectCell = [this](TNxCustomGridControl*, int ACol, int ARow) {
        RunCommand([&] { grdFontViewerSelectCell(ACol, ARow); });
    };
}

// Builds the three docks: a fixed character list on the left, and Preview above Tools on the
// right. It then fills the Tools and Help menus. CreateMenus and CreateToolbars must have run,
// since their menus and toolbars are used here.
void TfrmMain::CreateDocks()
{
    // Setting AnimatedDocks alone replaces Qt's default, which also has AllowTabbedDocks. Docks
    // dropped on one another therefore split instead of forming tabs.
    setDockOptions(QMainWindow::AnimatedDocks);
    // The side dock areas take both bottom corners, so side docks run the full height beside the
    // bottom area.
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);

    pnlFontChars = new QDockWidget(QStringLiteral("Font Char Set"), this);
    pnlFontChars->setObjectName(QStringLiteral("pnlFontChars"));
    // With no features, the list can't be closed, moved or floated, so it stays on the left.
    pnlFontChars->setFeatures(QDockWidget::NoDockWidgetFeatures);
    pnlFontChars->setAllowedAreas(Qt::LeftDockWidgetArea);
    // CreateCharList parents the grid to pnlFontChars, so the dock must be created first.
    CreateCharList();
    pnlFontChars->setWidget(grdFontViewer);
    addDockWidget(Qt::LeftDockWidgetArea, pnlFontChars);
    // resizeDocks acts only on docked widgets, so the start width is set after addDockWidget.
    resizeDocks({pnlFontChars}, {CharListStartWidth}, Qt::Horizontal);

    pnlPreview = new QDockWidget(QStringLiteral("Preview"), this);
    pnlPreview->setObjectName(QStringLiteral("pnlPreview"));
    pnlPreview->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                            QDockWidget::DockWidgetFloatable);
    pnlPreviewBody = new QWidget(pnlPreview);
    pnlPreviewBody->setObjectName(QStringLiteral("pnlPreviewBody"));
    // Tall enough for the colour box: a preview larger than the panel is cut
    // at its edge, and the panels below keep their place.
    pnlPreviewBody->setMinimumSize(136, 38);
    cbPreviewColorScheme = new QComboBox(pnlPreviewBody);
    cbPreviewColorScheme->setObjectName(QStringLiteral("cbPreviewColorScheme"));
    cbPreviewColorScheme->addItems({QStringLiteral("Blue"), QStringLiteral("Green"),
                                    QStringLiteral("Pink"), QStringLiteral("Red"),
                                    QStringLiteral("Yellow")});
    // The combo box has no layout. 8 + 120 + 8 = 136 and 8 + 22 + 8 = 38, which is the body's
    // minimum size with an 8 px margin around the box.
    cbPreviewColorScheme->setGeometry(8, 8, 120, 22);
    // The body's events go through this window's eventFilter.
    pnlPreviewBody->installEventFilter(this);
    pnlPreview->setWidget(pnlPreviewBody);
    addDockWidget(Qt::RightDockWidgetArea, pnlPreview);

    pnlTools = new QDockWidget(QStringLiteral("Tools"), this);
    pnlTools->setObjectName(QStringLiteral("pnlTools"));
    pnlTools->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                          QDockWidget::DockWidgetFloatable);
    pnlTools->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    // In a short window the buttons scroll instead of pushing the panel over
    // the preview and the status bar.
    auto* ToolsScroll = new QScrollArea(pnlTools);
    ToolsScroll->setObjectName(QStringLiteral("scrTools"));
    // widgetResizable makes the body fill the viewport's width. With the horizontal bar off, the
    // panel only ever scrolls vertically.
    ToolsScroll->setFrameShape(QFrame::NoFrame);
    ToolsScroll->setWidgetResizable(true);
    ToolsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ToolsScroll->setWidget(CreateToolsPanel());
    pnlTools->setWidget(ToolsScroll);
    addDockWidget(Qt::RightDockWidgetArea, pnlTools);
    // This puts Tools below Preview in the same right area. resizeEvent relies on this split when
    // it moves height between them.
    splitDockWidget(pnlPreview, pnlTools, Qt::Vertical);
    resizeDocks({pnlPreview, pnlTools}, {148, 527}, Qt::Vertical);
    // The width 136 matches the preview body's minimum width.
    resizeDocks({pnlPreview}, {136}, Qt::Horizontal);

    // This finds the menus by the object names given in CreateMenus.
    QMenu* Tools = menuBar()->findChild<QMenu*>(QStringLiteral("mnuTools"));
    // Each toggleViewAction is checkable and shows or hides its dock or toolbar. Only its text and
    // object name are changed here.
    QAction* Preview = pnlPreview->toggleViewAction();
    Preview->setText(QStringLiteral("Preview Panel"));
    Preview->setObjectName(QStringLiteral("actPreviewPanel"));
    QAction* ToolsToggle = pnlTools->toggleViewAction();
    ToolsToggle->setText(QStringLiteral("Tools Panel"));
    ToolsToggle->setObjectName(QStringLiteral("actToolsPanel"));
    QAction* FontBar = tbFont->toggleViewAction();
    FontBar->setText(QStringLiteral("Font Project Toolbar"));
    FontBar->setObjectName(QStringLiteral("actFontToolbar"));
    QAction* CharBar = tbCharacter->toggleViewAction();
    CharBar->setText(QStringLiteral("Char Editing Toolbar"));
    CharBar->setObjectName(QStringLiteral("actCharToolbar"));
    for (QDockWidget* Panel : {pnlPreview, pnlTools}) {
        connect(Panel, &QDockWidget::visibilityChanged, this, [this, Panel](bool Visible) {
            // visibilityChanged(false) also comes when a dock is merely covered. isHidden holds
            // only after a real close, so only then does KeepPanelSizes run.
            if (!Visible && Panel->isHidden())
                KeepPanelSizes(Panel);
        });
        // After the dock's own handler has shown it.
        connect(Panel->toggleViewAction(), &QAction::triggered, this, [this](bool Shown) {
            // Unchecking does nothing here. Hiding is handled by the visibilityChanged link above.
            if (Shown)
                RestorePanelSizes();
        });
    }
    // These follow actQuickHelpMenu, which CreateMenus already placed at the top of Tools.
    Tools->addActions({Preview, ToolsToggle});
    Tools->addSeparator();
    Tools->addActions({FontBar, CharBar});

    QMenu* Help = menuBar()->findChild<QMenu*>(QStringLiteral("mnuHelp"));
    Help->addAction(Action(QStringLiteral("actHelpFile")));
    Help->addSeparator();
    Help->addAction(Action(QStringLiteral("actAbout")));
}

// Builds the central column: the editor's toolbar, the quick help strip and the scrolling editor.
// Grid size changes go to edtGridSizeChange, and the two quick help actions keep each other's
// check.
void TfrmMain::CreateCentre()
{
    pnlMain = new QWidget(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    auto* V = new QVBoxLayout(pnlMain);
    // Zero margins and spacing make the three parts touch with no gaps.
    V->setContentsMargins(0, 0, 0, 0);
    V->setSpacing(0);

    // The editor's own toolbar lives inside the centre panel, so no other
    // toolbar can be docked there.
    tbPnlEditor = new QToolBar(QStringLiteral("Editor"), pnlMain);
    tbPnlEditor->setObjectName(QStringLiteral("tbPnlEditor"));
    tbPnlEditor->setMovable(false);
    tbPnlEditor->setFloatable(false);
    tbPnlEditor->setFixedHeight(26);
    tbPnlEditor->setIconSize(QSize(16, 16));
    // Actions with a caption show it next to the icon, not just the icon.
    tbPnlEditor->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* GridLabel = new QLabel(QStringLiteral("Grid Size"), tbPnlEditor);
    GridLabel->setObjectName(QStringLiteral("lblGridSize"));
    GridLabel->setContentsMargins(4, 0, 4, 0);
    tbPnlEditor->addWidget(GridLabel);
    edtGridSize = new QSpinBox(tbPnlEditor);
    edtGridSize->setObjectName(QStringLiteral("edtGridSize"));
    // A cap far above any useful cell size keeps the editor within what a widget can be.
    edtGridSize->setRange(5, 999);
    // setValue runs before the valueChanged connection, so this starting 10 never calls
    // edtGridSizeChange.
    edtGridSize->setValue(10);
    // The spin box's inner line edit becomes read-only, so the value changes only through the
    // arrows, keys or wheel. If no line edit is found, nothing is changed.
    if (auto* Text = edtGridSize->findChild<QLineEdit*>())
        Text->setReadOnly(true);
    // Every later value change, whether from the user or from code, calls edtGridSizeChange.
    connect(edtGridSize, &QSpinBox::valueChanged, this, [this](int V) { edtGridSizeChange(V); });
    tbPnlEditor->addWidget(edtGridSize);
    auto Gap = [this](int Width) {
        auto* W = new QWidget(tbPnlEditor);
        W->setFixedWidth(Width);
        tbPnlEditor->addWidget(W);
    };
    Gap(15);
    tbPnlEditor->addAction(Action(QStringLiteral("actShowGrid")));
    Gap(6);
    tbPnlEditor->addAction(actQuickHelp);
    V->addWidget(tbPnlEditor);

    pnlQuickHelp = new QFrame(pnlMain);
    pnlQuickHelp->setObjectName(QStringLiteral("pnlQuickHelp"));
    pnlQuickHelp->setFrameShape(QFrame::StyledPanel);
    pnlQuickHelp->setFixedHeight(38);
    auto* G = new QGridLayout(pnlQuickHelp);
    G->setContentsMargins(8, 2, 8, 2);
    G->setVerticalSpacing(0);
    // Six (key, meaning) pairs are laid out three to a row.
    static const char* const Help[6][2] = {
        {"Left Click", ": Set Pixel"},         {"Ctrl+Left Click", ": Set Full Column"},
        {"Shift+Left Click", ": Set Full Row"}, {"Right Click", ": Clear Pixel"},
        {"Ctrl+Right Click", ": Clear Full Column"}, {"Shift+Right Click", ": Clear Full Row"}};
    // Row I / 3 and column (I % 3) * 2 place the key. For example, I = 4 ("Ctrl+Right Click") goes
    // to row 1, with the key in column 2 and the text in column 3.
    for (int I = 0; I < 6; ++I) {
        auto* Key = new QLabel(QString::fromLatin1(Help[I][0]), pnlQuickHelp);
        // The names run lblHlp1 to lblHlp6 and lblHlpText1 to lblHlpText6.
        Key->setObjectName(QStringLiteral("lblHlp%1").arg(I + 1));
        QFont F = Key->font();
        F.setBold(true);
        Key->setFont(F);
        auto* Text = new QLabel(QString::fromLatin1(Help[I][1]), pnlQuickHelp);
        Text->setObjectName(QStringLiteral("lblHlpText%1").arg(I + 1));
        G->addWidget(Key, I / 3, (I % 3) * 2);
        G->addWidget(Text, I / 3, (I % 3) * 2 + 1);
        // ApplyUIFont changes the family of every label kept here.
        FQuickHelpLabels << Key << Text;
    }
    // The last text column takes all spare width, keeping the pairs packed at the left.
    G->setColumnStretch(5, 1);
    // Cut at the right in a narrow window rather than holding the window wide.
    pnlQuickHelp->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    V->addWidget(pnlQuickHelp);
    // The two links keep both checks equal without looping, because setChecked emits toggled only
    // when the state actually changes.
    connect(actQuickHelp, &QAction::toggled, actQuickHelpMenu, &QAction::setChecked);
    connect(actQuickHelpMenu, &QAction::toggled, actQuickHelp, &QAction::setChecked);

    scrEditor = new QScrollArea(pnlMain);
    scrEditor->setObjectName(QStringLiteral("scrEditor"));
    scrEditor->setFrameShape(QFrame::NoFrame);
    scrEditor->setWidgetResizable(true);
    // A click on the editor would otherwise hand the keyboard to the scroll
    // area around it and take it from the character list.
    scrEditor->setFocusPolicy(Qt::NoFocus);
    // pnlEditor has no parent until setWidget reparents it into the scroll area.
    pnlEditor = new QWidget;
    pnlEditor->setObjectName(QStringLiteral("pnlEditor"));
    scrEditor->setWidget(pnlEditor);
    // A stretch of 1 gives the editor all the height left over by the fixed-height toolbar and
    // help strip.
    V->addWidget(scrEditor, 1);
    setCentralWidget(pnlMain);
}

// Fills the status bar with four caption and value pairs divided by sunken lines. A hidden
// progress bar is fixed at the right.
void TfrmMain::CreateStatusBar()
{
    QStatusBar* Bar = statusBar();
    Bar->setObjectName(QStringLiteral("tbStatus"));
    Bar->setSizeGripEnabled(true);
    // Pair returns the bold value label. Both labels go into FStatusLabels for ApplyUIFont.
    auto Pair = [&](const char* Name1, const QString& Caption, const char* Name2) {
        auto* L1 = new QLabel(Caption, Bar);
        L1->setObjectName(QString::fromLatin1(Name1));
        auto* L2 = new QLabel(Bar);
        L2->setObjectName(QString::fromLatin1(Name2));
        // The font's name is the user's text, shown as typed, never as markup.
        L2->setTextFormat(Qt::PlainText);
        QFont F = L2->font();
        F.setBold(true);
        L2->setFont(F);
        L2->setStyleSheet(QStringLiteral("color: #800000;"));
        // addWidget puts the labels in the left area, where a temporary message would cover them.
        // The progress bar uses addPermanentWidget and stays visible at the right.
        Bar->addWidget(L1);
        Bar->addWidget(L2);
        FStatusLabels << L1 << L2;
        return L2;
    };
    auto Separator = [&] {
        auto* S = new QFrame(Bar);
        S->setFrameShape(QFrame::VLine);
        S->setFrameShadow(QFrame::Sunken);
        Bar->addWidget(S);
    };
    lblStatusFontName2 = Pair("lblStatusFontName1", QStringLiteral("Font Name:"), "lblStatusFontName2");
    Separator();
    lblStatusFontSize2 = Pair("lblStatusFontSize1", QStringLiteral("Font Size:"), "lblStatusFontSize2");
    Separator();
    lblStatusFontRange2 = Pair("lblStatusFontRange", QStringLiteral("Font Range:"), "lblStatusFontRange2");
    Separator();
    lblStatusFontCharsCount2 =
        Pair("lblStatusFontCharsCount", QStringLiteral("Chars Count:"), "lblStatusFontCharsCount2");
    progressStatus = new QProgressBar(Bar);
    progressStatus->setObjectName(QStringLiteral("progressStatus"));
    progressStatus->setFixedSize(150, 17);
    // "%p%" shows the percentage of the bar's range.
    progressStatus->setFormat(QStringLiteral("%p%"));
    progressStatus->setAlignment(Qt::AlignCenter);
    QFont F = progressStatus->font();
    F.setBold(true);
    progressStatus->setFont(F);
    // The bar starts at its minimum and stays hidden until work shows it.
    progressStatus->setValue(progressStatus->minimum());
    progressStatus->hide();
    Bar->addPermanentWidget(progressStatus);
}

// The busy panel is a child of the window placed by fixed geometry, outside any layout, so it lies
// over the other widgets. Its icon and labels are placed by absolute coordinates too.
void TfrmMain::CreateBusyPanel()
{
    pnlBusy = new QFrame(this);
    pnlBusy->setObjectName(QStringLiteral("pnlBusy"));
    pnlBusy->setFrameShape(QFrame::Box);
    // With its background filled, the panel hides whatever lies behind it.
    pnlBusy->setAutoFillBackground(true);
    pnlBusy->setGeometry(0, 272, 281, 65);
    auto* Picture = new QLabel(pnlBusy);
    Picture->setObjectName(QStringLiteral("Image1"));
    Picture->setGeometry(8, 16, 24, 24);
    Picture->setPixmap(dmGlobal().Icon(QStringLiteral("Busy")).pixmap(24, 24));
    lblBusyTitle = new QLabel(QStringLiteral("Processing. Please wait !"), pnlBusy);
    lblBusyTitle->setObjectName(QStringLiteral("lblBusyTitle"));
    QFont F = lblBusyTitle->font();
    F.setBold(true);
    lblBusyTitle->setFont(F);
    lblBusyTitle->setGeometry(48, 8, 225, 16);
    lblBusyText = new QLabel(pnlBusy);
    lblBusyText->setObjectName(QStringLiteral("lblBusyText"));
    // Plain text shows the message literally. Word wrap fits it into the 225×34 area below the
    // title.
    lblBusyText->setTextFormat(Qt::PlainText);
    lblBusyText->setWordWrap(true);
    lblBusyText->setGeometry(48, 24, 225, 34);
}

// Acts only on FToolButtons, which CreateToolsPanel fills. Called before that, it changes nothing.
void TfrmMain::ClearToolButtonCaptions()
{
    // Images alone on the tools panel; menus and toolbars keep the captions.
    for (QToolButton* B : FToolButtons)
        B->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

// Applies the UI font family to the status, quick help and busy labels, the Tools dock and two
// group captions. Each widget keeps its own size, bold and underline, because only the family is
// replaced on a copy of its current font.
void TfrmMain::ApplyUIFont()
{
    const QString Family = GetUIFontName();
    QList<QWidget*> Targets;
    for (QLabel* L : FStatusLabels)
        Targets << L;
    for (QLabel* L : FQuickHelpLabels)
        Targets << L;
    Targets << lblBusyText << lblBusyTitle;
    // The two cross captions and the tools panel's caption bar.
    Targets << pnlTools << findChild<QLabel*>(QStringLiteral("SpTBXLabel1"))
            << findChild<QLabel*>(QStringLiteral("SpTBXLabel5"));
    // Null entries are skipped. findChild returns null for a missing label, and members not yet
    // created are null too.
    for (QWidget* W : Targets) {
        if (!W)
            continue;
        QFont F = W->font();
        F.setFamily(Family);
        W->setFont(F);
    }
}

void TfrmMain::resizeEvent(QResizeEvent* Event)
{
    QMainWindow::resizeEvent(Event);
    // A smaller window takes its room from the docks too; growing, it would
    // give it all to the editor, leaving the list without its thumbnails, and
    // to the preview, leaving the tools cut off. The list never takes the
    // editor's half.
    if (pnlFontChars->isVisible()) {
        // Wanted is the remembered width capped at the room allowed. For example, with
        // FCharListWidth 300 and Room 250, Wanted is 250. A 280 px list shrinks to 250, and a 200
        // px list grows to 250 only if the window got wider.
        const int Room = CharListRoom(), Wanted = std::min(FCharListWidth, Room);
        if (pnlFontChars->width() > Room)
            resizeDocks({pnlFontChars}, {Room}, Qt::Horizontal);
        else if (Event->size().width() > Event->oldSize().width() && pnlFontChars->width() < Wanted)
            resizeDocks({pnlFontChars}, {Wanted}, Qt::Horizontal);
    }
    // Height can move between Preview and Tools only when both are shown, docked, and in the same
    // area.
    const bool Split = pnlPreview->isVisible() && pnlTools->isVisible() && !pnlPreview->isFloating() &&
                       !pnlTools->isFloating() && dockWidgetArea(pnlPreview) == dockWidgetArea(pnlTools);
    if (Event->size().height() > Event->oldSize().height() && Split) {
        // The tools get all their buttons back from what the preview holds
        // beyond its picture.
        const auto* Tools = static_cast<const QScrollArea*>(pnlTools->widget());
        // Missing is how much taller the buttons want to be than the viewport shows. It is zero or
        // less when they all fit.
        const int Missing = Tools->widget()->minimumSizeHint().height() - Tools->viewport()->height();
        // Spare is the preview height beyond the larger of its minimum and the live viewer's
        // bottom plus 8. For example, a 200 px body with the viewer ending at 120 needs max(38,
        // 128) = 128, leaving 72. With Missing at 50, 50 px moves to Tools.
        const int Spare = pnlPreviewBody->height() -
                          std::max(pnlPreviewBody->minimumHeight(), FLiveViewer->geometry().bottom() + 8);
        // Nothing is resized when there is nothing missing or no spare height.
        if (const int Moved = std::min(Missing, Spare); Moved > 0)
            resizeDocks({pnlPreview, pnlTools}, {pnlPreview->height() - Moved, pnlTools->height() + Moved},
                        Qt::Vertical);
    }
}

bool TfrmMain::event(QEvent* Event)
{
    // The dividers between the docks and the centre belong to the window itself.
    if (Event->type() == QEvent::MouseButtonPress)
        FDraggingDivider = isSeparator(static_cast<QMouseEvent*>(Event)->position().toPoint());
    const bool Handled = QMainWindow::event(Event);
    // After a divider drag, the list's new width becomes the one that resizeEvent restores when
    // the window grows.
    if (Event->type() == QEvent::MouseButtonRelease && FDraggingDivider) {
        FDraggingDivider = false;
        // Only a positive FCharListWidth is updated. A zero or negative value stays as it is.
        if (FCharListWidth > 0)
            FCharListWidth = pnlFontChars->width();
    }
    return Handled;
}
