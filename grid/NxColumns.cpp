/*
 * Implements a grid column and its parts: the header, the footer and the slide bounds. Each part's
 * setter stores the value and then reports it in one of three ways: through the part's OnChange
 * hook into the column's PartChanged, straight to the column's listeners, or as a repaint of part
 * of the column's strip. The column's setters report to the owning list through Notify and to
 * registered listeners through CallListeners. Sorting, position, width, visibility and deletion
 * can be queued on the grid through Deferred. Because grid handlers may delete the column in the
 * middle of a call, methods keep a weak_ptr to FLife and stop once it has expired.
 */
#include "NxColumns.h"
#include "NxEdit.h"

#include "DwError.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace {

// Marked noreturn, so callers need no return after it; the thrown message carries the rejected
// index.
[[noreturn]] void ListIndexError(int Index)
{
    throw EDotwrightError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

} // namespace

// ---- parts ----

TColumnPart::TColumnPart(TNxCustomColumn* Owner)
    : FColumn(Owner)
{
}

// The column's constructor wires this hook to PartChanged for the header and the footer, so a
// display-mode, glyph, formula or mask change becomes cnChanged.
void TColumnPart::Changed()
{
    if (OnChange)
        OnChange(this);
}

// Caption and colour do not go through OnChange: they go to listeners and a repaint of the whole
// strip, and do nothing when the part has no column.
void TColumnPart::SetCaption(const QString& Value)
{
    FCaption = Value;
    if (FColumn) {
        FColumn->CallListeners(lcCaption);
        FColumn->InvalidateStrip(caAll);
    }
}

void TColumnPart::SetColor(TColor Value)
{
    FColor = Value;
    if (FColumn)
        FColumn->InvalidateStrip(caAll);
}

void TColumnPart::SetDisplayMode(TDisplayMode Value)
{
    FDisplayMode = Value;
    Changed();
}

// An image that already has alpha is kept as it is. Otherwise it is converted to ARGB32, and every
// pixel equal to the bottom-left one becomes fully transparent (0). For example, if pixel (0,15)
// of a 16x16 glyph has colour K, every K pixel is cleared.
void TColumnPart::SetGlyph(const QImage& Value)
{
    FGlyph = Value;
    if (!FGlyph.isNull() && !FGlyph.hasAlphaChannel()) {
        // The bottom-left pixel names the transparent colour.
        FGlyph = FGlyph.convertToFormat(QImage::Format_ARGB32);
        const QRgb Key = FGlyph.pixel(0, FGlyph.height() - 1);
        for (int Y = 0; Y < FGlyph.height(); ++Y) {
            // The cast to QRgb is valid only because the image was just converted to a
            // 32-bit-per-pixel format.
            QRgb* Line = reinterpret_cast<QRgb*>(FGlyph.scanLine(Y));
            for (int X = 0; X < FGlyph.width(); ++X)
                if (Line[X] == Key)
                    Line[X] = 0;
        }
    }
    Changed();
}

// Copies through the setters, so each copied value repaints and notifies as a user change would.
void TColumnPart::Assign(const TColumnPart& Source)
{
    SetCaption(Source.FCaption);
    SetColor(Source.FColor);
    SetDisplayMode(Source.FDisplayMode);
    SetGlyph(Source.FGlyph);
}

TColumnHeader::TColumnHeader(TNxCustomColumn* Owner)
    : TColumnPart(Owner)
{
    // Headers default to the button-face colour; footers default to the window colour.
    FColor = clBtnFace;
}

// Header-only properties repaint just the header band, not the whole strip.
void TColumnHeader::SetOrientation(THeaderOrientation Value)
{
    FOrientation = Value;
    if (FColumn)
        FColumn->InvalidateStrip(caHeader);
}

void TColumnHeader::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    if (FColumn)
        FColumn->InvalidateStrip(caHeader);
}

void TColumnHeader::SetMultiLine(bool Value)
{
    FMultiLine = Value;
    if (FColumn)
        FColumn->InvalidateStrip(caHeader);
}

TColumnFooter::TColumnFooter(TNxCustomColumn* Owner)
    : TColumnPart(Owner)
{
    FColor = clWindow;
}

