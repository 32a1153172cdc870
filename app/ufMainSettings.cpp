// The settings file: window place and state, preview scheme, quick help, the
// editor's cell size and grid lines, and the toolbar and dock layout.
#include "ufMain.h"

#include "unHelpers.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <fcntl.h>
#include <optional>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

// A rectangle of the settings file. The numbers may be anything an int holds,
// so every sum is taken in 64 bits.
struct TStoredRect {
    qint64 Left, Top, Width, Height;
};

namespace {

const QString SettingsSection = QStringLiteral("ToolBarItems");
const QString LayoutPrefix = QStringLiteral("TBX_");
// Bumped when the docks or toolbars change so that an old layout is not applied.
constexpr int LayoutVersion = 1;

constexpr int DefaultGridSize = 15;
constexpr int MinGridSize = 5;

// A number from the file, or Default when the key is missing or not a number
// (or there is no file to read: S null).
int ReadInteger(const QSettings* S, const QString& Key, int Default)
{
    bool Ok = false;
    const int V = S ? S->value(Key).toString().trimmed().toInt(&Ok) : 0;
    return Ok ? V : Default;
}

bool ReadBool(const QSettings* S, const QString& Key, bool Default)
{
    return ReadInteger(S, Key, Default ? 1 : 0) != 0;
}

QString AreaName(Qt::DockWidgetArea Area)
{
    switch (Area) {
    case Qt::LeftDockWidgetArea: return QStringLiteral("Left");
    case Qt::RightDockWidgetArea: return QStringLiteral("Right");
    case Qt::TopDockWidgetArea: return QStringLiteral("Top");
    case Qt::BottomDockWidgetArea: return QStringLiteral("Bottom");
    default: return QString();
    }
}

QString AreaName(Qt::ToolBarArea Area)
{
    switch (Area) {
    case Qt::LeftToolBarArea: return QStringLiteral("Left");
    case Qt::RightToolBarArea: return QStringLiteral("Right");
    case Qt::TopToolBarArea: return QStringLiteral("Top");
    case Qt::BottomToolBarArea: return QStringLiteral("Bottom");
    default: return QString();
    }
}

// The overlap of R with Area in square pixels.
qint64 Overlap(const TStoredRect& R, const QRect& Area)
{
    const qint64 W = std::min<qint64>(R.Left + R.Width, qint64(Area.x()) + Area.width()) -
                     std::max<qint64>(R.Left, Area.x());
    const qint64 H = std::min<qint64>(R.Top + R.Height, qint64(Area.y()) + Area.height()) -
                     std::max<qint64>(R.Top, Area.y());
    return W > 0 && H > 0 ? W * H : 0;
}

// The available area of the screen that holds most of R; null when R is on none.
const QScreen* ScreenOf(const TStoredRect& R)
{
    const QScreen* Best = nullptr;
    qint64 BestOverlap = 0;
    for (const QScreen* S : QGuiApplication::screens()) {
        const qint64 O = Overlap(R, S->availableGeometry());
        if (O > BestOverlap) {
            Best = S;
            BestOverlap = O;
        }
    }
    return Best;
}

// The client rectangle of a window of Minimum size at least, whose frame
// (Frame around the client area) lies inside Area and is no larger than it
// (unless Minimum is). Placed: R's place is kept as far as the area allows;
// otherwise the window is centred.
QRect FitToArea(const TStoredRect& R, bool Placed, const QRect& Area, const QMargins& Frame, const QSize& Minimum)
{
    auto Fit = [](qint64 Pos, qint64 Size, qint64 Min, int AreaPos, int AreaSize, int Before, int After,
                  bool Keep, int& OutPos, int& OutSize) {
        const qint64 Room = std::max<qint64>(1, qint64(AreaSize) - Before - After);
        Size = std::max<qint64>(std::min(Size, Room), Min);
        const qint64 Lowest = qint64(AreaPos) + Before;
        const qint64 Highest = std::max(Lowest, qint64(AreaPos) + AreaSize - After - Size);
        Pos = Keep ? std::clamp(Pos, Lowest, Highest) : Lowest + (Highest - Lowest) / 2;
        OutPos = int(Pos);
        OutSize = int(Size);
    };
    int X, Y, W, H;
    Fit(R.Left, R.Width, Minimum.width(), Area.x(), Area.width(), Frame.left(), Frame.right(), Placed, X, W);
    Fit(R.Top, R.Height, Minimum.height(), Area.y(), Area.height(), Frame.top(), Frame.bottom(), Placed, Y, H);
    return QRect(X, Y, W, H);
}

// Writes S to its file; false only when the write failed. A file that Qt
// could not fully parse (a byte-order mark, a line without "=") gives
// FormatError although it is written, and that status then hides a failed
// write: the file is read back to tell.
bool SyncWritten(QSettings& S)
{
    S.sync();
    if (S.status() != QSettings::FormatError)
        return S.status() == QSettings::NoError;
    const QSettings Written(S.fileName(), QSettings::IniFormat);
    const QStringList Keys = S.allKeys();
    return std::all_of(Keys.cbegin(), Keys.cend(), [&](const QString& Key) {
        return Written.value(Key).toString() == S.value(Key).toString();
    });
}

// The folder for temporary files as the system names it. Not Qt's: for a
// folder that is missing Qt gives an empty name, and a copy would then be
// made in the root folder.
QString TemporaryFolder()
{
    const QString Named = qEnvironmentVariable("TMPDIR");
    return Named.isEmpty() ? QStringLiteral("/tmp") : Named;
}

// The settings folder as the environment gives it, its bytes kept: a name
// that is not UTF-8 does not survive a QString.
QByteArray SettingsFolderBytes()
{
    const QByteArray Config = qgetenv("XDG_CONFIG_HOME");
    return (Config.isEmpty() ? qgetenv("HOME") + "/.config" : Config) + "/Dotwright";
}

// The settings file's name for the program's reader and writer. A folder
// whose name a QString cannot hold is reached through a descriptor of it,
// held while this lives (one that could not be opened leads nowhere, never
// to the decoded name).
class TSettingsPath {
public:
    TSettingsPath()
    {
        const QByteArray Folder = SettingsFolderBytes();
        if (QFile::encodeName(QFile::decodeName(Folder)) != Folder) {
            FThroughFolder = true;
            FFolder = ::open(Folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            FError = FFolder < 0 ? errno : 0;
        }
    }
    ~TSettingsPath()
    {
        if (FFolder >= 0)
            ::close(FFolder);
    }
    TSettingsPath(const TSettingsPath&) = delete;
    TSettingsPath& operator=(const TSettingsPath&) = delete;
    QString File() const
    {
        return FThroughFolder ? Descriptor() + QStringLiteral("/Dotwright.ini") : TfrmMain::GetSettingsFileName();
    }
    // Why the folder could not be opened where that is not "no such folder"
    // (which is no file yet); empty when it was.
    QString Refused() const { return FError && FError != ENOENT ? QString::fromLocal8Bit(std::strerror(FError)) : QString(); }
    // A reason as the user reads it: naming the folder, not the descriptor.
    QString Shown(QString Why) const
    {
        return FThroughFolder ? Why.replace(Descriptor(), QDir::toNativeSeparators(TfrmMain::GetSettingsFolder())) : Why;
    }

private:
    QString Descriptor() const { return QStringLiteral("/proc/self/fd/%1").arg(FFolder); }
    bool FThroughFolder = false;
    int FFolder = -1;
    int FError = 0;
};

// Qt's INI format on a private copy of the settings file. The file itself is
// read and written by the program's own reader and writer: they follow links
// as the kernel's rule for shared folders does, keep a name as the bytes it
// is (Qt would decode it), and say why a write failed.
class TSettingsCopy {
public:
    // Settings() is null when the file or its copy cannot be read; Why then says why.
    explicit TSettingsCopy(QString& Why) : FWhy(Why), FDir(TemporaryFolder() + QStringLiteral("/Dotwright-XXXXXX"))
    {
        FWhy = FPath.Refused();
        // A folder out of reach would read as no file: its file's values are not read.
        const std::optional<QByteArray> Bytes = FWhy.isEmpty() ? ReadWholeFile(FPath.File(), &FWhy) : std::nullopt;
        if (!Bytes) {
            FWhy = FPath.Shown(FWhy);
            return;
        }
        FNoValues = Bytes->isEmpty();
        QString Failed;
        if (!FDir.isValid())
            Failed = FDir.errorString();
        else if (WriteWholeFile(FDir.filePath(QStringLiteral("Dotwright.ini")), *Bytes, &Failed))
            FSettings.emplace(FDir.filePath(QStringLiteral("Dotwright.ini")), QSettings::IniFormat);
        if (!FSettings)
            FWhy = CopyFailed(Failed);
    }
    QSettings* Settings() { return FSettings ? &*FSettings : nullptr; }
    // False when the file holds values that Settings() lacks.
    bool Read() const { return FSettings || FNoValues; }
    // Writes the settings back to the file; false when that failed.
    bool Write()
    {
        if (!FSettings)
            return false;
        QFile Copy(FSettings->fileName());
        if (!SyncWritten(*FSettings) || !Copy.open(QIODevice::ReadOnly)) {
            // Qt gives no reason; a write of the program's own beside the copy finds it.
            QString Why;
            FWhy = WriteWholeFile(FDir.filePath(QStringLiteral("probe")), " ", &Why)
                       ? QStringLiteral("Cannot write a temporary copy of the settings")
                       : CopyFailed(Why);
            return false;
        }
        const bool Written = WriteWholeFile(FPath.File(), Copy.readAll(), &FWhy);
        FWhy = FPath.Shown(FWhy);
        return Written;
    }

private:
    static QString CopyFailed(const QString& Why)
    {
        return QStringLiteral("Cannot write a temporary copy of the settings in %1: %2")
            .arg(QDir::toNativeSeparators(TemporaryFolder()), Why);
    }