void TColumnFooter::SetFormulaKind(TFormulaKind Value)
{
    FFormulaKind = Value;
    Changed();
}

void TColumnFooter::SetFormatMask(const QString& Value)
{
    FFormatMask = Value;
    Changed();
}

// When the source is a footer, only the formula kind is copied, and the caption, colour, display
// mode, glyph and format mask stay as they were. Any other part goes to the base Assign.
void TColumnFooter::Assign(const TColumnPart& Source)
{
    if (auto* F = dynamic_cast<const TColumnFooter*>(&Source)) {
        SetFormulaKind(F->FFormulaKind);
        return;
    }
    TColumnPart::Assign(Source);
}

// Slide bounds bypass OnChange and send their own cnSlideBounds code.
void TNxSlideBounds::Changed()
{
    if (FColumn)
        FColumn->Notify(cnSlideBounds);
}

void TNxSlideBounds::SetLeft(int Value) { FLeft = Value; Changed(); }
void TNxSlideBounds::SetTop(int Value) { FTop = Value; Changed(); }
void TNxSlideBounds::SetWidth(int Value) { FWidth = Value; Changed(); }
void TNxSlideBounds::SetHeight(int Value) { FHeight = Value; Changed(); }

// Goes through the four setters, so one Assign sends four cnSlideBounds notifications.
void TNxSlideBounds::Assign(const TNxSlideBounds& Source)
{
    SetLeft(Source.FLeft);
    SetTop(Source.FTop);
    SetWidth(Source.FWidth);
    SetHeight(Source.FHeight);
}

// ---- column ----

TNxCustomColumn::TNxCustomColumn()
    : FFooter(std::make_unique<TColumnFooter>(this))
    , FHeader(std::make_unique<TColumnHeader>(this))
    , FSlideBounds(std::make_unique<TNxSlideBounds>(this))
{
    // Only the header and footer are hooked here; the slide bounds notify the column themselves.
    FFooter->OnChange = [this](TColumnPart* P) { PartChanged(P); };
    FHeader->OnChange = [this](TColumnPart* P) { PartChanged(P); };
    SetKind(ckString);
}

// The grid's busy state is read before the column leaves its list, and is passed to
// TNxCustomEdit::Free with the column's own editor.
TNxCustomColumn::~TNxCustomColumn()
{
    // An operation of the grid may be using the editor (hiding it, say).
    const bool GridBusy = FColumns && FColumns->Grid() && FColumns->Grid()->Busy();
    if (FColumns)
        FColumns->Remove(this);
    FListeners.clear();
    TNxCustomEdit::Free(FOwnEditor.data(), GridBusy);
}

// A destroying delete lets destruction wait for the grid. Destroy frees from the start of the
// most-derived object, found with dynamic_cast<void*>, because Column may point at a base
// subobject.
void TNxCustomColumn::operator delete(TNxCustomColumn* Column, std::destroying_delete_t)
{
    const auto Destroy = [Column] {
        void* Whole = dynamic_cast<void*>(Column); // the start of the column class's object
        Column->~TNxCustomColumn();
        ::operator delete(Whole);
    };
    // A second delete while it waits asks for a turn that finds it gone.
    if (!Column->Deferred(Destroy))
        Destroy();
}

// Returns true only when the column is in a list that is not reading, that list has a grid, and
// that grid's DeferChange accepts the change. On false the caller applies the change at once. The
// queued change runs only if FLife has not expired by then.
bool TNxCustomColumn::Deferred(std::function<void()> Change)
{
    TNxGridLink* Grid = FColumns && !FColumns->Reading() ? FColumns->Grid() : nullptr;
    // A weak copy, so the queued lambda neither keeps the column alive nor runs after the column
    // is gone.
    const std::weak_ptr<char> Alive = FLife;
    return Grid && Grid->DeferChange([Alive, Change = std::move(Change)] {
        if (!Alive.expired())
            Change();
    });
}

// The editor is made lazily, and only when bit 2 of the column style is set; it starts hidden. If
// CreateEditor returns null, the next call tries again.
TNxCustomEdit* TNxCustomColumn::OwnEditor() const
{
    if (!FOwnEditor && (GetColumnStyle() & 2)) {
        FOwnEditor = CreateEditor();
        if (FOwnEditor)
            FOwnEditor->hide();
    }
    return FOwnEditor;
}

// Returns the own editor without creating it, so the result is null until OwnEditor has made one.
TNxCustomEdit* TNxCustomColumn::MadeOwnEditor() const
{
    return FOwnEditor;
}

// An in-place edit that is a TNxCustomEdit wins; otherwise the own editor is used, which may
// create it.
TNxCustomEdit* TNxCustomColumn::Editor() const
{
    if (auto* E = qobject_cast<TNxCustomEdit*>(FInplaceEdit.data()))
        return E;
    return OwnEditor();
}

bool TNxCustomColumn::Reading() const
{
    return FColumns && FColumns->Reading();
}

// Does nothing when the column has no list or the list has no handler.
void TNxCustomColumn::Notify(int Code, int Value)
{
    if (FColumns && FColumns->OnColumnNotification)
        FColumns->OnColumnNotification(this, Code, Value);
}

// Iterates over a copy so that listeners may add or remove listeners while being called; empty
// entries are skipped.
void TNxCustomColumn::CallListeners(int Code)
{
    const auto Copy = FListeners;
    for (const auto& L : Copy)
        if (L)
            L(this, Code);
}

void TNxCustomColumn::PartChanged(TColumnPart* Part)
{
    Q_UNUSED(Part);
    Notify(cnChanged);
}

void TNxCustomColumn::InvalidateStrip(TNxColumnArea Area)
{
    if (FColumns && FColumns->Grid())
        FColumns->Grid()->InvalidateColumn(this, Area);
}

// Unlike the other setters, an unchanged name sends nothing.
void TNxCustomColumn::SetName(const QString& Value)
{
    if (Value == FName)
        return;
    FName = Value;
    CallListeners(lcCaption);
}

void TNxCustomColumn::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    CallListeners(lcAlignment);
    Notify(cnChanged);
}

void TNxCustomColumn::SetColor(TColor Value)
{
    FColor = Value;
    CallListeners(lcColorOptions);
    Notify(cnChanged);
}

void TNxCustomColumn::SetCursor(int Value)
{
    FCursor = Value;
    Notify(cnChanged);
}

void TNxCustomColumn::SetDrawingOptions(TDrawingOptions Value)
{
    FDrawingOptions = Value;
    CallListeners(lcDrawingOptions);
    Notify(cnChanged);
}

// A font set directly detaches the column from the grid font. SetParentFont sets FFontLock so that
// its own copy keeps FParentFont and sends nothing from here.
void TNxCustomColumn::FontChanged()
{
    if (!FFontLock) {
        FParentFont = false;
        Notify(cnChanged);
    }
}

void TNxCustomColumn::SetFont(const QFont& Value)
{
    FFont = Value;
    FontChanged();
    Notify(cnChanged);
}

void TNxCustomColumn::SetFontColor(TColor Value)
{
    FFontColor = Value;
    FontChanged();
    Notify(cnChanged);
}

void TNxCustomColumn::SetFooter(const TColumnFooter& Value)
{
    FFooter->Assign(Value);
    Notify(cnChanged);
}

void TNxCustomColumn::SetHeader(const TColumnHeader& Value)
{
    FHeader->Assign(Value);
    Notify(cnChanged);
}

void TNxCustomColumn::SetInputCaption(const QString& Value)
{
    FInputCaption = Value;
    Notify(cnChanged);
}

void TNxCustomColumn::SetInputValue(const QString& Value)
{
    FInputValue = Value;
    Notify(cnInputValue);
}