    TSettingsPath FPath;
    QString& FWhy;
    QTemporaryDir FDir;
    bool FNoValues = false;
    std::optional<QSettings> FSettings;
};

} // namespace

QString TfrmMain::GetSettingsFolder() { return QFile::decodeName(SettingsFolderBytes()); }

QString TfrmMain::GetSettingsFileName() { return GetSettingsFolder() + QStringLiteral("/Dotwright.ini"); }

void TfrmMain::EnsureSettingsFolder()
{
    // Made by its bytes, each folder on the way that is missing.
    const QByteArray Folder = SettingsFolderBytes();
    for (qsizetype At = Folder.indexOf('/', 1); At > 0; At = Folder.indexOf('/', At + 1))
        ::mkdir(Folder.left(At).constData(), 0777);
    struct stat Info;
    if (::mkdir(Folder.constData(), 0777) != 0 && (::stat(Folder.constData(), &Info) != 0 || !S_ISDIR(Info.st_mode)))
        MessageService().MessageDlg(QStringLiteral("Error creating Data Folder to store INI file\r\n") +
                                        QStringLiteral("Cannot create the folder ") +
                                        QDir::toNativeSeparators(GetSettingsFolder()),
                                    TMsgDlgType::mtError, mbOK);
}

void TfrmMain::LoadSettings()
{
    // A settings path that is no file gives the defaults, as a missing file does.
    TSettingsCopy Copy(FSettingsRefused);
    FSettingsRead = Copy.Read();
    QSettings* S = Copy.Settings();
    if (S) {
        LoadToolbarLayout(*S);
        S->beginGroup(SettingsSection);
    }
    const QRect Current = geometry();
    // The file keeps the client area; a size below 1 is no size.
    auto Size = [&](const QString& Key, int Default) {
        const int V = ReadInteger(S, Key, Default);
        return V > 0 ? V : Default;
    };
    const TStoredRect Stored{ReadInteger(S, QStringLiteral("MainWinPos_Left"), Current.x()),
                             ReadInteger(S, QStringLiteral("MainWinPos_Top"), Current.y()),
                             Size(QStringLiteral("MainWinPos_Width"), Current.width()),
                             Size(QStringLiteral("MainWinPos_Height"), Current.height())};
    // Without a stored place, or with one off every screen, the window is
    // centred; either way it starts inside the screen, no larger than it.
    const QScreen* Screen = ScreenOf(Stored);
    FPositionRestored = S && S->contains(QStringLiteral("MainWinPos_Left")) && Screen;
    FitToScreen(Stored, Screen);
    // A window that would start minimised is easily lost: only maximised is kept.
    if (ReadInteger(S, QStringLiteral("MainWinPos_WSTATE"), 0) == 2)
        setWindowState(Qt::WindowMaximized);
    else
        setWindowState(Qt::WindowNoState);

    int Scheme = ReadInteger(S, QStringLiteral("PreviewPnl_ColorScheme"), 0);
    if (Scheme < 0 || Scheme > 4)
        Scheme = 0;
    cbPreviewColorScheme->setCurrentIndex(Scheme);
    ApplyPreviewColorScheme(cbPreviewColorScheme->currentIndex());

    const bool QuickHelp = ReadBool(S, QStringLiteral("QuickHelpPnl_Visible"), true);
    pnlQuickHelp->setVisible(QuickHelp);
    actQuickHelp->setChecked(QuickHelp);

    int GridSize = ReadInteger(S, QStringLiteral("EditorGrid_Size"), DefaultGridSize);
    if (GridSize < MinGridSize)
        GridSize = DefaultGridSize;
    edtGridSize->setValue(GridSize);

    Action(QStringLiteral("actShowGrid"))->setChecked(ReadBool(S, QStringLiteral("EditorGrid_Visible"), true));
}

bool TfrmMain::SaveSettings()
{
    // The user's values, which the window does not hold, are not replaced by
    // defaults; FSettingsRefused still says why they were not read.
    if (!FSettingsRead)
        return false;
    TSettingsCopy Copy(FSettingsRefused);
    if (!Copy.Settings())
        return false;
    QSettings& S = *Copy.Settings();
    SaveToolbarLayout(S);
    S.beginGroup(SettingsSection);
    // The normal bounds, so that a maximised window comes back to them.
    const QRect G = (isMaximized() || isMinimized()) ? normalGeometry() : geometry();
    S.setValue(QStringLiteral("MainWinPos_Left"), G.x());
    S.setValue(QStringLiteral("MainWinPos_Top"), G.y());
    S.setValue(QStringLiteral("MainWinPos_Width"), G.width());
    S.setValue(QStringLiteral("MainWinPos_Height"), G.height());
    const int State = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    S.setValue(QStringLiteral("MainWinPos_WSTATE"), State);
    S.setValue(QStringLiteral("PreviewPnl_ColorScheme"), cbPreviewColorScheme->currentIndex());
    S.setValue(QStringLiteral("QuickHelpPnl_Visible"), pnlQuickHelp->isHidden() ? 0 : 1);
    S.setValue(QStringLiteral("EditorGrid_Visible"), Action(QStringLiteral("actShowGrid"))->isChecked() ? 1 : 0);
    S.setValue(QStringLiteral("EditorGrid_Size"), edtGridSize->value());
    S.endGroup();
    return Copy.Write();
}

// Qt gives a panel shown again whatever room its neighbour leaves it. The
// sizes are those of the panels before the first of them was hidden (a
// hidden panel's neighbour has grown into its room), read while the dock is
// being hidden and the layout has not moved yet.
void TfrmMain::KeepPanelSizes(QDockWidget* Hiding)
{
    for (QDockWidget* Panel : {pnlPreview, pnlTools})
        if ((Panel == Hiding || Panel->isVisible()) && !Panel->isFloating() && !FPanelSizes.contains(Panel))
            FPanelSizes.insert(Panel, Panel->size());
}

void TfrmMain::RestorePanelSizes()
{
    QList<QDockWidget*> Panels;
    QList<int> Widths, Heights;
    for (auto It = FPanelSizes.cbegin(); It != FPanelSizes.cend(); ++It)
        if (!It.key()->isHidden() && !It.key()->isFloating()) {
            Panels << It.key();
            Widths << It.value().width();
            Heights << It.value().height();
        }
    resizeDocks(Panels, Heights, Qt::Vertical);
    resizeDocks(Panels, Widths, Qt::Horizontal);
    if (!pnlPreview->isHidden() && !pnlTools->isHidden())
        FPanelSizes.clear();
}

void TfrmMain::SaveToolbarLayout(QSettings& S)
{
    for (const auto& [Key, Value] : FLayoutAtClose ? *FLayoutAtClose : ToolbarLayout()) {
        if (Value.isValid())
            S.setValue(Key, Value);
        else
            S.remove(Key);
    }
}

TfrmMain::TToolbarLayout TfrmMain::ToolbarLayout() const
{
    TToolbarLayout L;
    for (QToolBar* T : {tbFont, tbCharacter}) {
        const QString Section = LayoutPrefix + T->objectName() + QLatin1Char('/');
        L.append({Section + QStringLiteral("Visible"), T->isHidden() ? 0 : 1});
        L.append({Section + QStringLiteral("DockedTo"), T->isFloating() ? QString() : AreaName(toolBarArea(T))});
        L.append({Section + QStringLiteral("Floating"), T->isFloating() ? 1 : 0});
    }
    for (QDockWidget* D : {pnlFontChars, pnlPreview, pnlTools}) {
        const QString Section = LayoutPrefix + D->objectName() + QLatin1Char('/');
        L.append({Section + QStringLiteral("Visible"), D->isHidden() ? 0 : 1});
        L.append({Section + QStringLiteral("DockedTo"), D->isFloating() ? QString() : AreaName(dockWidgetArea(D))});
        L.append({Section + QStringLiteral("Floating"), D->isFloating() ? 1 : 0});
        // Qt's block has no size for a panel to come back at in a later session.
        const bool Kept = FPanelSizes.contains(D);
        L.append({Section + QStringLiteral("DockedWidth"), Kept ? QVariant(FPanelSizes.value(D).width()) : QVariant()});
        L.append({Section + QStringLiteral("DockedHeight"), Kept ? QVariant(FPanelSizes.value(D).height()) : QVariant()});
    }
    // Qt keeps the exact places of all of them in one block.
    L.append({LayoutPrefix + objectName() + QStringLiteral("/State"),
              QString::fromLatin1(saveState(LayoutVersion).toBase64())});
    return L;
}

void TfrmMain::LoadToolbarLayout(QSettings& S)
{
    S.beginGroup(LayoutPrefix + objectName());
    const QByteArray State = QByteArray::fromBase64(S.value(QStringLiteral("State")).toString().toLatin1());
    S.endGroup();
    if (!State.isEmpty() && restoreState(State, LayoutVersion)) {
        // A floating panel put on the screen before the window would come up
        // under it: the window manager does not yet know the window it
        // belongs to. It is shown once the window is.
        for (QDockWidget* D : {pnlPreview, pnlTools})
            if (D->isFloating() && !D->isHidden()) {
                D->hide();
                FFloatingToShow.append(D);
            }
        // The list kept the last font's width; no font is open yet, and the
        // columns are back at their start widths.
        resizeDocks({pnlFontChars}, {CharListStartWidth}, Qt::Horizontal);
        for (QDockWidget* D : {pnlPreview, pnlTools}) {
            S.beginGroup(LayoutPrefix + D->objectName());
            const QSize Kept(ReadInteger(&S, QStringLiteral("DockedWidth"), 0),
                             ReadInteger(&S, QStringLiteral("DockedHeight"), 0));
            S.endGroup();
            // A size no screen holds would crowd out the list and the editor.
            if (!Kept.isEmpty() && Kept == Kept.boundedTo(screen()->availableVirtualSize()))
                FPanelSizes.insert(D, Kept);
        }
        return;
    }
    // Without Qt's block, at least the visibility of each bar and panel.
    for (QWidget* W : std::initializer_list<QWidget*>{tbFont, tbCharacter, pnlPreview, pnlTools}) {
        S.beginGroup(LayoutPrefix + W->objectName());
        W->setVisible(ReadBool(&S, QStringLiteral("Visible"), true));
        S.endGroup();
    }
}

void TfrmMain::FitToScreen(const TStoredRect& R, const QScreen* Screen)
{
    if (!Screen)
        Screen = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!Screen)
        return;
    const QRect Frame = frameGeometry(), Client = geometry();
    const QMargins Margins(Client.left() - Frame.left(), Client.top() - Frame.top(),
                           Frame.right() - Client.right(), Frame.bottom() - Client.bottom());
    setGeometry(FitToArea(R, FPositionRestored, Screen->availableGeometry(), Margins, minimumSizeHint()));
}

void TfrmMain::showEvent(QShowEvent* Event)
{
    QMainWindow::showEvent(Event);
    FLayoutAtClose.reset(); // shown again: the layout is the window's own again
    if (!FShownOnce && !Event->spontaneous()) {
        FShownOnce = true;
        // After the window's own request to be shown has gone out.
        QTimer::singleShot(0, this, [this] {
            for (QDockWidget* D : std::exchange(FFloatingToShow, {}))
                D->show();
        });
        // Again with the frame now known, so that the caption is on the screen.
        if (!isMaximized()) {
            const QRect G = geometry();
            FitToScreen({G.x(), G.y(), G.width(), G.height()}, nullptr);
        }
    }
    pnlPreviewResize();
}