// Switching coSearchColumn on clears the flag directly in the other columns' options, without
// notifying them.
void TNxCustomColumn::SetOptions(TColumnOptions Value)
{
    if ((Value & coSearchColumn) && !(FOptions & coSearchColumn) && FColumns) {
        // At most one search column.
        for (TNxCustomColumn* C : FColumns->FItems)
            if (C != this)
                C->FOptions &= static_cast<TColumnOptions>(~coSearchColumn);
    }
    // Auto-sizing is skipped only when coAutoSize was on and stays on; off to on, on to off, and
    // off to off all run AutoSize(this, false).
    const bool WasAuto = FOptions & coAutoSize;
    FOptions = Value;
    if (FColumns && !FColumns->Reading()) {
        const std::weak_ptr<char> Alive = FLife;
        if (!(WasAuto && (Value & coAutoSize)))
            FColumns->AutoSize(this, false);
        // The resize handlers of the columns that sized anew may have deleted this one.
        if (Alive.expired())
            return;
        Notify(cnChanged);
    }
    // Listeners hear about the change even while reading and even when the column has no list.
    CallListeners(lcColorOptions);
}

void TNxCustomColumn::SetParentFont(bool Value)
{
    FParentFont = Value;
    // The grid font is copied only when Value is true and a grid exists; with Value false nothing
    // but the flag changes.
    if (Value && FColumns && FColumns->Grid()) {
        FFontLock = true;
        FFont = FColumns->Grid()->Font();
        FFontColor = FColumns->Grid()->FontColor();
        FontChanged();
        FFontLock = false;
    }
}

void TNxCustomColumn::SetPosition(int Value)
{
    if (Deferred([this, Value] { SetPosition(Value); }))
        return;
    // With no list, or while reading, the position is stored without any bounds check.
    if (!FColumns || FColumns->Reading()) {
        FPosition = Value;
        return;
    }
    // A position outside the display list is refused before anything moves.
    if (Value < 0 || Value >= static_cast<int>(FColumns->FDisplayList.size()))
        ListIndexError(Value);
    const std::weak_ptr<char> Alive = FLife;
    // Renumbers the columns: FPosition is Value after it.
    FColumns->Move(FPosition, Value);
    // The move handler may have deleted the column; the notification's handlers
    // may too, so nothing of the column is touched after it.
    if (!Alive.expired())
        Notify(cnPosition, -1);
}

void TNxCustomColumn::SetSlideBounds(const TNxSlideBounds& Value)
{
    FSlideBounds->Assign(Value);
    Notify(cnChanged);
}

void TNxCustomColumn::SetSlideCaption(const QString& Value)
{
    FSlideCaption = Value;
    InvalidateStrip(caAll);
}

void TNxCustomColumn::SetSorted(bool Value)
{
    // Bit 4 of the column style makes the call ignored entirely, without deferring.
    if (GetColumnStyle() & 4 || Deferred([this, Value] { SetSorted(Value); }))
        return;
    // Only one column stays sorted: every other sorted column goes through its own
    // SetSorted(false), sending cnUnsorted before this column's cnSorted.
    if (Value) {
        if (FColumns)
            for (TNxCustomColumn* C : FColumns->FItems)
                if (C != this && C->FSorted)
                    C->SetSorted(false);
        FSorted = true;
        Notify(cnSorted);
    } else {
        FSorted = false;
        Notify(cnUnsorted);
    }
}

void TNxCustomColumn::SetSortKind(TSortKind Value)
{
    if (Deferred([this, Value] { SetSortKind(Value); }))
        return;
    FSortKind = Value;
    Notify(cnSortSettings);
}

void TNxCustomColumn::SetSortType(TSortType Value)
{
    if (Deferred([this, Value] { SetSortType(Value); }))
        return;
    FSortType = Value;
    Notify(cnSortSettings);
}

void TNxCustomColumn::SetVerticalAlignment(TVerticalAlignment Value)
{
    FVerticalAlignment = Value;
    Notify(cnChanged);
}

void TNxCustomColumn::SetVisible(bool Value)
{
    // An unchanged value returns before anything is queued.
    if (Value == FVisible || Deferred([this, Value] { SetVisible(Value); }))
        return;
    if (!Value && FColumns && !FColumns->Reading()) {
        // An edit open in the column ends while the user still sees it; the edit's
        // handlers may delete the column, or hide it themselves.
        const std::weak_ptr<char> Alive = FLife;
        Notify(cnHiding);
        // If the handlers already hid the column, FVisible is false and there is nothing left to
        // do.
        if (Alive.expired() || !FVisible)
            return;
    }
    FVisible = Value;
    CallListeners(lcVisibility);
    if (FColumns && !FColumns->Reading()) {
        const std::weak_ptr<char> Alive = FLife;
        // Layout runs first, so auto-sizing works on the new visible set.
        FColumns->LayOut();
        FColumns->AutoSize();
        // The resize handlers of the columns that sized anew may have deleted this one.
        if (!Alive.expired())
            Notify(cnVisible);
    }
}

// The requested value is kept, but the width is at least 8. Example: old width 50 and Value 3 give
// FWidth 8, and cnWidth carries -42.
void TNxCustomColumn::StoreWidth(int Value)
{
    FRequestedWidth = Value;
    const int Old = FWidth;
    FWidth = std::max(Value, 8);
    if (FColumns && !FColumns->Reading())
        FColumns->LayOut();
    Notify(cnWidth, FWidth - Old);
}

void TNxCustomColumn::SetWidth(int Value)
{
    if (Deferred([this, Value] { SetWidth(Value); }))
        return;
    const std::weak_ptr<char> Alive = FLife;
    StoreWidth(Value);
    // The resize handler may have deleted the column.
    if (Alive.expired())
        return;
    // The changed column is passed to AutoSize with true, in contrast to SetOptions' false.
    if (FColumns)
        FColumns->AutoSize(this, true);
    // At design time the set width also becomes the column's default width.
    if (FColumns && FColumns->Grid() && FColumns->Grid()->DesignTime())
        FDefaultWidth = FWidth;
}

// Bit 1 means editing and bit 2 means input. Both come out 0 when the column is disabled or no
// editor exists, that is, neither an in-place edit nor an own editor that style bit 2 allows.
// Example: coEditing plus coCanInput with an in-place edit gives 3.
int TNxCustomColumn::GetEditOptions() const
{
    if (!FEnabled)
        return 0;
    const int Wanted = ((FOptions & coEditing) ? 1 : 0) | ((FOptions & coCanInput) ? 2 : 0);
    // A class that claims an editor of its own must also make one (only when it is wanted).
    if (!Wanted || (!FInplaceEdit && !((GetColumnStyle() & 2) && OwnEditor())))
        return 0;
    return Wanted;
}

int TNxCustomColumn::GetTextWidth(const QString& Text) const
{
    // Adds 6 pixels of padding, with 8 as the floor. Example: text 20 pixels wide gives 26, and
    // empty text gives 8.
    return std::max(QFontMetrics(FFont).horizontalAdvance(Text) + 6, 8);
}

void TNxCustomColumn::PrepareEditor(TNxCustomEdit* Editor)
{
    if (!Editor)
        return;
    Editor->SetAlignment(FAlignment);
    Editor->SetBorderStyle(bsNone);
    Editor->InnerMargins().SetLeft(1);
    Editor->SetVerticalAlignment(FVerticalAlignment);
}

// The order matters: position is set before visibility and width, and each step runs only while
// the column is still alive.
void TNxCustomColumn::Assign(const TNxCustomColumn& Source)
{
    // Each change reaches the grid, whose handlers may delete this column: what
    // is left is then not applied.
    const std::weak_ptr<char> Alive = FLife;
    const std::function<void()> Changes[] = {
        [&] { SetAlignment(Source.FAlignment); }, [&] { SetColor(Source.FColor); },
        [&] { SetCursor(Source.FCursor); }, [&] { SetDefaultValue(Source.FDefaultValue); },
        [&] { SetDrawingOptions(Source.FDrawingOptions); }, [&] { SetFont(Source.FFont); },
        [&] { SetFontColor(Source.FFontColor); }, [&] { SetFooter(*Source.FFooter); },
        [&] { SetHeader(*Source.FHeader); }, [&] { SetInputCaption(Source.FInputCaption); },
        [&] { SetInputValue(Source.FInputValue); }, [&] { SetOptions(Source.FOptions); },
        [&] { SetParentFont(Source.FParentFont); },
        [&] {
            // A negative position is applied only to a column without a list, where SetPosition
            // stores it unchecked; inside a list it would throw.
            if (Source.FPosition >= 0 || !FColumns)
                SetPosition(Source.FPosition);
        },
        [&] { SetSlideBounds(*Source.FSlideBounds); }, [&] { SetSorted(Source.FSorted); },
        [&] { SetSortKind(Source.FSortKind); }, [&] { SetVerticalAlignment(Source.FVerticalAlignment); },
        [&] { SetVisible(Source.FVisible); }, [&] { SetWidth(Source.FWidth); },
        [&] { SetWrapKind(Source.FWrapKind); },
    };
    for (const auto& Change : Changes)
        if (!Alive.expired())
            Change();
}

int TNxCustomColumn::Index() const
{
    return FColumns ? FColumns->IndexOf(this) : -1;
}

// Columns whose position is below the grid's fixed-column count do not scroll. Example: FLeft 300
// with scroll position 120 gives 180.
int TNxCustomColumn::ScreenLeft() const
{
    if (!FColumns || !FColumns->Grid())
        return FLeft;
    if (FPosition < FColumns->Grid()->FixedCols())
        return FLeft;
    return FLeft - FColumns->Grid()->HorzScrollPos();
}

// Without a grid the band is an empty TRect. The footer starts 4 pixels lower and the input area
// ends 6 pixels higher.
TRect TNxCustomColumn::PartRect(TNxColumnArea Area) const
{
    TRect Band = FColumns && FColumns->Grid() ? FColumns->Grid()->BandRect(Area) : TRect{};
    const int L = ScreenLeft();
    if (Area == caFooter)
        Band.Top += 4;
    else if (Area == caInput)
        Band.Bottom -= 6;
    return {L, Band.Top, L + FWidth, Band.Bottom};
}

TRect TNxCustomColumn::SlideRect() const
{
    return {FSlideBounds->Left(), FSlideBounds->Top(), FSlideBounds->Right(), FSlideBounds->Bottom()};
}

// Returns 0 with no list or when this is the only visible column, 1 when it is the first visible,
// 3 when it is the last visible, and 2 otherwise.
int TNxCustomColumn::PlaceAmongVisible() const
{
    if (!FColumns)
        return 0;
    if (IsOnlyVisible())
        return 0;
    if (FColumns->FirstVisible() == this)
        return 1;
    if (FColumns->LastVisible() == this)
        return 3;
    return 2;
}

bool TNxCustomColumn::IsOnlyVisible() const
{
    // A visible column with no list counts as the only visible one.
    return FVisible && (!FColumns || FColumns->VisibleCount() == 1);
}

// Compares the column's list index with the grid's current column index.
bool TNxCustomColumn::IsCurrent() const
{
    return FColumns && FColumns->Grid() && Index() == FColumns->Grid()->CurrentColumn();
}

bool TNxCustomColumn::IsHotHeader() const
{
    return FColumns && FColumns->Grid() && Index() == FColumns->Grid()->HotColumn();
}

bool TNxCustomColumn::IsPressedHeader() const
{
    return FColumns && FColumns->Grid() && Index() == FColumns->Grid()->PressedColumn();
}

// Searches the display order after this column. It returns the column itself when nothing later is
// both enabled and visible, or when the column is not in the display list.
TNxCustomColumn* TNxCustomColumn::NextEnabledVisible() const
{
    if (!FColumns)
        return const_cast<TNxCustomColumn*>(this);
    const auto& D = FColumns->FDisplayList;
    auto It = std::find(D.begin(), D.end(), this);
    if (It != D.end())
        for (++It; It != D.end(); ++It)
            if ((*It)->FEnabled && (*It)->FVisible)
                return *It;
    return const_cast<TNxCustomColumn*>(this);
}

TNxCustomColumn* TNxCustomColumn::PreviousEnabledVisible() const
{
    if (!FColumns)
        return const_cast<TNxCustomColumn*>(this);
    const auto& D = FColumns->FDisplayList;
    auto It = std::find(D.begin(), D.end(), this);
    // Walks backwards from this column, stopping at the front of the display list.
    while (It != D.end() && It != D.begin()) {
        --It;
        if ((*It)->FEnabled && (*It)->FVisible)
            return *It;
    }
    return const_cast<TNxCustomColumn*>(this);
}

